/*
 * Tests the import of an old Access file end to end: a Jet file is written from a JSON layout by
 * the fixture's writer, then imported with importLegacyFile or through the command line with
 * runCommand, and the written database, the report's per-table counts and issues, and the files
 * left on disk are checked. Most tests reuse the layout oldInstallation builds, and runImport
 * fills ImportOptions so each test only varies target, dry run, cutting and password. Every test
 * works in its own TempDir, and each failing case is checked to leave neither the target nor any
 * scratch file behind.
 */
#include "JetFixture.h"

#include "cli/Commands.h"
#include "data/Passwords.h"
#include "db/Database.h"
#include "db/JetDate.h"
#include "legacy/LegacyImport.h"
#include "support/FullDisk.h"
#include "support/ServerDatabase.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>

using namespace Qt::StringLiterals;
using tirsa::legacy::ImportIssue;
using tirsa::legacy::importLegacyFile;
using tirsa::legacy::ImportOptions;
using tirsa::legacy::ImportReport;

namespace {

// Database password given to the writer by most layouts and passed by runImport by default;
// layouts that set no password still get it passed, and their imports are expected to succeed.
const QString kPassword = u"kovrantelimazuxeg"_s;

// Seed 7 makes every call return the same 10,000 bytes, so a fresh call is the expected value when
// the photograph is read back.
QByteArray photo()
{
    QByteArray b(10000, Qt::Uninitialized); // spans three long-value pages
    QRandomGenerator gen(7);
    for (char& c : b) c = char(gen.bounded(256));
    return b;
}

// The number in each repetition keeps the pieces distinct, and every call rebuilds the same string
// for comparison with what the database returns.
QString longMemo()
{
    QString s;
    for (int i = 0; i < 150; ++i) s += u"%1 Şükrü Öztürk, Iğdır ığdır; "_s.arg(i);
    return s; // over 4,000 characters: stored uncompressed over several pages
}

// An older installation: base tables with some of their later columns, salary lines without
// the period date, fuel quantities still whole litres, a table and a column this program never had,
// a person whose company was deleted, and gaps in the keys.
QJsonObject oldInstallation()
{
    // ESKIALAN has no place in the schema and must come back as UnknownColumn; faxno differs only
    // in case from the schema's FaxNo, and the FaxNo query below expects it matched regardless of
    // case.
    const QJsonArray personelCols{
        column(u"ID"_s, u"counter"_s),          column(u"Adi"_s, u"text"_s, 25),  column(u"AdSoyad"_s, u"text"_s, 50),
        column(u"DogumTarih"_s, u"datetime"_s), column(u"Maas"_s, u"currency"_s), column(u"Resim"_s, u"ole"_s),
        column(u"Adres"_s, u"memo"_s),          column(u"FirmaID"_s, u"long"_s),  column(u"CocukSayi"_s, u"byte"_s),
        column(u"BitirmeYil"_s, u"integer"_s),  column(u"Kilo"_s, u"double"_s),   column(u"Evrak_Resim"_s, u"boolean"_s),
        column(u"ESKIALAN"_s, u"text"_s, 10),   column(u"faxno"_s, u"text"_s, 20)};
    // Keys 1, 2, 5 leave gaps. Row 2 points to company 99, which FIRMA lacks, giving the report's
    // one Dangling issue. Row 5 has an empty memo, which must stay distinct from row 2's null one.
    const QList<QJsonArray> personelRows{
        QJsonArray{1, u"Şükrü"_s, u"Şükrü Öztürk"_s, u"1850-03-15T13:45:10"_s, u"12345678.9876"_s, QString::fromLatin1(photo().toBase64()),
                   longMemo(), 1, 255, -32768, 72.5, true, u"x"_s, u"0212"_s},
        QJsonArray{2, u"İlkay"_s, u"İlkay Çınar"_s, u"1980-02-29T06:30:00"_s, u"-0.0001"_s, QJsonValue(), QJsonValue(), 99, 0, 2004,
                   QJsonValue(), false, QJsonValue(), QJsonValue()},
        QJsonArray{5, u"Ayşe"_s, QJsonValue(), QJsonValue(), u"0"_s, QJsonValue(), u""_s, QJsonValue(), QJsonValue(), QJsonValue(),
                   QJsonValue(), false, QJsonValue(), QJsonValue()},
    };
    // PerMaas has no period date; the checks below expect AUTOTarih built from month and year as
    // the first of the month, e.g. 3 and 2009 give 2009-03-01. AracYakit's Miktar is a long here
    // and is expected to become Single. Notlar is unknown and must be skipped.
    const QJsonArray tables{
        table(u"Personel"_s, personelCols, personelRows),
        table(u"FIRMA"_s, {column(u"ID"_s, u"counter"_s), column(u"Firma"_s, u"text"_s, 50)}, {QJsonArray{1, u"TİRSA A.Ş."_s}}),
        table(u"Sehir"_s, {column(u"ID"_s, u"counter"_s), column(u"Sehir"_s, u"text"_s, 50)},
              {QJsonArray{34, u"İstanbul"_s}, QJsonArray{76, u"Iğdır"_s}}),
        table(u"Users"_s, {column(u"ID"_s, u"counter"_s), column(u"UserName"_s, u"text"_s, 50), column(u"Password"_s, u"text"_s, 50)},
              {QJsonArray{3, u"ADMIN"_s, u"Gizli1"_s}, QJsonArray{4, u"ŞEF"_s, u"çiğdem"_s}}),
        table(u"PerMaas"_s,
              {column(u"ID"_s, u"counter"_s), column(u"PersonelID"_s, u"long"_s), column(u"MaasDonemAy"_s, u"long"_s),
               column(u"MaasDonemYil"_s, u"long"_s), column(u"MaasTur"_s, u"text"_s, 20), column(u"Maas"_s, u"currency"_s)},
              {QJsonArray{7, 1, 3, 2009, u"Maaş"_s, u"1234.5678"_s}, QJsonArray{9, 2, 12, 2010, u"Prim"_s, u"0.0001"_s}}),
        table(u"Araclar"_s, {column(u"ID"_s, u"counter"_s), column(u"FirmaID"_s, u"long"_s), column(u"PlakaNo"_s, u"text"_s, 12)},
              {QJsonArray{2, 1, u"34 TR 1923"_s}}),
        table(u"AracYakit"_s,
              {column(u"ID"_s, u"counter"_s), column(u"AracID"_s, u"long"_s), column(u"PersonelID"_s, u"long"_s),
               column(u"AlTarih"_s, u"datetime"_s), column(u"Miktar"_s, u"long"_s)},
              {QJsonArray{1, 2, 1, u"2010-01-31T23:59:59"_s, 40}}),
        table(u"Notlar"_s, {column(u"A"_s, u"long"_s)}, {QJsonArray{1}}),
    };
    return {{u"password"_s, kPassword}, {u"tables"_s, tables}};
}

// Defaults give a real import with no cutting and the shared password. The target is also given a
// server URL in the server test, so it is not always a file path.
ImportReport runImport(const QString& mdb, const QString& target, bool dryRun = false, bool truncate = false,
                       const QString& password = kPassword)
{
    ImportOptions o;
    o.source = mdb;
    o.target = target;
    o.password = password;
    o.dryRun = dryRun;
    o.truncateLongTexts = truncate;
    return importLegacyFile(o);
}

// Returns an empty array when the file cannot be opened, so two hashes of a missing file compare
// equal.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Table and column match without regard to case. An empty key matches any key, while a given one
// such as "ID=4" must match exactly; an empty column must meet an issue whose column is empty too.
bool hasIssue(const ImportReport& r, ImportIssue::Kind kind, const QString& table, const QString& column, const QString& key = {})
{
    for (const ImportIssue& i : r.issues)
        if (i.kind == kind && i.table.compare(table, Qt::CaseInsensitive) == 0 && i.column.compare(column, Qt::CaseInsensitive) == 0 &&
            (key.isEmpty() || i.key == key))
            return true;
    return false;
}

} // namespace

// A real import of the shared layout: each row keeps its key and each value its exact form, and
// the result behaves as an upgraded database.
TEST(LegacyImport, KeepsEveryRowKeyAndValueAndUpgradesTheResult)
{
    // Skips the test when the Jet 4 writer cannot be found; every test that writes an old file
    // starts this way.
    SKIP_WITHOUT_JET_WRITER();
    TempDir dir;
    const QString mdb = writeMdb(dir, u"Personel"_s, oldInstallation());
    const QString target = dir.file(u"new.db"_s);
    const ImportReport r = runImport(mdb, target);
    // ASSERT ends the test here, since every later check opens the target.
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.integrity, u"ok"_s);

    tirsa::db::Database db(target);
    // The import is one history entry a table ("Aktarma", with its rows), not one a row.
    QStringList imported;
    // Collects each Aktarma entry as "table: description" so a failure prints them all.
    for (const QVariantList& row : db.query(u"SELECT Tablo, Aciklama FROM Gecmis WHERE Islem = 'Aktarma' ORDER BY ID"_s).rows)
        imported << row[0].toString() + u": "_s + row[1].toString();
    EXPECT_TRUE(imported.contains(u"Personel: 3 satır eski dosyadan aktarıldı"_s)) << imported.join(u'\n').toStdString();
    // Besides them only the rights the old file's users are given as administrators, each recorded.
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM Gecmis WHERE Islem <> 'Aktarma' AND Tablo <> 'KullaniciYetki'"_s).toInt(), 0)
        << "no entry a row";
    // With no other entries left, distinct tables equal to Aktarma entries means each imported
    // table has exactly one.
    EXPECT_EQ(db.scalar(u"SELECT count(DISTINCT Tablo) FROM Gecmis WHERE Tablo <> 'KullaniciYetki'"_s).toInt(), imported.size());
    using tirsa::db::JetDate::fromDateTime;
    struct Case {
        const char* sql;
        QVariant expected;
    };
    // Dates are compared as the numbers JetDate gives. Amounts go through printf('%.4f') so all
    // four decimals are checked as text: -0.0001 must not become 0.0000.
    const Case cases[] = {
        {"SELECT group_concat(ID) FROM (SELECT ID FROM Personel ORDER BY ID)", u"1,2,5"_s},
        {"SELECT Adi FROM Personel WHERE ID = 1", u"Şükrü"_s},
        {"SELECT AdSoyad FROM Personel WHERE ID = 2", u"İlkay Çınar"_s},
        {"SELECT DogumTarih FROM Personel WHERE ID = 1", fromDateTime(QDateTime(QDate(1850, 3, 15), QTime(13, 45, 10)))},
        {"SELECT DogumTarih FROM Personel WHERE ID = 2", fromDateTime(QDateTime(QDate(1980, 2, 29), QTime(6, 30)))},
        {"SELECT printf('%.4f', Maas) FROM Personel WHERE ID = 1", u"12345678.9876"_s},
        {"SELECT printf('%.4f', Maas) FROM Personel WHERE ID = 2", u"-0.0001"_s},
        {"SELECT Adres FROM Personel WHERE ID = 1", longMemo()},
        {"SELECT Adres FROM Personel WHERE ID = 5", u""_s},
        {"SELECT Adres IS NULL FROM Personel WHERE ID = 2", 1},
        {"SELECT CocukSayi FROM Personel WHERE ID = 1", 255},
        {"SELECT BitirmeYil FROM Personel WHERE ID = 1", -32768},
        {"SELECT Kilo FROM Personel WHERE ID = 1", 72.5},
        {"SELECT Evrak_Resim FROM Personel WHERE ID = 1", 1},
        {"SELECT FaxNo FROM Personel WHERE ID = 1", u"0212"_s},
        {"SELECT FirmaID FROM Personel WHERE ID = 2", 99}, // kept though company 99 is gone
        {"SELECT group_concat(Sehir, '|') FROM (SELECT Sehir FROM Sehir ORDER BY ID)", u"İstanbul|Iğdır"_s},
        {"SELECT printf('%.4f', Maas) FROM PerMaas WHERE ID = 7", u"1234.5678"_s},
        {"SELECT AUTOTarih FROM PerMaas WHERE ID = 7", tirsa::db::JetDate::fromDate(QDate(2009, 3, 1))},
        {"SELECT AUTOTarih FROM PerMaas WHERE ID = 9", tirsa::db::JetDate::fromDate(QDate(2010, 12, 1))},
        {"SELECT MaasTur FROM PerMaas WHERE ID = 7", u"Maaş"_s},
        {"SELECT Miktar FROM AracYakit WHERE ID = 1", 40},
        {"SELECT count(*) FROM sqlite_master WHERE name = 'Notlar'", 0},
    };
    for (const Case& c : cases) {
        const QVariant got = db.scalar(QString::fromUtf8(c.sql));
        // Doubles compare by value and everything else as text, so an integer 1 and the expected
        // "1" agree.
        if (c.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(got.toDouble(), c.expected.toDouble()) << c.sql;
        else
            EXPECT_EQ(got.toString(), c.expected.toString()) << c.sql;
    }
    // Compared byte by byte: the 10,000 bytes span several long-value pages and must join back in
    // order.
    EXPECT_EQ(db.scalar(u"SELECT Resim FROM Personel WHERE ID = 1"_s).toByteArray(), photo());

    // The fuel quantity became a Single column, and new rows are numbered past the old keys.
    bool single = false;
    // The type is read from the table's columns, not from a value, since 40 reads the same as
    // integer or Single.
    for (const auto& c : db.tableColumns(u"AracYakit"_s))
        if (c.name == u"Miktar") single = c.type.kind == tirsa::db::FieldKind::Single;
    EXPECT_TRUE(single);
    db.exec(u"INSERT INTO Personel (Adi) VALUES ('Yeni')"_s);
    // Keys 1, 2 and 5 are in use, so 6 shows numbering continues past the highest old key rather
    // than the row count.
    EXPECT_EQ(db.lastInsertId(), 6);

    // Passwords are hashes now, and the old ones still open them.
    const tirsa::db::ResultSet users = db.query(u"SELECT UserName, Password FROM Users ORDER BY ID"_s);
    ASSERT_EQ(users.rows.size(), 2);
    const QString oldPasswords[] = {u"Gizli1"_s, u"çiğdem"_s};
    // Rows come in ID order, 3 then 4, which matches the order of oldPasswords.
    for (int i = 0; i < 2; ++i) {
        const QString stored = users.rows[i][1].toString();
        EXPECT_TRUE(tirsa::data::Passwords::isHash(stored)) << stored.toStdString();
        EXPECT_TRUE(tirsa::data::Passwords::verify(oldPasswords[i], stored));
        // A wrong password must fail, so a verify that accepts anything would not pass.
        EXPECT_FALSE(tirsa::data::Passwords::verify(u"yanlış"_s, stored));
    }

    // What was skipped or is odd is in the report.
    EXPECT_TRUE(hasIssue(r, ImportIssue::Kind::UnknownTable, u"Notlar"_s, {}));
    EXPECT_TRUE(hasIssue(r, ImportIssue::Kind::UnknownColumn, u"Personel"_s, u"ESKIALAN"_s));
    EXPECT_TRUE(hasIssue(r, ImportIssue::Kind::Dangling, u"Personel"_s, u"FirmaID"_s, u"ID=2"_s));
    // Only row 2's FirmaID points nowhere; the salary and fuel rows reference existing people and
    // vehicles.
    EXPECT_EQ(r.count(ImportIssue::Kind::Dangling), 1);
    EXPECT_EQ(r.count(ImportIssue::Kind::Refused), 0);
}

// The dry run must report what the real import writes, table by table, while leaving no file and
// not touching the old file.
TEST(LegacyImport, DryRunCountsEveryTableAndWritesNothing)
{
    SKIP_WITHOUT_JET_WRITER();
    TempDir dir;
    const QString mdb = writeMdb(dir, u"Personel"_s, oldInstallation());
    const QString target = dir.file(u"new.db"_s);
    // Hashed before, so the check after the dry run shows the old file is opened without being
    // changed.
    const QByteArray mdbBefore = fileHash(mdb);

    const ImportReport dry = runImport(mdb, target, true);
    ASSERT_TRUE(dry.ok()) << dry.error.toStdString();
    EXPECT_FALSE(QFile::exists(target));
    // Counted with hidden files, so a scratch file beside the target would also fail this.
    EXPECT_EQ(QDir(dir.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // the old file and its description only
    EXPECT_EQ(fileHash(mdb), mdbBefore);

    const ImportReport real = runImport(mdb, target);
    ASSERT_TRUE(real.ok()) << real.error.toStdString();
    // Seven of the layout's eight tables are counted; Notlar is skipped.
    ASSERT_EQ(dry.tables.size(), 7);
    ASSERT_EQ(dry.tables.size(), real.tables.size());
    for (int i = 0; i < dry.tables.size(); ++i) {
        EXPECT_EQ(dry.tables[i].table, real.tables[i].table);
        EXPECT_EQ(dry.tables[i].read, real.tables[i].read);
        EXPECT_EQ(dry.tables[i].written, real.tables[i].written);
    }
    // Personel comes first, with its three rows read.
    EXPECT_EQ(dry.tables[0].read, 3);
    EXPECT_EQ(dry.issues.size(), real.issues.size());
}

// Values the schema refuses stop the import before anything is written; only texts may be cut,
// and only when the user asks for it.
TEST(LegacyImport, RefusedValuesAreListedAndStopTheImport)
{
    SKIP_WITHOUT_JET_WRITER();
    struct Case {
        const char* name;
        QJsonObject column;
        QJsonValue value;
        const char* target; // the column in our schema
        bool cuttable;
    };
    // Each case puts a value its schema column refuses into row 4: thirty letters into Adi, 300
    // into CocukSayi, 1999.5 into a whole-number column, 1e7 as a date. The old columns are wide
    // or loose enough for the writer to accept these, and only the text case can be cut.
    const Case cases[] = {
        {"text wider than its column", column(u"Adi"_s, u"text"_s, 40), u"Şükrüşükrüşükrüşükrüşükrüşükrü"_s, "Adi", true},
        {"number out of range", column(u"CocukSayi"_s, u"integer"_s), 300, "CocukSayi", false},
        {"not a whole number", column(u"BitirmeYil"_s, u"double"_s), 1999.5, "BitirmeYil", false},
        {"date that is no date", column(u"DogumTarih"_s, u"double"_s), 1e7, "DogumTarih", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QJsonObject layout{{u"tables"_s, QJsonArray{table(u"Personel"_s, {column(u"ID"_s, u"counter"_s), c.column},
                                                                {QJsonArray{1, u"x"_s}, QJsonArray{4, c.value}})}}};
        // The first row holds a harmless value of the column's type.
        QJsonObject fixed = layout;
        QJsonArray tables = fixed[u"tables"_s].toArray();
        QJsonObject t = tables[0].toObject();
        QJsonArray rows = t[u"rows"_s].toArray();
        // The first row gets "Ali" for a text column and 1 otherwise, so only row 4 is refused and
        // its key is ID=4.
        rows[0] = QJsonArray{1, c.column[u"type"_s].toString() == u"text"_s ? QJsonValue(u"Ali"_s) : QJsonValue(1)};
        t[u"rows"_s] = rows;
        tables[0] = t;
        fixed[u"tables"_s] = tables;
        const QString mdb = writeMdb(dir, u"old"_s, fixed);
        const QString target = dir.file(u"new.db"_s);

        // The dry run fails yet still counts row 1 as writable, so the report shows how far the
        // table would get.
        const ImportReport dry = runImport(mdb, target, true);
        EXPECT_FALSE(dry.ok());
        EXPECT_TRUE(hasIssue(dry, ImportIssue::Kind::Refused, u"Personel"_s, QString::fromUtf8(c.target), u"ID=4"_s));
        EXPECT_EQ(dry.tables.value(0).written, 1);

        // The same refusal in a real import stops it before a target file exists.
        const ImportReport r = runImport(mdb, target);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(hasIssue(r, ImportIssue::Kind::Refused, u"Personel"_s, QString::fromUtf8(c.target), u"ID=4"_s));
        EXPECT_FALSE(QFile::exists(target));

        // A real import with texts allowed to be cut; numbers and dates stay refused.
        const ImportReport cut = runImport(mdb, target, false, true);
        EXPECT_EQ(cut.ok(), c.cuttable) << cut.error.toStdString();
        if (c.cuttable) {
            EXPECT_TRUE(hasIssue(cut, ImportIssue::Kind::Cut, u"Personel"_s, QString::fromUtf8(c.target), u"ID=4"_s));
            tirsa::db::Database db(target);
            // Cut to 25 characters, the width of Adi in the schema, and reported as Cut instead of
            // Refused.
            EXPECT_EQ(db.scalar(u"SELECT Adi FROM Personel WHERE ID = 4"_s).toString(), c.value.toString().left(25));
        }
    }
}

TEST(LegacyImport, UnreadableFilesAreNamedAndNothingIsWritten)
{
    SKIP_WITHOUT_JET_WRITER();
    TempDir dir;
    const QString good = writeMdb(dir, u"good"_s, oldInstallation());
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    auto write = [&](const QString& name, const QByteArray& content) {
        QFile f(dir.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    // The header's creation time (masked like the rest of the header block) pushed far beyond any day.
    QByteArray noDay = bytes;
    // Each case is tried with a dry run and a real import; a file that fails either way must be
    // named in the error and leave no target.
    noDay[0x79] = char(noDay[0x79] ^ 0x3f);
    struct Case {
        const char* name;
        QString path;
        QString password;
    };
    // Covers bad content, short files, a wrong password, a missing path and a folder given as the
    // file.
    const Case cases[] = {
        {"not a Jet file", write(u"text.mdb"_s, "Personel;Adi\n1;Ali\n"), kPassword},
        {"truncated", write(u"cut.mdb"_s, bytes.left(bytes.size() / 2 + 100)), kPassword},
        {"cut after the header page", write(u"header.mdb"_s, bytes.left(4096)), kPassword},
        {"wrong password", good, u"yanlis"_s},
        {"creation time that is no day", write(u"noday.mdb"_s, noDay), kPassword},
        {"missing", dir.file(u"yok.mdb"_s), kPassword},
        {"a folder", dir.dir.path(), kPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = dir.file(u"new.db"_s);
        for (bool dry : {true, false}) {
            const ImportReport r = runImport(c.path, target, dry, false, c.password);
            EXPECT_FALSE(r.ok());
            // The error must name the file by its absolute path, whatever form the path was given
            // in.
            EXPECT_TRUE(r.error.contains(QFileInfo(c.path).absoluteFilePath())) << r.error.toStdString();
            EXPECT_FALSE(QFile::exists(target));
        }
    }
}

TEST(LegacyImport, FilledDatabaseIsRefusedAndLeftUnchanged)
{
    SKIP_WITHOUT_JET_WRITER();
    TempDir dir;
    const QString mdb = writeMdb(dir, u"old"_s, oldInstallation());
    const QString target = dir.file(u"new.db"_s);
    // The first import fills the target, so both runs that follow meet a database that already
    // holds data.
    ASSERT_TRUE(runImport(mdb, target).ok());
    const QByteArray before = fileHash(target);
    for (bool dry : {true, false}) {
        const ImportReport again = runImport(mdb, target, dry);
        EXPECT_FALSE(again.ok());
        EXPECT_TRUE(again.error.contains(target)) << again.error.toStdString();
    }
    // Neither the refused dry run nor the refused import changed a byte of the filled database.
    EXPECT_EQ(fileHash(target), before);
}

TEST(LegacyImport, FreshDatabaseTakesTheOldFilesLists)
{
    SKIP_WITHOUT_JET_WRITER();
    TempDir dir;
    const QString mdb = writeMdb(dir, u"old"_s, oldInstallation());
    const QString target = dir.file(u"new.db"_s);
    {
        tirsa::db::Database fresh(target); // the program's first start: seeded lists only
    }
    // A database holding only the lists seeded at first start does not count as holding data, so
    // the import may write into it.
    ASSERT_FALSE(tirsa::legacy::targetHoldsData(target));
    const ImportReport r = runImport(mdb, target);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    tirsa::db::Database db(target);
    // Afterwards Sehir and Users hold exactly the old file's two rows each, and the database
    // counts as holding data.
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM Sehir"_s).toInt(), 2);
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM Users"_s).toInt(), 2);
    EXPECT_TRUE(tirsa::legacy::targetHoldsData(target));
}

TEST(ImportCommand, ReportsPerTableAndExitsByOutcome)
{
    SKIP_WITHOUT_JET_WRITER();
    TempDir dir;
    const QString mdb = writeMdb(dir, u"old"_s, oldInstallation());
    const QString target = dir.file(u"new.db"_s);
    struct Case {
        QStringList args;
        int exit;
        const char* inOut;
        bool created;
    };
    // Runs in order against one target: help and a missing source exit 0 and 2 without creating
    // it, a wrong password exits 1, the dry run prints "Yazılacak", the real import (with
    // --database before the command) creates it, and a repeat exits 1 because the target is now
    // filled.
    const Case cases[] = {
        {{u"import"_s, u"--help"_s}, 0, "--dry-run", false},
        {{u"import"_s}, 2, "", false},
        {{u"import"_s, mdb, u"--database"_s, target, u"--password"_s, u"yanlis"_s}, 1, "", false},
        {{u"import"_s, mdb, u"--database"_s, target, u"--dry-run"_s, u"--password"_s, kPassword}, 0, "Yazılacak", false},
        {{u"--database"_s, target, u"import"_s, mdb, u"--password"_s, kPassword}, 0, "Aktarma tamamlandı", true},
        {{u"import"_s, mdb, u"--database"_s, target, u"--password"_s, kPassword}, 1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        EXPECT_EQ(tirsa::cli::runCommand(c.args, out, err), c.exit) << errText.toStdString();
        out.flush();
        EXPECT_TRUE(outText.contains(QString::fromUtf8(c.inOut))) << outText.toStdString();
        // Every failing run must say something on the error stream.
        if (c.exit != 0) EXPECT_FALSE(errText.isEmpty());
        EXPECT_EQ(QFile::exists(target), c.created);
    }
}

// An import into a server database gives the rows an import into a file gives; its dry run and a
// second import leave the server as they found it.
struct ImportIntoServer : tirsa::support::ServerDatabaseTest {};

TEST_F(ImportIntoServer, GivesTheRowsOfAFileImportAndRefusesAFilledServer)
{
    SKIP_WITHOUT_JET_WRITER();
    TempDir dir;
    const QString mdb = writeMdb(dir, u"Personel"_s, oldInstallation());
    const QString file = dir.file(u"new.db"_s);
    // A file import of the same layout serves as the expected result.
    ASSERT_TRUE(runImport(mdb, file).ok());

    const ImportReport dry = runImport(mdb, url, true);
    ASSERT_TRUE(dry.ok()) << dry.error.toStdString();
    // The server is still empty after the dry run: no table has been created.
    EXPECT_TRUE(tirsa::db::Database(url).tableNames().isEmpty());

    const ImportReport r = runImport(mdb, url);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.target, url);
    EXPECT_EQ(r.tables.size(), dry.tables.size());

    tirsa::db::Database want(file, tirsa::db::Database::Mode::ReadOnly);
    tirsa::db::Database got(url);
    EXPECT_EQ(got.tableNames().size(), want.tableNames().size());
    // The history holds one entry a table, as the file's does (their times differ).
    EXPECT_EQ(got.scalar(u"SELECT count(*) FROM Gecmis"_s).toInt(), want.scalar(u"SELECT count(*) FROM Gecmis"_s).toInt());
    for (const QString& table : want.tableNames()) {
        SCOPED_TRACE(table.toStdString());
        // Gecmis holds import times, which differ between the two imports; its count is compared
        // above.
        if (table == u"Gecmis") continue;
        // Passwords are salted afresh by each import; they are checked below. Rows by key.
        const QString columns = table == u"Users"_s ? u"ID, UserName"_s : u"*"_s;
        const QString sql = u"SELECT %1 FROM %2 ORDER BY 1"_s.arg(columns, table);
        const tirsa::db::ResultSet g = got.query(sql), w = want.query(sql);
        ASSERT_EQ(g.rows.size(), w.rows.size());
        // Columns by name: the upgrade adds them in its own order, not the old file's.
        for (int r = 0; r < w.rows.size(); ++r)
            for (int c = 0; c < w.columns.size(); ++c) {
                // The server's value is looked up by the file's column name, since the order of
                // columns may differ.
                const QVariant a = g.value(r, w.columns[c].name), b = w.rows[r][c];
                // Byte arrays compare by bytes; any other value by nullness and text, so an
                // integer and its text form from different drivers agree.
                const bool same = a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray
                                      ? a.toByteArray() == b.toByteArray()
                                      : (a.isNull() == b.isNull() && a.toString() == b.toString());
                EXPECT_TRUE(same) << w.columns[c].name.toStdString() << " row " << r << ": " << a.toString().left(80).toStdString()
                                  << " vs " << b.toString().left(80).toStdString();
            }
    }
    // The lookup uses 'şef' while the old file holds 'ŞEF'; the test expects it to find the row.
    const QString stored = got.scalar(u"SELECT Password FROM Users WHERE UserName = 'şef'"_s).toString();
    EXPECT_TRUE(tirsa::data::Passwords::verify(u"çiğdem"_s, stored)) << stored.toStdString();
    const qint64 persons = got.scalar(u"SELECT count(*) FROM Personel"_s).toLongLong();

    const ImportReport again = runImport(mdb, url);
    EXPECT_FALSE(again.ok());
    EXPECT_TRUE(again.error.contains(u"kayıtlar var"_s)) << again.error.toStdString();
    // The refused second import left the person count as it was.
    EXPECT_EQ(got.scalar(u"SELECT count(*) FROM Personel"_s).toLongLong(), persons);
}

// A copy cut short (at a page's end, so its size alone does not give it away) and another
// program's Access file: refused by the command and its dry run alike, with a Turkish message
// naming what is wrong, and nothing written.
TEST(ImportCommand, RefusesACutOrForeignFileAndWritesNothing)
{
    SKIP_WITHOUT_JET_WRITER();
    TempDir dir;
    QList<QJsonArray> persons;
    // 1,500 persons make the file many pages long, so cuts at 30, 60 and 90 percent remove whole
    // pages.
    for (int i = 1; i <= 1500; ++i) persons << QJsonArray{i, u"Personel %1 Şükrüoğlu"_s.arg(i)};
    const QJsonObject many{
        {u"password"_s, kPassword},
        {u"tables"_s, QJsonArray{table(u"Personel"_s, {column(u"ID"_s, u"counter"_s), column(u"AdSoyad"_s, u"text"_s, 50)}, persons),
                                 table(u"Sehir"_s, {column(u"ID"_s, u"counter"_s), column(u"Sehir"_s, u"text"_s, 50)},
                                       {QJsonArray{34, u"İstanbul"_s}})}}};
    QFile whole(writeMdb(dir, u"whole"_s, many));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const qsizetype pages = bytes.size() / 4096;
    // At least 20 pages of 4096 bytes, so the three cuts keep different numbers of pages.
    ASSERT_GE(pages, 20);
    auto cut = [&](int percent) {
        QFile f(dir.file(u"cut%1.mdb"_s.arg(percent)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Cuts on a page boundary: with 25 pages, 90 percent gives 25 * 90 / 100 = 22 pages,
        // 90,112 bytes.
        f.write(bytes.left(pages * percent / 100 * 4096));
        return f.fileName();
    };
    // A file with neither a password nor a Personel table; the message must list the tables it
    // does have.
    const QString trading = writeMdb(
        dir, u"ticaret"_s,
        {{u"tables"_s, QJsonArray{table(u"Customers"_s, {column(u"CustomerID"_s, u"text"_s, 5), column(u"CompanyName"_s, u"text"_s, 40)},
                                        {QJsonArray{u"ALFKI"_s, u"Alfreds Futterkiste"_s}}),
                                  table(u"Orders"_s, {column(u"OrderID"_s, u"counter"_s), column(u"CustomerID"_s, u"text"_s, 5)},
                                        {QJsonArray{10248, u"ALFKI"_s}})}}});
    struct Case {
        QString mdb;
        const char* says;
    };
    const Case cases[] = {
        {cut(90), "dosya eksik"},
        {cut(60), "dosya eksik"},
        {cut(30), "dosya eksik"},
        {trading, "Tirsa'nın eski bir veritabanı değil, Personel tablosu yok (tabloları: Customers, Orders)"},
    };
    const QString target = dir.file(u"Personel.db"_s);
    for (const Case& c : cases) {
        for (const bool dry : {true, false}) {
            SCOPED_TRACE((QFileInfo(c.mdb).fileName() + (dry ? u" dry"_s : QString())).toStdString());
            QStringList args{u"import"_s, c.mdb, u"--database"_s, target, u"--password"_s, kPassword};
            if (dry) args << u"--dry-run"_s;
            QString outText, errText;
            QTextStream out(&outText), err(&errText);
            // Exit code 1 both for the dry run and for the real import.
            EXPECT_EQ(tirsa::cli::runCommand(args, out, err), 1);
            err.flush();
            EXPECT_TRUE(errText.contains(QString::fromUtf8(c.says))) << errText.toStdString();
            EXPECT_TRUE(errText.contains(u"Aktarma yapılmadı"_s)) << errText.toStdString();
            EXPECT_FALSE(errText.contains(u"tamamlandı"_s));
            EXPECT_FALSE(QFile::exists(target));
            // No name starting with a dot, such as a scratch file, may be left in the folder.
            EXPECT_TRUE(QDir(dir.dir.path()).entryList({u".*"_s}, QDir::Files | QDir::Hidden).isEmpty());
        }
    }
}

// Scratch of killed imports, beside the target and in the temporary folder, goes with the next
// import; that of an import still running stays.
TEST(ImportCommand, RemovesWhatKilledImportsLeftBehind)
{
    SKIP_WITHOUT_JET_WRITER();
    TempDir dir, tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // The temporary folder is pointed at tmp so scratch folders can be planted and checked there;
    // restored at the end.
    qputenv("TMPDIR", QFile::encodeName(tmp.dir.path()));
    const QString mdb = writeMdb(dir, u"old"_s, oldInstallation());
    const QString target = dir.file(u"Personel.db"_s);
    // A shell opens the path on descriptor 9, takes a lock on it with flock and sleeps. Killing it
    // drops the lock, leaving the path as a killed import would; keeping it running holds the
    // lock, as a live import does.
    auto killedWhileHolding = [](const QString& path, bool folder, bool keepRunning) {
        if (folder) {
            QDir().mkpath(path);
            QFile(path + u"/Personel.db"_s).open(QIODevice::WriteOnly);
        } else {
            QFile(path).open(QIODevice::WriteOnly);
        }
        auto* p = new QProcess;
        // One process opening, locking and keeping the file, as a run does.
        p->start(u"sh"_s, {u"-c"_s, u"exec 9<\"$0\" && flock 9 && exec sleep 60"_s, path});
        EXPECT_TRUE(p->waitForStarted());
        // Gives the shell time to take its lock before it is killed or the import looks at the
        // path.
        QThread::msleep(300);
        if (!keepRunning) {
            p->kill();
            p->waitForFinished();
        }
        return std::unique_ptr<QProcess>(p);
    };
    // Scratch beside the target is named with a dot, the target's name and ".import-" plus a
    // suffix; in the temporary folder, "tirsa-aktarma-" plus a suffix.
    const QString killedFile = dir.file(u".Personel.db.import-Ab12Cd"_s), runningFile = dir.file(u".Personel.db.import-Ef34Gh"_s);
    const QString killedDir = tmp.file(u"tirsa-aktarma-Ij56Kl"_s), runningDir = tmp.file(u"tirsa-aktarma-Mn78Op"_s);
    auto a = killedWhileHolding(killedFile, false, false);
    // A journal with no lock of its own beside the killed scratch must go with it.
    QFile(killedFile + u"-journal"_s).open(QIODevice::WriteOnly);
    auto b = killedWhileHolding(runningFile, false, true);
    auto c = killedWhileHolding(killedDir, true, false);
    auto d = killedWhileHolding(runningDir, true, true);

    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // The dry run already clears the killed import's folder in the temporary folder and keeps the
    // locked one.
    EXPECT_EQ(tirsa::cli::runCommand({u"import"_s, mdb, u"--database"_s, target, u"--password"_s, kPassword, u"--dry-run"_s}, out, err), 0)
        << errText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(killedDir));
    EXPECT_TRUE(QFileInfo::exists(runningDir));
    // The real import clears the killed scratch beside the target and its journal, and keeps the
    // locked one.
    EXPECT_EQ(tirsa::cli::runCommand({u"import"_s, mdb, u"--database"_s, target, u"--password"_s, kPassword}, out, err), 0)
        << errText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(killedFile));
    EXPECT_FALSE(QFileInfo::exists(killedFile + u"-journal"_s));
    EXPECT_TRUE(QFileInfo::exists(runningFile));
    // The still-running holders sleep for a minute; they are ended here so the test does not leave
    // them behind.
    for (auto* p : {b.get(), d.get()}) {
        p->kill();
        p->waitForFinished();
    }
    qputenv("TMPDIR", oldTmp);
    // qputenv with a null value leaves TMPDIR set but empty, so a variable that was unset before
    // is removed again.
    if (oldTmp.isNull()) qunsetenv("TMPDIR");
}

// A disk that fills up half-way through the rows: the report counts nothing as written, says why
// in Turkish, and no file is left.
TEST(ImportCommand, AFullDiskMidwayReportsNoRowAsWritten)
{
    SKIP_WITHOUT_JET_WRITER();
    FullDisk disk("8m");
    // Skips the test when the small filled disk cannot be set up.
    SKIP_WITHOUT_FULL_DISK(disk);
    TempDir dir;
    QList<QJsonArray> persons;
    for (int i = 1; i <= 3000; ++i) persons << QJsonArray{i, u"Personel %1 Şükrüoğlu Çağlayangil"_s.arg(i)};
    const QString mdb = writeMdb(
        dir, u"many"_s,
        {{u"password"_s, kPassword},
         {u"tables"_s, QJsonArray{table(u"Personel"_s, {column(u"ID"_s, u"counter"_s), column(u"AdSoyad"_s, u"text"_s, 50)}, persons)}}});
    // Room for the database without its rows, not for the rows.
    const QString empty = writeMdb(
        dir, u"one"_s,
        {{u"password"_s, kPassword}, {u"tables"_s, QJsonArray{table(u"Personel"_s, {column(u"ID"_s, u"counter"_s)}, {QJsonArray{1}})}}});
    // Importing the one-row file shows how large a database is without rows.
    ASSERT_TRUE(runImport(empty, dir.file(u"bos.db"_s)).ok());
    // Leaves that size plus 40 KB free, enough to begin the import but not for its 3,000 rows.
    disk.fill(QFileInfo(dir.file(u"bos.db"_s)).size() + 40 * 1024);
    const QString target = disk.file(u"Personel.db"_s);
    const ImportReport r = runImport(mdb, target);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(u"Diskte yer kalmadı"_s)) << r.error.toStdString();
    // Rows counted before the disk filled are not reported as written, since the target was never
    // kept.
    for (const auto& t : r.tables) EXPECT_EQ(t.written, 0) << t.table.toStdString();
    const QString shown = tirsa::legacy::formatReport(r);
    EXPECT_FALSE(shown.contains(u"tamamlandı"_s));
    // Neither the target nor a scratch file is left on the full disk.
    EXPECT_TRUE(disk.files().isEmpty()) << disk.files().join(u' ').toStdString();
}

// An import killed while it writes leaves its scratch file beside the target; the next import
// removes it and completes.
TEST(ImportCommand, AKilledImportsScratchGoesWithTheNext)
{
    SKIP_WITHOUT_JET_WRITER();
    // The program is run as its own process so it can be killed mid-import.
    const QString program = qEnvironmentVariable("TIRSA_TEST_BINARY_DIR") + u"/tirsa"_s;
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "the program is not built beside the tests";
    TempDir dir;
    QList<QJsonArray> persons;
    // 20,000 rows keep the import writing long enough to be killed while its scratch file exists.
    for (int i = 1; i <= 20000; ++i) persons << QJsonArray{i, u"Personel %1 Şükrüoğlu Çağlayangil"_s.arg(i)};
    const QString mdb = writeMdb(
        dir, u"many"_s,
        {{u"password"_s, kPassword},
         {u"tables"_s, QJsonArray{table(u"Personel"_s, {column(u"ID"_s, u"counter"_s), column(u"AdSoyad"_s, u"text"_s, 50)}, persons)}}});
    const QString target = dir.file(u"Personel.db"_s);
    const QStringList args{u"import"_s, mdb, u"--database"_s, target, u"--password"_s, kPassword};
    const QStringList scratch{u".Personel.db.import-*"_s};

    QProcess killed;
    killed.start(program, args);
    ASSERT_TRUE(killed.waitForStarted());
    QDeadlineTimer deadline(30000);
    while (QDir(dir.dir.path()).entryList(scratch, QDir::Files | QDir::Hidden).isEmpty() && !deadline.hasExpired()) QThread::msleep(5);
    killed.kill();
    killed.waitForFinished();
    // CrashExit shows the kill ended the process, not a finished import.
    ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit) << "the import ended before it could be killed";
    ASSERT_FALSE(QDir(dir.dir.path()).entryList(scratch, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFile::exists(target));

    QProcess next;
    next.start(program, args);
    // Up to two minutes for the full import of 20,000 rows.
    ASSERT_TRUE(next.waitForFinished(120000));
    EXPECT_EQ(next.exitCode(), 0) << next.readAllStandardError().toStdString();
    // The next import removed the killed one's scratch file and left none of its own.
    EXPECT_TRUE(QDir(dir.dir.path()).entryList(scratch, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(tirsa::db::Database(target).scalar(u"SELECT count(*) FROM Personel"_s).toInt(), 20000);
}
