/*
 * Tests the personal-data export against the database itself. The fixture seeds one company and
 * one vehicle, and addPerson gives each person a Personel record plus one row in each of seven
 * related tables. Each test builds a PersonData with collectPersonData and either renders it as
 * JSON or PDF or inspects its sections. A second person is always added so the tests can show that
 * none of their data leaks in. expected() mirrors how the export formats each column type, so JSON
 * values can be compared with what a plain query returns.
 */
#include "DmFixture.h"

#include "data/History.h"
#include "data/PersonData.h"
#include "data/Rights.h"
#include "db/DbError.h"
#include "support/ForeignFiles.h"
#include "support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tirsa;

namespace {

// Members initialise in declaration order, so m must come before firma, and firma before arac,
// because each insert uses what the one before made.
struct PersonDataExport : ::testing::Test {
    dmtest::Modules m;
    qint64 firma = dmtest::insertRow(m.db, u"Firma"_s, {{u"Firma"_s, u"Tirsa Lojistik"_s}});
    qint64 arac = dmtest::insertRow(m.db, u"Araclar"_s, {{u"FirmaID"_s, firma}, {u"PlakaNo"_s, u"35 TR 101"_s}});

    qint64 addPerson(const QString& name)
    {
        // The values reach each branch of expected(): a leap-day date, a double, a JPEG blob and
        // text. The person code is the first three letters of the name.
        const qint64 id = dmtest::insertRow(m.db, u"Personel"_s,
                                            {{u"AdSoyad"_s, name},
                                             {u"PersonelKod"_s, name.left(3)},
                                             {u"Mernis"_s, u"12345678901"_s},
                                             {u"DogumTarih"_s, QDate(1980, 2, 29)},
                                             {u"Maas"_s, 17002.5},
                                             {u"Resim"_s, dmtest::jpegBytes(Qt::blue)},
                                             {u"Adres"_s, name + u" sokak 5"_s}});
        // There is one row for each of seven related tables, which is the count the first test
        // expects besides the record and the history. ViziteCikisSaat is a time on the day
        // 1899-12-30 and not at midnight, so it takes the full date-time form in expected().
        const struct {
            const char* table;
            QVariantMap values;
        } rows[] = {
            {"PerMaas", {{u"MaasDonemAy"_s, 3}, {u"MaasDonemYil"_s, 2024}, {u"Maas"_s, 1234.5}, {u"Aciklama"_s, u"Mart"_s}}},
            {"PerIzin",
             {{u"BasTarih"_s, QDate(2024, 7, 1)}, {u"BitTarih"_s, QDate(2024, 7, 5)}, {u"GunSayi"_s, 5}, {u"IzinNeden"_s, u"Yıllık"_s}}},
            {"AracHareket", {{u"AracID"_s, arac}, {u"AlKm"_s, 10}, {u"GetKm"_s, 90}, {u"GIDISYER"_s, u"Manisa"_s}}},
            {"AracYakit", {{u"AracID"_s, arac}, {u"AlTarih"_s, QDate(2024, 1, 2)}, {u"Miktar"_s, 40.5}, {u"Tutar"_s, 1800.0}}},
            {"OGSHAREKET", {{u"ARACID"_s, arac}, {u"TARIH"_s, QDate(2024, 1, 3)}, {u"YATAN_BAKIYE"_s, 200.0}}},
            {"VizitePer", {{u"Kaza_IsMahiyet"_s, u"Düşme"_s}, {u"ViziteCikisSaat"_s, QDateTime(QDate(1899, 12, 30), QTime(14, 30))}}},
            {"IAB", {{u"FirmaID"_s, firma}, {u"Is_Cikis"_s, QDate(2024, 9, 30)}, {u"Cikis_Neden"_s, u"İstifa"_s}}},
        };
        for (const auto& r : rows) {
            QVariantMap values = r.values;
            // OGSHAREKET spells its person column in upper case. The first test finds the column
            // case-insensitively, so both spellings are covered.
            values.insert(QString::fromLatin1(r.table) == u"OGSHAREKET"_s ? u"PERSONELID"_s : u"PersonelID"_s, id);
            dmtest::insertRow(m.db, QString::fromLatin1(r.table), values);
        }
        return id;
    }
};

// The value as the export writes it.
QJsonValue expected(const QVariant& v)
{
    // Null is checked before the switch, since a null QVariant can still carry a type.
    if (v.isNull()) return QJsonValue::Null;
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(u"yyyy-MM-dd"_s);
    case QMetaType::QDateTime:
        // A date-time at midnight is written as a bare date, so 2024-07-01 00:00 becomes
        // "2024-07-01", while 14:30 on 1899-12-30 becomes "1899-12-30T14:30:00".
        return v.toDateTime().time() == QTime(0, 0) ? v.toDate().toString(u"yyyy-MM-dd"_s)
                                                    : v.toDateTime().toString(u"yyyy-MM-ddTHH:mm:ss"_s);
    // Blobs become their Base64 text. Base64 is ASCII, so Latin-1 decoding loses nothing.
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toBase64());
    case QMetaType::Double: return v.toDouble();
    case QMetaType::LongLong:
    case QMetaType::Int: return v.toLongLong();
    default: return v.toString();
    }
}

} // namespace

// Checked table by table: every row of every table that names the person is in the JSON with
// every value, and nothing of another person.
TEST_F(PersonDataExport, JsonHoldsEveryValueTheDatabaseHoldsForThePerson)
{
    const qint64 id = addPerson(u"Hatice Öztürk"_s);
    addPerson(u"Başka Kişi"_s);
    const QJsonObject json =
        QJsonDocument::fromJson(data::personDataJson(data::collectPersonData(m.db, id), QDateTime::currentDateTime())).object();
    EXPECT_EQ(json.value(u"kisi"_s).toInteger(), id);
    EXPECT_EQ(json.value(u"adSoyad"_s).toString(), u"Hatice Öztürk"_s);
    const QJsonObject tables = json.value(u"tablolar"_s).toObject();

    int tablesSeen = 0;
    // Every table in the database is walked, not a fixed list, so a table that names the person
    // but is left out of the export fails the test.
    for (const QString& table : m.db.tableNames()) {
        // Personel is matched by its own ID, and any other table by a column spelled PersonelID in
        // any case.
        QString personColumn = table == u"Personel"_s ? u"ID"_s : QString();
        for (const db::ColumnInfo& c : m.db.tableColumns(table))
            if (c.name.compare(u"PersonelID"_s, Qt::CaseInsensitive) == 0) personColumn = c.name;
        if (personColumn.isEmpty()) continue;
        const db::ResultSet rs = m.db.query(u"SELECT * FROM %1 WHERE %2 = :I"_s.arg(table, personColumn), {{u"I"_s, id}});
        const QJsonArray rows = tables.value(table).toArray();
        // This asserts rather than expects, because the loops below index the JSON rows by the
        // query's row count.
        ASSERT_EQ(rows.size(), rs.rows.size()) << table.toStdString();
        tablesSeen += rs.rows.isEmpty() ? 0 : 1;
        for (qsizetype r = 0; r < rs.rows.size(); ++r)
            for (qsizetype c = 0; c < rs.columns.size(); ++c)
                EXPECT_EQ(rows[r].toObject().value(rs.columns[c].name), expected(rs.rows[r][c]))
                    << table.toStdString() << "." << rs.columns[c].name.toStdString();
    }
    // Nine tables is Personel, the seven related tables and the history table.
    EXPECT_EQ(tablesSeen, 9) << "the record, seven lists and the history";
    EXPECT_EQ(tables.size(), 9);
    // The other person's name must appear nowhere in the document, history included.
    EXPECT_FALSE(QJsonDocument(json).toJson().contains("Başka Kişi"));
}

TEST_F(PersonDataExport, PdfIsWrittenAndAMissingPersonIsSaid)
{
    const qint64 id = addPerson(u"Hatice Öztürk"_s);
    TempDir out;
    const QString pdf = out.file(u"dokum.pdf"_s);
    // An empty string from writePersonDataPdf means the file was written.
    EXPECT_EQ(data::writePersonDataPdf(pdf, data::collectPersonData(m.db, id), QDateTime::currentDateTime()), QString());
    EXPECT_TRUE(support::fileBytes(pdf).startsWith("%PDF"));
    try {
        // Only one person exists, so id + 100 names no record.
        data::collectPersonData(m.db, id + 100);
        ADD_FAILURE() << "no error for a missing person";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(u"%1 numaralı personel kaydı yok"_s.arg(id + 100))) << e.message().toStdString();
    }
    // A clerk who is not an administrator gets nothing of it, whatever areas they may see.
    data::RightSet clerk = data::everything();
    clerk.admin = false;
    // A second connection on the same file carries the guard, which leaves m.db unguarded.
    db::Database other(m.db.path());
    // The clerk has every right except admin, so the refusal comes from the admin rule alone.
    other.setAccessGuard(std::make_shared<data::Rights>(clerk));
    try {
        data::collectPersonData(other, id);
        ADD_FAILURE() << "a clerk exported a person's data";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), u"Kişisel veri dökümünü yalnızca yöneticiler alabilir."_s);
    }
}

// The export holds the person's history, and is itself logged there, through a connection of
// its own as the command that reads read-only does.
TEST_F(PersonDataExport, TheExportHoldsThePersonsHistoryAndIsLogged)
{
    const qint64 id = addPerson(u"Hatice Öztürk"_s);
    addPerson(u"Başka Kişi"_s);
    // The update adds a history entry, and the check below finds the new address in the JSON.
    m.db.exec(u"UPDATE Personel SET Adres = 'Çınar sokak 7' WHERE ID = :I"_s, {{u"I"_s, id}});
    const data::PersonData person = data::collectPersonData(m.db, id);
    // Starting at -1 makes a missing Gecmis section fail the comparison below.
    qsizetype historyRows = -1;
    for (const data::PersonDataSection& s : person.sections)
        if (s.table.compare(u"Gecmis"_s, Qt::CaseInsensitive) == 0) historyRows = s.rows.size();
    EXPECT_EQ(historyRows, data::readHistory(m.db, {id, {}, {}, 0}).size());
    // At least nine entries: one for each inserted row of this person plus the update.
    EXPECT_GE(historyRows, 9) << "the record, its seven lines and the change";
    EXPECT_TRUE(data::personDataJson(person, QDateTime::currentDateTime()).contains("Çınar sokak 7"));

    // This takes the file path, not a connection, and so logs through a connection of its own.
    data::logPersonDataExport(m.db.path(), id, u"json"_s, u"/belgeler/dokum.json"_s);
    // last() takes the newest entry, which is the one just logged.
    const data::HistoryEntry e = data::readHistory(m.db, {id, {}, {}, 1}).last();
    EXPECT_EQ(e.action, QString::fromUtf16(data::HistoryAction::Export));
    EXPECT_EQ(e.table, u"Personel"_s);
    EXPECT_EQ(e.key.toLongLong(), id);
    EXPECT_EQ(e.note, u"Kişisel veri dökümü, json: /belgeler/dokum.json"_s);
}
