#include "DmFixture.h"

#include "data/ControlQueries.h"
#include "data/DatabaseCopy.h"
#include "data/DueQueries.h"
#include "data/PersonTotals.h"
#include "data/Rights.h"
#include "data/Upgrade.h"
#include "data/Users.h"
#include "db/Dataset.h"

#include <gtest/gtest.h>

using namespace tirsa;
using namespace Qt::StringLiterals;

namespace {

data::RightSet presetNamed(const QString& title)
{
    for (const data::Preset& p : data::presets())
        if (p.title == title) return p.rights;
    ADD_FAILURE() << "no ready set " << title.toStdString();
    return {};
}

// A second program on the same database, working for one user with the given rights.
struct Clerk {
    std::unique_ptr<db::Database> db;
    Clerk(const QString& path, const data::RightSet& rights)
        : db(std::make_unique<db::Database>(path))
    {
        db->setAccessGuard(std::make_shared<data::Rights>(rights));
    }
};

qint64 person(db::Database& db, const QString& name, double salary)
{
    return dmtest::insertRow(db, u"Personel"_s,
                             {{u"Adi"_s, name}, {u"Soyadi"_s, u"Yılmaz"_s}, {u"Maas"_s, salary}, {u"KanGrubu"_s, u"A Rh+"_s}});
}

} // namespace

TEST(Rights, TheFirstUserOfANewDatabaseIsTheAdministratorAndTheLastOneStays)
{
    support::TestDatabase store;
    db::Database& db = *store.db;
    const qint64 first = db.scalar(u"Select ID From Users"_s).toLongLong();
    EXPECT_EQ(data::loadRights(db, first), data::everything());
    EXPECT_EQ(data::administratorCount(db), 1);

    // A user added later has no rights until an administrator gives some.
    const qint64 second = data::addUser(db, u"AYŞE"_s, u"Gizli123"_s);
    EXPECT_EQ(data::loadRights(db, second), data::RightSet{});

    try {
        data::saveRights(db, first, presetNamed(u"Muhasebe"_s));
        FAIL() << "the last administrator lost the right";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(u"Son yöneticinin yönetici yetkisi kaldırılamaz"_s)) << e.message().toStdString();
    }
    EXPECT_TRUE(data::loadRights(db, first).admin) << "nothing was written";
    EXPECT_FALSE(data::userDeleteRefusal(db, first).isEmpty());
    EXPECT_TRUE(data::userDeleteRefusal(db, second).isEmpty());

    // With a second administrator the first may step down; then the second is the last.
    data::saveRights(db, second, data::everything());
    data::saveRights(db, first, presetNamed(u"Muhasebe"_s));
    EXPECT_EQ(data::loadRights(db, first), presetNamed(u"Muhasebe"_s));
    EXPECT_FALSE(data::userDeleteRefusal(db, second).isEmpty());
    // Another program's save of the same refusal: the check reads the database, not a copy.
    db::Database other(store.path);
    EXPECT_THROW(data::saveRights(other, second, data::RightSet{}), db::DbError);
    // A program working for someone who is no administrator hands out no rights.
    other.setAccessGuard(data::Rights::forUser(other, first));
    try {
        data::saveRights(other, first, data::everything());
        FAIL() << "rights given by a user who is no administrator";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), u"Yetkileri yalnızca yönetici değiştirebilir."_s);
    }
}

TEST(Rights, EveryUserOfAnOlderDatabaseBecomesAnAdministratorAndTheUpgradeDoesItOnce)
{
    support::TestDatabase store;
    db::Database& db = *store.db;
    data::addUser(db, u"AYŞE"_s, u"Gizli123"_s);
    data::addUser(db, u"MEHMET"_s, u"Gizli456"_s);
    db.exec(u"Drop Table KullaniciYetki"_s); // as a file of an older version has it

    const data::UpgradeReport report = data::runUpgrade(db);
    ASSERT_TRUE(report.ok()) << report.error.toStdString();
    EXPECT_TRUE(report.stepsRun.contains(u"39: KullaniciYetki"_s)) << report.stepsRun.join(u", "_s).toStdString();
    EXPECT_EQ(data::administratorCount(db), 3);

    // Once rights are set, a new user is not made an administrator by the next start.
    const qint64 later = data::addUser(db, u"ZEYNEP"_s, u"Gizli789"_s);
    const data::UpgradeReport again = data::runUpgrade(db);
    EXPECT_TRUE(again.stepsRun.isEmpty()) << again.stepsRun.join(u", "_s).toStdString();
    EXPECT_FALSE(data::loadRights(db, later).admin);
}

TEST(Rights, ACopyKeepsTheRightsSetAndMakesTheUsersOfAnOlderDatabaseAdministrators)
{
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older" : "current");
        support::TestDatabase from;
        const qint64 ayse = data::addUser(*from.db, u"AYŞE"_s, u"Gizli123"_s);
        data::saveRights(*from.db, ayse, presetNamed(u"Muhasebe"_s));
        if (older) from.db->exec(u"Drop Table KullaniciYetki"_s);
        TempDir tmp;
        db::Database to(tmp.file(u"Kopya.db"_s));
        data::copyProgramDatabase(*from.db, to);
        EXPECT_EQ(data::administratorCount(to), older ? 2 : 1);
        EXPECT_EQ(data::loadRights(to, ayse), older ? data::everything() : presetNamed(u"Muhasebe"_s));
    }
}

TEST(Rights, AUserWithoutTheSalaryRightReadsNoAmountInAListAQueryOrASum)
{
    support::TestDatabase store;
    const qint64 ali = person(*store.db, u"Ali"_s, 45000.5);
    person(*store.db, u"Veli"_s, 30000);
    dmtest::insertRow(*store.db, u"PerMaas"_s,
                      {{u"PersonelID"_s, ali},
                       {u"MaasDonemAy"_s, 3},
                       {u"MaasDonemYil"_s, 2026},
                       {u"AUTOTarih"_s, QDate(2026, 3, 1)},
                       {u"Maas"_s, 1234.5}});

    Clerk hr(store.path, presetNamed(u"İnsan Kaynakları"_s));
    db::Dataset persons(*hr.db, u"PersonelQ"_s, u"Select * From Personel Order By ID"_s);
    persons.open();
    ASSERT_EQ(persons.recordCount(), 2);
    EXPECT_TRUE(persons.isHidden(u"Maas"_s));
    EXPECT_FALSE(persons.isHidden(u"KanGrubu"_s)) << "the health right is there";
    EXPECT_EQ(persons.text(u"Adi"_s), u"Ali"_s);
    EXPECT_TRUE(persons.isNull(u"Maas"_s));
    EXPECT_EQ(persons.displayText(u"Maas"_s), QString());
    // Sorting by the hidden field leaves the list as it was read.
    persons.setSort({{u"Maas"_s, false}});
    EXPECT_EQ(persons.text(u"Adi"_s), u"Ali"_s);
    persons.first();
    EXPECT_EQ(persons.text(u"Adi"_s), u"Ali"_s);
    // The row read again after a save (as a record window does) hides the amount as well.
    ASSERT_GE(persons.refreshRow(ali), 0);
    EXPECT_EQ(persons.text(u"Adi"_s), u"Ali"_s);
    EXPECT_TRUE(persons.isNull(u"Maas"_s));

    db::Dataset lines(*hr.db, u"PerMaasQ"_s, u"Select * From PerMaas"_s);
    lines.open();
    EXPECT_EQ(lines.recordCount(), 0) << "the salary lines are not shown at all";
    // A line written meanwhile (by a clerk who may) is not shown by reading it again either.
    dmtest::insertRow(*store.db, u"PerMaas"_s,
                      {{u"PersonelID"_s, ali},
                       {u"MaasDonemAy"_s, 4},
                       {u"MaasDonemYil"_s, 2026},
                       {u"AUTOTarih"_s, QDate(2026, 4, 1)},
                       {u"Maas"_s, 999}});
    lines.refreshRow(store.db->scalar(u"SELECT max(ID) FROM PerMaas"_s));
    EXPECT_EQ(lines.recordCount(), 0);

    // What printouts and `tirsa sql` read: columns of a hidden field and anything computed
    // from a statement that names one.
    const struct {
        const char* sql;
        int column;
    } reads[] = {
        {"Select Adi, Maas From Personel Order By ID", 1},
        {"Select Sum(Maas) As Toplam From Personel", 0},
        {"Select Personel.Adi, PerMaas.Maas * 2 As Iki From Personel Inner Join PerMaas On PerMaas.PersonelID = Personel.ID", 1},
        {"Select Count(*) As N From PerMaas", 0},
    };
    for (const auto& r : reads) {
        const db::ResultSet rs = hr.db->queryReadOnly(QString::fromUtf8(r.sql));
        for (const QVariantList& row : rs.rows) EXPECT_TRUE(row[r.column].isNull()) << r.sql;
        QStringList streamed;
        hr.db->streamReadOnly(
            QString::fromUtf8(r.sql), {}, [](const QList<db::Column>&) {},
            [&](const QVariantList& row) { streamed << row[r.column].toString(); });
        for (const QString& cell : streamed) EXPECT_TRUE(cell.isEmpty()) << r.sql;
    }
    EXPECT_EQ(hr.db->queryReadOnly(u"Select Adi From Personel Order By ID"_s).rows[0][0].toString(), u"Ali"_s);
    // The totals a person's window shows under the salary lines.
    EXPECT_DOUBLE_EQ(data::periodTotals(*store.db, ali, QDate(2026, 4, 1)).carried, 1234.5);
    EXPECT_DOUBLE_EQ(data::periodTotals(*hr.db, ali, QDate(2026, 4, 1)).carried, 0);

    // The accountant sees the amounts, the health fields not.
    Clerk accountant(store.path, presetNamed(u"Muhasebe"_s));
    db::Dataset seen(*accountant.db, u"PersonelQ"_s, u"Select * From Personel Order By ID"_s);
    seen.open();
    EXPECT_DOUBLE_EQ(seen.asDouble(u"Maas"_s), 45000.5);
    EXPECT_TRUE(seen.isNull(u"KanGrubu"_s));
}

TEST(Rights, ASaveThatWouldChangeAForbiddenFieldIsRefusedNamingItAndTheRestIsKept)
{
    support::TestDatabase store;
    const qint64 ali = person(*store.db, u"Ali"_s, 45000);

    Clerk hr(store.path, presetNamed(u"İnsan Kaynakları"_s));
    db::Dataset persons(*hr.db, u"Personel"_s, u"Select * From Personel"_s);
    persons.setDisplayLabel(u"Maas"_s, u"Maaş"_s);
    persons.open();

    // Changing what may be changed keeps the hidden amount as stored.
    persons.edit();
    persons.setValue(u"Soyadi"_s, u"Kaya"_s);
    persons.post();
    const auto stored = [&](const char* column) {
        return store.db->scalar(u"Select %1 From Personel Where ID=:ID"_s.arg(QString::fromLatin1(column)), {{u"ID"_s, ali}});
    };
    EXPECT_EQ(stored("Soyadi").toString(), u"Kaya"_s);
    EXPECT_DOUBLE_EQ(stored("Maas").toDouble(), 45000);

    persons.edit();
    persons.setValue(u"Maas"_s, 1.0);
    try {
        persons.post();
        FAIL() << "a salary changed without the right";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), u"\"Maaş\" alanını değiştirme yetkiniz yok (Maaş ve ödemeler); kayıt yazılmadı."_s);
    }
    EXPECT_EQ(persons.state(), db::Dataset::State::Edit) << "what was typed stays to be corrected";
    persons.cancel();
    EXPECT_DOUBLE_EQ(stored("Maas").toDouble(), 45000);

    // A new person with an amount is refused as well; without one (or with the empty amount a
    // new row's rules put there) it is added.
    persons.append();
    persons.setValue(u"Adi"_s, u"Can"_s);
    persons.setValue(u"Maas"_s, 5.0);
    EXPECT_THROW(persons.post(), db::DbError);
    persons.setValue(u"Maas"_s, 0.0);
    persons.post();
    EXPECT_EQ(store.db->scalar(u"Select Count(*) From Personel"_s).toInt(), 2);
}

TEST(Rights, AUserWhoMayAddButNotDeleteCannotDeleteAndViewersAddNothing)
{
    support::TestDatabase store;
    person(*store.db, u"Ali"_s, 45000);
    data::RightSet addOnly;
    addOnly.areas[size_t(data::Area::Personnel)] = data::See | data::Add | data::Change;
    const struct {
        data::RightSet rights;
        bool mayAdd;
    } cases[] = {{addOnly, true}, {presetNamed(u"Sadece Görüntüleme"_s), false}};
    for (const auto& c : cases) {
        Clerk clerk(store.path, c.rights);
        db::Dataset persons(*clerk.db, u"Personel"_s, u"Select * From Personel Order By ID"_s);
        persons.open();
        try {
            persons.remove();
            FAIL() << "deleted without the right";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), u"Bu listeden kayıt silme yetkiniz yok (Personel kayıtları); kayıt silinmedi."_s);
        }
        persons.append();
        persons.setValue(u"Adi"_s, u"Can"_s);
        if (c.mayAdd) {
            EXPECT_NO_THROW(persons.post());
        } else {
            EXPECT_THROW(persons.post(), db::DbError);
            persons.cancel();
        }
    }
    EXPECT_EQ(store.db->scalar(u"Select Count(*) From Personel Where Adi='Ali'"_s).toInt(), 1);
    EXPECT_EQ(store.db->scalar(u"Select Count(*) From Personel Where Adi='Can'"_s).toInt(), 1);
}

// Printing or exporting a control list needs the control lists' print right besides that of the
// tables it reads; the same tables read otherwise do not.
TEST(Rights, AControlListPrintsOnlyWithTheControlListsPrintRight)
{
    data::RightSet reader;
    for (data::Area area : {data::Area::Personnel, data::Area::Salary, data::Area::Vehicles, data::Area::ControlLists})
        reader.areas[size_t(area)] = data::See | data::Print;
    data::RightSet noListPrint = reader;
    noListPrint.set(data::Area::ControlLists, data::Print, false);
    const data::Rights may(reader), mayNot(noListPrint);
    const QString refused = u"Bu listeyi yazdırma veya dışa aktarma yetkiniz yok (Kontrol listeleri)."_s;
    const struct {
        const char* what;
        QString sql;
    } lists[] = {
        {"salary", data::payCheckSql()},
        {"passports", data::passportCheckSql()},
        {"visas", data::visaCheckSql()},
        {"vehicles", data::vehicleCheckSql()},
        {"due", data::dueListSql()},
        // A printout names its statement among the tables it reads.
        {"printout", data::vehicleCheckSql() + u" Araclar Firma"_s},
    };
    for (const auto& l : lists) {
        EXPECT_EQ(may.printRefusal(l.sql), QString()) << l.what;
        EXPECT_EQ(mayNot.printRefusal(l.sql), refused) << l.what;
    }
    EXPECT_EQ(mayNot.printRefusal(u"SELECT PlakaNo, Muayene FROM Araclar ORDER BY Muayene"_s), QString()) << "the vehicles' own list";
}

// A person's delete takes their salary lines along: a clerk without the salary area's delete
// right may not delete a person who has any, and nothing goes; a person without lines goes.
TEST(Rights, APersonWithSalaryLinesIsDeletedOnlyWithTheSalaryDeleteRight)
{
    support::TestDatabase store;
    db::Database& owner = *store.db;
    const qint64 paid = person(owner, u"Ali"_s, 45000);
    const qint64 unpaid = person(owner, u"Can"_s, 0);
    dmtest::insertRow(owner, u"PerMaas"_s, {{u"PersonelID"_s, paid}, {u"MaasDonemAy"_s, 1}, {u"MaasDonemYil"_s, 2026}, {u"Maas"_s, 1000}});
    dmtest::insertRow(owner, u"PerMaasKesinti"_s,
                      {{u"PersonelID"_s, paid}, {u"KesDonemAy"_s, 1}, {u"KesDonemYil"_s, 2026}, {u"Kesinti"_s, 100}});
    data::RightSet clerkRights = presetNamed(u"İnsan Kaynakları"_s);
    clerkRights.areas[size_t(data::Area::Salary)] = data::See | data::Add | data::Change;
    data::RightSet withDelete = clerkRights;
    withDelete.set(data::Area::Salary, data::Delete, true);
    const struct {
        const char* what;
        data::RightSet rights;
        qint64 person;
        QString refusal; // empty: deleted with the lines
    } cases[] = {
        {"lines, no right", clerkRights, paid,
         u"Bu kişi silinemez: kişiyle birlikte maaş satırları da silinir, \"Maaş ve ödemeler\" alanında ise silme yetkiniz yok."_s},
        {"no lines, no right", clerkRights, unpaid, {}},
        {"lines, the right", withDelete, paid, {}},
    };
    for (const auto& c : cases) {
        Clerk clerk(store.path, c.rights);
        data::Dm1 dm1(*clerk.db);
        dm1.Personel.open();
        ASSERT_TRUE(dm1.Personel.locate(u"ID"_s, c.person)) << c.what;
        try {
            dm1.Personel.remove();
            EXPECT_TRUE(c.refusal.isEmpty()) << c.what << ": deleted";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), c.refusal) << c.what;
        }
        const int left = c.refusal.isEmpty() ? 0 : 1;
        EXPECT_EQ(dmtest::countRows(owner, u"Personel"_s, u"ID"_s, c.person), left) << c.what;
        EXPECT_EQ(dmtest::countRows(owner, u"PerMaas"_s, u"PersonelID"_s, c.person), c.person == paid ? left : 0) << c.what;
        EXPECT_EQ(dmtest::countRows(owner, u"PerMaasKesinti"_s, u"PersonelID"_s, c.person), c.person == paid ? left : 0) << c.what;
    }
}
