#include "DmFixture.h"

#include "data/History.h"
#include "data/Retention.h"
#include "data/Rights.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "support/ForeignFiles.h"
#include "support/TempDir.h"

#include <QFile>
#include <QSettings>

using namespace tirsa;

namespace {

const QDate kToday{2026, 6, 1};

// Every text a person's rows hold that names or describes them, by table and column.
struct Fill {
    const char* table;
    QVariantMap values;
};

struct Retention : ::testing::Test {
    dmtest::Modules m;
    qint64 firma = dmtest::insertRow(m.db, u"Firma"_s, {{u"Firma"_s, u"Tirsa Lojistik"_s}});
    qint64 arac = dmtest::insertRow(m.db, u"Araclar"_s, {{u"FirmaID"_s, firma}, {u"PlakaNo"_s, u"35 TR 101"_s}});

    // A person with rows in every table that holds something of theirs; `tag` makes each value
    // theirs alone, so that a leftover anywhere is found.
    qint64 addPerson(const QString& tag, const QVariant& left)
    {
        const qint64 id = dmtest::insertRow(m.db, u"Personel"_s,
                                            {{u"Adi"_s, u"Ad"_s + tag},
                                             {u"Soyadi"_s, u"Soyad"_s + tag},
                                             {u"AdSoyad"_s, u"Ad"_s + tag + u" Soyad"_s + tag},
                                             {u"PersonelKod"_s, tag.left(4)},
                                             {u"Mernis"_s, u"1"_s + tag.right(4) + u"000000"_s},
                                             {u"Adres"_s, u"Adres "_s + tag},
                                             {u"CepTel"_s, u"0532"_s + tag.right(4)},
                                             {u"EMail"_s, tag + u"@ornek.com.tr"_s},
                                             {u"BabaAdi"_s, u"Baba"_s + tag},
                                             {u"Hastalik"_s, u"Hastalık "_s + tag},
                                             {u"BankaAdi"_s, u"Banka "_s + tag},
                                             {u"HesapNo"_s, u"HS"_s + tag.right(4)},
                                             {u"Resim"_s, dmtest::jpegBytes(Qt::red)},
                                             {u"Maas"_s, 1000.0},
                                             {u"GirisTarih"_s, QDate(2001, 2, 3)},
                                             {u"IstenAyrilisTarihi"_s, left}});
        const Fill fills[] = {
            {"PerMaas", {{u"MaasDonemAy"_s, 1}, {u"MaasDonemYil"_s, 2005}, {u"Maas"_s, 1234.5}, {u"Aciklama"_s, u"Prim "_s + tag}}},
            {"PerMaasKesinti",
             {{u"KesDonemAy"_s, 1}, {u"KesDonemYil"_s, 2005}, {u"Kesinti"_s, 50.0}, {u"KesAciklama"_s, u"Avans "_s + tag}}},
            {"VizitePer", {{u"Kaza_IsMahiyet"_s, u"Kaza "_s + tag}, {u"SonIzinGunSayi"_s, 4}}},
            {"ViziteYakin", {{u"Yakin_AdSoyad"_s, u"Yakın "_s + tag}, {u"Yakin_TCKimlik"_s, u"2"_s + tag.right(4) + u"00000"_s}}},
            {"IAB",
             {{u"FirmaID"_s, firma}, {u"San_Adi"_s, u"Sig "_s + tag}, {u"Cikis_Neden"_s, u"Neden "_s + tag}, {u"Son_NetUcret"_s, 900.0}}},
            {"IsAkit", {{u"FirmaID"_s, firma}, {u"Yapicalak_Is"_s, u"İş "_s + tag}, {u"BrutUcret"_s, 1500.0}}},
            {"OncekiIS", {{u"FirmaAd"_s, u"Eski firma "_s + tag}}},
            {"AracHareket", {{u"AracID"_s, arac}, {u"AlKm"_s, 100}, {u"GetKm"_s, 250}, {u"GIDISYER"_s, u"Yer "_s + tag}}},
            {"PerIzin", {{u"BasTarih"_s, QDate(2005, 1, 1)}, {u"BitTarih"_s, QDate(2005, 1, 5)}, {u"GunSayi"_s, 5}}},
        };
        for (const Fill& f : fills) {
            QVariantMap values = f.values;
            values.insert(u"PersonelID"_s, id);
            dmtest::insertRow(m.db, QString::fromLatin1(f.table), values);
        }
        return id;
    }

    // The columns of any table where a cell holds `needle`.
    QStringList whereFound(const QString& needle)
    {
        QStringList found;
        for (const QString& table : m.db.tableNames()) {
            const db::ResultSet rs = m.db.query(u"SELECT * FROM %1"_s.arg(table));
            for (const QVariantList& row : rs.rows)
                for (qsizetype i = 0; i < row.size(); ++i) {
                    const bool holds = row[i].typeId() == QMetaType::QByteArray ? row[i].toByteArray().contains(needle.toUtf8())
                                                                                : row[i].toString().contains(needle);
                    if (holds) found << table + u'.' + rs.columns[i].name;
                }
        }
        return found;
    }

    // What totals and statistics read.
    QVariantList totals()
    {
        QVariantList t;
        for (const char* sql :
             {"SELECT Sum(Maas) FROM PerMaas", "SELECT Sum(Kesinti) FROM PerMaasKesinti", "SELECT Sum(Son_NetUcret) FROM IAB",
              "SELECT Sum(BrutUcret) FROM IsAkit", "SELECT Sum(GetKm - AlKm) FROM AracHareket", "SELECT Sum(GunSayi) FROM PerIzin",
              "SELECT Sum(SonIzinGunSayi) FROM VizitePer", "SELECT Count(*) FROM Personel", "SELECT Sum(Maas) FROM Personel",
              "SELECT Count(GirisTarih) FROM Personel", "SELECT Count(*) FROM ViziteYakin"})
            t << m.db.scalar(QString::fromLatin1(sql));
        return t;
    }
};

} // namespace

// The dry run and the run agree; the run keeps every total, erases every personal value of the
// persons whose periods are over (names become "Silinmiş kişi #ID") and nothing of the others; a
// second run finds nothing.
TEST_F(Retention, DryRunAndRunAgreeKeepTotalsAndLeaveNoPersonalValue)
{
    const qint64 gone = addPerson(u"Qeski7781"_s, QDate(2010, 5, 31));   // every period over
    const qint64 recent = addPerson(u"Qyeni5523"_s, QDate(2023, 1, 15)); // only the photos' (2 years)
    const qint64 working = addPerson(u"Qcalis3391"_s, QVariant());       // still working
    const QVariantList before = totals();
    const QStringList recentValues = whereFound(u"Qyeni5523"_s), workingValues = whereFound(u"Qcalis3391"_s);
    ASSERT_GT(recentValues.size(), 10);

    const data::RetentionPlan dry = data::planRetention(m.db, kToday);
    ASSERT_EQ(dry.persons.size(), 2);
    EXPECT_EQ(dry.persons[0].id, gone);
    EXPECT_EQ(dry.persons[1].id, recent);
    for (const data::RetentionCategory& c : data::retentionCategories())
        EXPECT_GT(dry.persons[0].items.value(c.key), 0) << c.key.toStdString();
    EXPECT_EQ(dry.persons[1].items.value(u"belge"_s), 1);
    EXPECT_EQ(dry.persons[1].total(), 1);

    const data::RetentionPlan run = data::applyRetention(m.db, kToday);
    ASSERT_EQ(run.persons.size(), dry.persons.size());
    for (qsizetype i = 0; i < run.persons.size(); ++i) {
        EXPECT_EQ(run.persons[i].id, dry.persons[i].id);
        EXPECT_EQ(run.persons[i].items, dry.persons[i].items);
    }
    EXPECT_EQ(totals(), before);

    EXPECT_EQ(m.db.scalar(u"SELECT AdSoyad FROM Personel WHERE ID = :I"_s, {{u"I"_s, gone}}).toString(), u"Silinmiş kişi #%1"_s.arg(gone));
    EXPECT_EQ(whereFound(u"Qeski7781"_s), QStringList{});
    EXPECT_EQ(whereFound(u"17781000000"_s), QStringList{});
    EXPECT_TRUE(m.db.scalar(u"SELECT Resim FROM Personel WHERE ID = :I"_s, {{u"I"_s, gone}}).isNull());

    // The recent leaver keeps all but the photo; the one still working keeps everything.
    EXPECT_TRUE(m.db.scalar(u"SELECT Resim FROM Personel WHERE ID = :I"_s, {{u"I"_s, recent}}).isNull());
    EXPECT_EQ(whereFound(u"Qyeni5523"_s), recentValues);
    EXPECT_EQ(whereFound(u"Qcalis3391"_s), workingValues);
    EXPECT_FALSE(m.db.scalar(u"SELECT Resim FROM Personel WHERE ID = :I"_s, {{u"I"_s, working}}).isNull());

    EXPECT_TRUE(data::planRetention(m.db, kToday).persons.isEmpty());
    EXPECT_TRUE(data::applyRetention(m.db, kToday).persons.isEmpty());
}

// The periods are the office's: a longer setting keeps what the default would erase.
TEST_F(Retention, ThePeriodsComeFromTheSettings)
{
    TempDir config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.file(u"config"_s));
    addPerson(u"Qayar4410"_s, QDate(2023, 1, 15));
    EXPECT_EQ(data::retentionYears(u"belge"_s), 2);
    EXPECT_EQ(data::planRetention(m.db, kToday).persons.size(), 1);
    ASSERT_TRUE(data::setRetentionYears(u"belge"_s, 5).isEmpty());
    EXPECT_EQ(data::retentionYears(u"belge"_s), 5);
    const data::RetentionPlan plan = data::planRetention(m.db, kToday);
    EXPECT_TRUE(plan.persons.isEmpty());
    EXPECT_EQ(plan.years.value(u"belge"_s), 5);
}

// A failure in the middle of the erasure (another program's trigger refusing a row) leaves every
// value as it was: one transaction.
TEST_F(Retention, AFailureHalfwayErasesNothing)
{
    if (m.db.isServer()) GTEST_SKIP() << "the refusing trigger is SQLite's";
    const qint64 gone = addPerson(u"Qyarim2290"_s, QDate(2001, 1, 1));
    const QVariantList before = totals();
    const int found = whereFound(u"Qyarim2290"_s).size();
    support::sqliteFile(m.db.path(), {u"CREATE TRIGGER refuse BEFORE UPDATE ON IsAkit BEGIN SELECT RAISE(ABORT, 'kilitli'); END"_s});
    EXPECT_THROW(data::applyRetention(m.db, kToday), db::DbError);
    EXPECT_EQ(whereFound(u"Qyarim2290"_s).size(), found);
    EXPECT_EQ(totals(), before);
    EXPECT_EQ(m.db.scalar(u"SELECT AdSoyad FROM Personel WHERE ID = :I"_s, {{u"I"_s, gone}}).toString(), u"AdQyarim2290 SoyadQyarim2290"_s);
}

// A clerk who is not an administrator erases nothing, whatever else they may do; an
// administrator working beside them does.
TEST_F(Retention, OnlyAnAdministratorErases)
{
    const qint64 gone = addPerson(u"Qyetki6612"_s, QDate(2001, 1, 1));
    const int found = whereFound(u"Qyetki6612"_s).size();
    data::RightSet clerk = data::everything();
    clerk.admin = false;
    db::Database other(m.db.path());
    other.setAccessGuard(std::make_shared<data::Rights>(clerk));
    try {
        data::applyRetention(other, kToday);
        ADD_FAILURE() << "a clerk erased";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), u"Süresi dolan kişisel verileri yalnızca yöneticiler imha edebilir; hiçbir şey silinmedi."_s);
    }
    EXPECT_EQ(whereFound(u"Qyetki6612"_s).size(), found);

    db::Database admin(m.db.path());
    admin.setAccessGuard(std::make_shared<data::Rights>(data::everything()));
    EXPECT_EQ(data::applyRetention(admin, kToday).persons.size(), 1);
    EXPECT_EQ(m.db.scalar(u"SELECT AdSoyad FROM Personel WHERE ID = :I"_s, {{u"I"_s, gone}}).toString(), u"Silinmiş kişi #%1"_s.arg(gone));
}

// The destruction record is a PDF that names no erased person.
TEST_F(Retention, TheDestructionRecordIsAPdf)
{
    addPerson(u"Qtutanak88"_s, QDate(2001, 1, 1));
    const data::RetentionPlan erased = data::applyRetention(m.db, kToday);
    TempDir out;
    const QString path = out.file(u"ImhaTutanagi.pdf"_s);
    EXPECT_EQ(data::writeDestructionRecord(path, erased, u"muhasebe"_s, QDateTime(kToday, QTime(9, 30))), QString());
    const QByteArray bytes = support::fileBytes(path);
    EXPECT_TRUE(bytes.startsWith("%PDF")) << bytes.left(20).toStdString();
    EXPECT_FALSE(bytes.contains("Qtutanak88"));

    const QString inMissingFolder = out.file(u"dosya/ImhaTutanagi.pdf"_s);
    QFile(out.file(u"dosya"_s)).open(QIODevice::WriteOnly);
    EXPECT_TRUE(
        data::writeDestructionRecord(inMissingFolder, erased, u"muhasebe"_s, QDateTime::currentDateTime()).contains(inMissingFolder));
}

// A leaving declaration saved gives the person their leaving date where none was entered, and
// leaves one the clerk entered.
TEST_F(Retention, ALeavingDeclarationGivesTheLeavingDate)
{
    const qint64 none = dmtest::insertRow(m.db, u"Personel"_s, {{u"PersonelKod"_s, u"AY01"_s}, {u"AdSoyad"_s, u"Ayla Yurt"_s}});
    const qint64 entered =
        dmtest::insertRow(m.db, u"Personel"_s,
                          {{u"PersonelKod"_s, u"BK02"_s}, {u"AdSoyad"_s, u"Bora Kaya"_s}, {u"IstenAyrilisTarihi"_s, QDate(2020, 3, 31)}});
    m.dm1.IAB.open();
    for (qint64 person : {none, entered}) {
        m.dm1.IAB.append();
        m.dm1.IAB.setValue(u"PersonelID"_s, person);
        m.dm1.IAB.setValue(u"FirmaID"_s, firma);
        m.dm1.IAB.setValue(u"Is_Cikis"_s, QDate(2024, 9, 30));
        m.dm1.IAB.post();
    }
    const auto leftOn = [&](qint64 id) {
        const QVariant v = m.db.scalar(u"SELECT IstenAyrilisTarihi FROM Personel WHERE ID = :I"_s, {{u"I"_s, id}});
        return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ? db::JetDate::toDate(v.toDouble()) : v.toDate();
    };
    EXPECT_EQ(leftOn(none), QDate(2024, 9, 30));
    EXPECT_EQ(leftOn(entered), QDate(2020, 3, 31));
}

// What the history keeps of an erased person: that their values changed, who changed them and
// when, by field name only, both for the erasure itself and for what it held before; no value
// of theirs. On a file the chain is still sound after it.
TEST_F(Retention, TheHistoryKeepsThatValuesChangedButNoneOfThem)
{
    m.db.setHistoryUser(u"IKUZMANI"_s, u"ofis-2"_s);
    const qint64 gone = addPerson(u"Qgecmis6120"_s, QDate(2010, 5, 31));
    const qint64 recent = addPerson(u"Qkalan4471"_s, QDate(2023, 1, 15));
    m.db.exec(u"UPDATE Personel SET Adres = 'Yeni Adres Qgecmis6120' WHERE ID = :I"_s, {{u"I"_s, gone}});
    ASSERT_TRUE(whereFound(u"Qgecmis6120"_s).contains(u"Gecmis.Degisiklik"_s, Qt::CaseInsensitive));
    const qsizetype entriesBefore = data::readHistory(m.db, {gone, {}, {}, 0}).size();
    const QStringList recentBefore = whereFound(u"Qkalan4471"_s);

    data::applyRetention(m.db, kToday);

    EXPECT_EQ(whereFound(u"Qgecmis6120"_s), QStringList{});
    EXPECT_EQ(whereFound(u"16120000000"_s), QStringList{}) << "identity number";
    EXPECT_EQ(whereFound(u"Adres Qgecmis"_s), QStringList{}) << "address";
    EXPECT_EQ(whereFound(u"Qkalan4471"_s), recentBefore) << "a person whose name is kept keeps their history";

    const QList<data::HistoryEntry> entries = data::readHistory(m.db, {gone, {}, {}, 0});
    ASSERT_GT(entries.size(), entriesBefore) << "the erasure's own changes are recorded";
    // Every change keeps its field names without values: the record's creation, the change of
    // address and the erasure's own changes (one a table and kind).
    QStringList created, erasure;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const data::HistoryEntry& e = entries[i];
        EXPECT_EQ(e.user, u"IKUZMANI"_s) << e.id;
        for (const data::HistoryChange& c : e.changes) {
            EXPECT_TRUE(c.before.isNull() && c.after.isNull()) << e.id << " " << c.field.toStdString();
            if (e.table == u"Personel"_s) (i == 0 ? created : i >= entriesBefore ? erasure : created) << c.field.toLower();
        }
    }
    EXPECT_EQ(entries.first().action, QString::fromUtf16(data::HistoryAction::Insert));
    // The emptying of the history is itself an entry.
    const auto wiped = std::find_if(entries.cbegin(), entries.cend(), [](const data::HistoryEntry& e) {
        return e.action == u"İmha"_s && e.note.startsWith(u"Geçmişteki "_s) && e.note.endsWith(u" kaydın değerleri silindi"_s);
    });
    EXPECT_NE(wiped, entries.cend());
    for (const char* field : {"adsoyad", "adres", "mernis", "hastalik", "hesapno", "resim"}) {
        EXPECT_TRUE(created.contains(QString::fromLatin1(field))) << field;
        EXPECT_TRUE(erasure.contains(QString::fromLatin1(field))) << field;
    }
    if (!m.db.isServer()) {
        const data::HistoryCheck check = data::verifyHistory(m.db);
        EXPECT_TRUE(check.ok) << check.message.toStdString();
    }
    // A later change of another person is recorded with its values as before.
    m.db.exec(u"UPDATE Personel SET Adres = 'Adres Qkalan4471 yeni' WHERE ID = :I"_s, {{u"I"_s, recent}});
    const data::HistoryEntry later = data::readHistory(m.db, {recent, {}, {}, 1}).last();
    ASSERT_EQ(later.changes.size(), 1);
    EXPECT_EQ(later.changes[0].after.toString(), u"Adres Qkalan4471 yeni"_s);
}

// After an erasure, the sqlite3 tool can still not alter the history unseen: the one change verify
// accepts is a row emptied to its names-only form, which is what the erasure does.
TEST_F(Retention, VerifyAfterAnErasureStillFindsARowAlteredWithTheSqliteTool)
{
    if (m.db.isServer()) GTEST_SKIP() << "the chain is a file's";
    const qint64 gone = addPerson(u"Qzincir3050"_s, QDate(2010, 5, 31));
    const qint64 kept = addPerson(u"Qkisi7720"_s, QVariant());
    data::applyRetention(m.db, kToday);
    const auto rowOf = [&](qint64 person, const char* action) {
        return m.db
            .scalar(u"SELECT max(ID) FROM Gecmis WHERE Tablo = 'Personel' AND PersonelID = :P AND Islem = :A AND Degisiklik LIKE "
                    "'%\"Adres\"%'"_s,
                    {{u"P"_s, person}, {u"A"_s, QString::fromUtf8(action)}})
            .toLongLong();
    };
    const qint64 erased = rowOf(gone, "Değişiklik"), whole = rowOf(kept, "Ekleme");
    ASSERT_GT(erased, 0);
    ASSERT_TRUE(m.db.scalar(u"SELECT Degisiklik FROM Gecmis WHERE ID = :I"_s, {{u"I"_s, erased}}).toString().contains(u"\"Adres\":[]"_s));
    const QString namesOnly = m.db.scalar(u"SELECT tirsa_adlar(Degisiklik) FROM Gecmis WHERE ID = :I"_s, {{u"I"_s, whole}}).toString();
    ASSERT_TRUE(namesOnly.contains(u"\"Adres\":[]"_s)) << namesOnly.toStdString();
    const struct {
        const char* what;
        QString sql;
        qint64 firstBad; // 0: sound
    } cases[] = {
        {"untouched", {}, 0},
        {"a value put back into an erased row",
         u"UPDATE Gecmis SET Degisiklik = replace(Degisiklik, '\"Adres\":[]', '\"Adres\":[\"Sahte\",null]') WHERE ID = %1"_s.arg(erased),
         erased},
        {"a field renamed in an erased row",
         u"UPDATE Gecmis SET Degisiklik = replace(Degisiklik, '\"Adres\":[]', '\"Hobi\":[]') WHERE ID = %1"_s.arg(erased), erased},
        {"another row's values and digest put in a kept row",
         u"UPDATE Gecmis SET (Degisiklik, DegerOzet) = (SELECT g.Degisiklik, g.DegerOzet FROM Gecmis g WHERE g.ID < %1 AND "
         "g.Degisiklik IS NOT NULL ORDER BY g.ID DESC LIMIT 1) WHERE ID = %1"_s.arg(whole),
         whole},
        // The one alteration a file cannot tell from the erasure: a row emptied to its names.
        {"a kept row emptied to its names", u"UPDATE Gecmis SET Degisiklik = '%1' WHERE ID = %2"_s.arg(namesOnly).arg(whole), 0},
    };
    TempDir copies;
    int n = 0;
    for (const auto& c : cases) {
        const QString file = copies.file(u"kopya%1.db"_s.arg(++n));
        m.db.execNative(u"VACUUM INTO '%1'"_s.arg(QString(file).replace(u'\'', u"''"_s)));
        if (!c.sql.isEmpty()) support::sqliteFile(file, {u"DROP TRIGGER Gecmis_degismez"_s, c.sql});
        db::Database db(file, db::Database::Mode::ReadOnly);
        const data::HistoryCheck check = data::verifyHistory(db);
        EXPECT_EQ(check.ok, c.firstBad == 0) << c.what << ": " << check.message.toStdString();
        EXPECT_EQ(check.firstBad, c.firstBad) << c.what;
    }
}

// The destruction is an event of the history: when, by whom, how many, where the record went.
TEST_F(Retention, TheDestructionIsKeptInTheHistory)
{
    addPerson(u"Qimha5151"_s, QDate(2001, 1, 1));
    addPerson(u"Qimha5252"_s, QDate(2002, 1, 1));
    const data::RetentionPlan erased = data::applyRetention(m.db, kToday);
    data::logDestruction(m.db, erased, u"muhasebe (komut satırı)"_s, u"/yedek/ImhaTutanaklari/ImhaTutanagi-1.pdf"_s);
    const data::HistoryEntry e = data::readHistory(m.db, {{}, {}, {}, 1}).last();
    EXPECT_EQ(e.action, u"İmha"_s);
    EXPECT_TRUE(e.note.startsWith(u"İmha Tutanağı: 2 kişi, "_s)) << e.note.toStdString();
    for (const QString& part :
         {u"kimlik 10 yıl, saglik 15 yıl, maas 10 yıl, resmi 10 yıl, belge 2 yıl"_s, u"muhasebe (komut satırı)"_s, u"ImhaTutanagi-1.pdf"_s})
        EXPECT_TRUE(e.note.contains(part)) << part.toStdString();
    EXPECT_FALSE(e.note.contains(u"Qimha"_s));
    EXPECT_LT(std::abs(e.when.secsTo(QDateTime::currentDateTime())), 120);
}

// On a server any client may say its session erases. What that lets it do: empty the remaining
// values of a person already erased without their old values being recorded (who, when and which
// field still are). Any other change keeps its values, and neither the erasure function nor an
// update touches the history of a person not erased. The client is a connection of its own.
TEST_F(Retention, OnAServerSayingItErasesHidesNothingOfAPersonNotErased)
{
    if (!m.db.isServer()) GTEST_SKIP() << "a server's";
    const qint64 gone = addPerson(u"Qsunucu1010"_s, QDate(2010, 5, 31));
    const qint64 working = addPerson(u"Qcalisan2020"_s, QVariant());
    data::applyRetention(m.db, kToday);

    db::Database client(m.db.path());
    {
        db::Database::Transaction t(client);
        client.eraseHistoryValues(true);
        client.exec(u"UPDATE Personel SET Adres = NULL WHERE ID = :I"_s, {{u"I"_s, working}});
        client.exec(u"UPDATE Personel SET Maas = NULL WHERE ID = :I"_s, {{u"I"_s, gone}});
        client.exec(u"UPDATE Personel SET Hobi = 'Satranç' WHERE ID = :I"_s, {{u"I"_s, gone}});
        t.commit();
    }
    const auto last = [&](qint64 person) {
        const data::HistoryEntry e = data::readHistory(m.db, {person, {}, {}, 1}).last();
        EXPECT_EQ(e.changes.size(), 1) << person;
        return e.changes.value(0);
    };
    const data::HistoryChange address = last(working);
    EXPECT_EQ(address.field, u"Adres"_s);
    EXPECT_EQ(address.before.toString(), u"Adres Qcalisan2020"_s);
    const QList<data::HistoryEntry> goneEntries = data::readHistory(m.db, {gone, {}, {}, 2});
    ASSERT_EQ(goneEntries.size(), 2);
    EXPECT_EQ(goneEntries[0].changes.value(0).field, u"Maas"_s);
    EXPECT_TRUE(goneEntries[0].changes.value(0).before.isNull()) << "emptied by field name only";
    EXPECT_EQ(goneEntries[1].changes.value(0).after.toString(), u"Satranç"_s) << "a value written is recorded";

    const auto mentions = [&] {
        int n = 0;
        for (const data::HistoryEntry& e : data::readHistory(m.db, {working, {}, {}, 0}))
            for (const data::HistoryChange& c : e.changes) n += (c.before.toString() + c.after.toString()).contains(u"Qcalisan2020"_s);
        return n;
    };
    const int rows = mentions();
    ASSERT_GT(rows, 0);
    EXPECT_THROW(client.scalar(u"SELECT tirsa_gecmis_imha(:I)"_s, {{u"I"_s, working}}), db::DbError);
    EXPECT_THROW(client.exec(u"UPDATE Gecmis SET Degisiklik = '{}' WHERE PersonelID = :I"_s, {{u"I"_s, working}}), db::DbError);
    EXPECT_THROW(client.exec(u"UPDATE Gecmis SET Kullanici = 'x' WHERE PersonelID = :I"_s, {{u"I"_s, gone}}), db::DbError);
    EXPECT_EQ(mentions(), rows);

    // A client that renames a person to the erased name has the old name recorded; emptying
    // their history afterwards leaves an entry naming the client.
    client.setHistoryUser(u"KATIP"_s);
    {
        db::Database::Transaction t(client);
        client.eraseHistoryValues(true);
        client.exec(u"UPDATE Personel SET Adi = 'Silinmiş kişi', Soyadi = :S, AdSoyad = :N WHERE ID = :I"_s,
                    {{u"S"_s, u"#%1"_s.arg(working)}, {u"N"_s, data::erasedName(working)}, {u"I"_s, working}});
        t.commit();
    }
    const data::HistoryEntry renamed = data::readHistory(m.db, {working, {}, {}, 1}).last();
    QStringList before;
    for (const data::HistoryChange& c : renamed.changes) before << c.before.toString();
    EXPECT_TRUE(before.contains(u"AdQcalisan2020 SoyadQcalisan2020"_s)) << before.join(u", "_s).toStdString();
    client.scalar(u"SELECT tirsa_gecmis_imha(:I)"_s, {{u"I"_s, working}});
    EXPECT_EQ(mentions(), 0);
    const data::HistoryEntry trace = data::readHistory(m.db, {working, {}, {}, 1}).last();
    EXPECT_EQ(trace.action, u"İmha"_s);
    EXPECT_EQ(trace.user, u"KATIP"_s);
}
