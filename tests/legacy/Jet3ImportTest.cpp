#include "JetFixture.h"

#include "data/Passwords.h"
#include "db/Database.h"
#include "db/JetDate.h"
#include "legacy/JetFile.h"
#include "legacy/LegacyImport.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>

using namespace Qt::StringLiterals;
using tirsa::legacy::importLegacyFile;
using tirsa::legacy::ImportOptions;
using tirsa::legacy::ImportReport;

namespace {

// A small photograph: more than fits in the row, so it sits on a long-value page.
QByteArray photo()
{
    QByteArray b = QByteArray::fromHex("ffd8ffe000104a46494600");
    QRandomGenerator gen(97);
    while (b.size() < 900) b.append(char(gen.bounded(256)));
    return b + QByteArray::fromHex("ffd9");
}

// Long enough for a long-value page of its own, short enough for one row there.
QString pageMemo()
{
    QString s;
    for (int i = 0; i < 40; ++i) s += u"%1. Çağrı Işıközlü, Ödemiş/İzmir; "_s.arg(i);
    return s;
}

// Chained over several hundred pages, and longer in UTF-8 than any fixed buffer of a megabyte.
QString chainedMemo()
{
    QString s;
    for (int i = 0; i < 30000; ++i) s += u"Şişli ığdır ĞÜŞİÖÇ %1\n"_s.arg(QString::number(i).rightJustified(5, u'0'));
    return s;
}

const QString kTurkish = u"ğüşıöçİĞÜŞÖÇ"_s;

// A text as wide as its column: three of them take the first row past the 256 bytes a one-byte
// offset reaches, so the row carries a jump table.
QString wide(const QString& seed) { return seed.repeated(50 / seed.size() + 1).left(50); }

// Short enough to stay in the row.
const QString kShortAddress = u"Kısa: Iğdır, Çankırı; Şişli/İstanbul, Ödemiş/İzmir, Ağrı Dağı"_s;

// An Access 97 installation's personnel: Turkish names and memos in the Windows code page, a birth
// date with its time, an amount to four places, a Yes/No, a photograph.
QJsonObject access97(const QJsonValue& password, int codePage)
{
    const QJsonArray personelCols{
        column(u"ID"_s, u"counter"_s),          column(u"Adi"_s, u"text"_s, 25),       column(u"AdSoyad"_s, u"text"_s, 50),
        column(u"DogumTarih"_s, u"datetime"_s), column(u"Maas"_s, u"currency"_s),      column(u"Evrak_Resim"_s, u"boolean"_s),
        column(u"Adres"_s, u"memo"_s),          column(u"Resim"_s, u"ole"_s),          column(u"CocukSayi"_s, u"byte"_s),
        column(u"BitirmeYil"_s, u"integer"_s),  column(u"Kilo"_s, u"double"_s),        column(u"FirmaID"_s, u"long"_s),
        column(u"Soyadi"_s, u"text"_s, 50),     column(u"MezunOkul"_s, u"text"_s, 50), column(u"MezunBolum"_s, u"text"_s, 50)};
    const auto b64 = [](const QByteArray& b) { return QString::fromLatin1(b.toBase64()); };
    const QList<QJsonArray> personelRows{
        QJsonArray{1, u"Şükrü"_s, kTurkish + u" Öztürk"_s, u"1975-06-01T08:30:15"_s, u"12345678.9876"_s, true, kShortAddress, b64(photo()),
                   255, -32768, 72.5, 1, wide(u"Öztürkoğlu "_s), wide(u"Iğdır Lisesi "_s), wide(u"Çağdaş Sanatlar "_s)},
        QJsonArray{2, u"İlkay"_s, u"İlkay Çınar"_s, u"1850-03-15T13:45:10"_s, u"-0.0001"_s, false, pageMemo(),
                   b64(QByteArray::fromHex("00ff10e2")), 0, 2004, QJsonValue(), 1},
        QJsonArray{5, u"Ğİ"_s, QJsonValue(), QJsonValue(), u"0"_s, true, chainedMemo(), QJsonValue(), QJsonValue(), QJsonValue(),
                   QJsonValue(), QJsonValue()},
    };
    const QJsonArray tables{
        table(u"Personel"_s, personelCols, personelRows),
        table(u"FIRMA"_s, {column(u"ID"_s, u"counter"_s), column(u"Firma"_s, u"text"_s, 50)}, {QJsonArray{1, u"TİRSA A.Ş."_s}}),
        table(u"Sehir"_s, {column(u"ID"_s, u"counter"_s), column(u"Sehir"_s, u"text"_s, 50)},
              {QJsonArray{34, u"İstanbul"_s}, QJsonArray{76, u"Iğdır"_s}}),
        table(u"Users"_s, {column(u"ID"_s, u"counter"_s), column(u"UserName"_s, u"text"_s, 50), column(u"Password"_s, u"text"_s, 50)},
              {QJsonArray{3, u"ŞEF"_s, u"çiğdem"_s}}),
    };
    return {{u"password"_s, password}, {u"codepage"_s, codePage}, {u"tables"_s, tables}};
}

ImportReport runImport(const QString& mdb, const QString& target, const QString& password, bool dryRun)
{
    ImportOptions o;
    o.source = mdb;
    o.target = target;
    o.password = password;
    o.dryRun = dryRun;
    return importLegacyFile(o);
}

} // namespace

// An Access 97 file comes across like an Access 2000 one: the dry run counts what the import then
// writes, and every value arrives exactly, the Turkish letters decoded from the Windows code page
// whether or not the file's header names it.
TEST(Jet3Import, DryRunThenImportKeepsEveryValue)
{
    struct Variant {
        const char* name;
        QString password; // also the file's database password, in its code page
        int codePage;     // as the header records it; 0: none recorded
    };
    const Variant variants[] = {
        {"Turkish code page, Turkish database password", u"Şifre-ığ9"_s, 1254},
        {"no code page recorded, no password", QString(), 0},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        TempDir dir;
        const QString mdb = writeMdb(dir, u"Personel97"_s,
                                     access97(v.password.isEmpty() ? QJsonValue() : QJsonValue(v.password), v.codePage), jet3Writer());
        const QString target = dir.file(u"new.db"_s);

        const ImportReport dry = runImport(mdb, target, v.password, true);
        ASSERT_TRUE(dry.ok()) << dry.error.toStdString();
        EXPECT_EQ(dry.jetVersion, 3);
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(QDir(dir.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // the old file and its description

        const ImportReport real = runImport(mdb, target, v.password, false);
        ASSERT_TRUE(real.ok()) << real.error.toStdString();
        EXPECT_EQ(real.integrity, u"ok"_s);
        ASSERT_EQ(dry.tables.size(), 4);
        ASSERT_EQ(real.tables.size(), dry.tables.size());
        for (int i = 0; i < dry.tables.size(); ++i) {
            SCOPED_TRACE(dry.tables[i].table.toStdString());
            EXPECT_EQ(dry.tables[i].read, real.tables[i].read);
            EXPECT_EQ(dry.tables[i].written, real.tables[i].written);
            EXPECT_EQ(real.tables[i].read, real.tables[i].written);
        }
        EXPECT_EQ(dry.tables[0].read, 3);
        EXPECT_TRUE(real.issues.isEmpty()) << tirsa::legacy::formatReport(real).toStdString();

        tirsa::db::Database db(target);
        using tirsa::db::JetDate::fromDateTime;
        struct Case {
            const char* sql;
            QVariant expected;
        };
        const Case cases[] = {
            {"SELECT group_concat(ID) FROM (SELECT ID FROM Personel ORDER BY ID)", u"1,2,5"_s},
            {"SELECT Adi FROM Personel WHERE ID = 1", u"Şükrü"_s},
            {"SELECT Adi FROM Personel WHERE ID = 2", u"İlkay"_s},
            {"SELECT Adi FROM Personel WHERE ID = 5", u"Ğİ"_s},
            {"SELECT AdSoyad FROM Personel WHERE ID = 1", kTurkish + u" Öztürk"_s},
            {"SELECT AdSoyad IS NULL FROM Personel WHERE ID = 5", 1},
            {"SELECT DogumTarih FROM Personel WHERE ID = 1", fromDateTime(QDateTime(QDate(1975, 6, 1), QTime(8, 30, 15)))},
            {"SELECT DogumTarih FROM Personel WHERE ID = 2", fromDateTime(QDateTime(QDate(1850, 3, 15), QTime(13, 45, 10)))},
            {"SELECT printf('%.4f', Maas) FROM Personel WHERE ID = 1", u"12345678.9876"_s},
            {"SELECT printf('%.4f', Maas) FROM Personel WHERE ID = 2", u"-0.0001"_s},
            {"SELECT printf('%.4f', Maas) FROM Personel WHERE ID = 5", u"0.0000"_s},
            {"SELECT group_concat(Evrak_Resim) FROM (SELECT Evrak_Resim FROM Personel ORDER BY ID)", u"1,0,1"_s},
            {"SELECT Adres FROM Personel WHERE ID = 1", kShortAddress},
            {"SELECT Soyadi FROM Personel WHERE ID = 1", wide(u"Öztürkoğlu "_s)},
            {"SELECT MezunOkul FROM Personel WHERE ID = 1", wide(u"Iğdır Lisesi "_s)},
            {"SELECT MezunBolum FROM Personel WHERE ID = 1", wide(u"Çağdaş Sanatlar "_s)},
            {"SELECT Soyadi IS NULL FROM Personel WHERE ID = 2", 1},
            {"SELECT Adres FROM Personel WHERE ID = 2", pageMemo()},
            {"SELECT Adres FROM Personel WHERE ID = 5", chainedMemo()},
            {"SELECT Resim IS NULL FROM Personel WHERE ID = 5", 1},
            {"SELECT CocukSayi FROM Personel WHERE ID = 1", 255},
            {"SELECT BitirmeYil FROM Personel WHERE ID = 1", -32768},
            {"SELECT BitirmeYil FROM Personel WHERE ID = 2", 2004},
            {"SELECT Kilo FROM Personel WHERE ID = 1", 72.5},
            {"SELECT Kilo IS NULL FROM Personel WHERE ID = 2", 1},
            {"SELECT FirmaID FROM Personel WHERE ID = 2", 1},
            {"SELECT Firma FROM Firma WHERE ID = 1", u"TİRSA A.Ş."_s},
            {"SELECT group_concat(Sehir, '|') FROM (SELECT Sehir FROM Sehir ORDER BY ID)", u"İstanbul|Iğdır"_s},
            {"SELECT UserName FROM Users WHERE ID = 3", u"ŞEF"_s},
        };
        for (const Case& c : cases) {
            const QVariant got = db.scalar(QString::fromUtf8(c.sql));
            if (c.expected.typeId() == QMetaType::Double) {
                EXPECT_DOUBLE_EQ(got.toDouble(), c.expected.toDouble()) << c.sql;
            } else {
                const QString want = c.expected.toString();
                EXPECT_EQ(got.toString().size(), want.size()) << c.sql;
                EXPECT_EQ(got.toString().left(80).toStdString(), want.left(80).toStdString()) << c.sql;
                EXPECT_TRUE(got.toString() == want) << c.sql;
            }
        }
        EXPECT_EQ(db.scalar(u"SELECT Resim FROM Personel WHERE ID = 1"_s).toByteArray(), photo());
        EXPECT_EQ(db.scalar(u"SELECT Resim FROM Personel WHERE ID = 2"_s).toByteArray(), QByteArray::fromHex("00ff10e2"));
        const QString stored = db.scalar(u"SELECT Password FROM Users WHERE ID = 3"_s).toString();
        EXPECT_TRUE(tirsa::data::Passwords::verify(u"çiğdem"_s, stored));
    }
}

// The written file is a faithful Access 97 file on its own: mdbtools' export, which takes the code
// page from the file's header, reads the same rows and letters.
TEST(Jet3Import, MdbtoolsExportReadsTheWrittenFile)
{
    const QString exporter = QStandardPaths::findExecutable(u"mdb-export"_s);
    if (exporter.isEmpty()) GTEST_SKIP() << "mdbtools' mdb-export is not installed";
    TempDir dir;
    const QString mdb = writeMdb(dir, u"Personel97"_s, access97(QJsonValue(), 1254), jet3Writer());
    QProcess p;
    p.start(exporter, {u"-b"_s, u"hex"_s, u"-Q"_s, u"-d"_s, u"|"_s, mdb, u"Personel"_s});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString expected[] = {
        u"ID|Adi|AdSoyad|DogumTarih|Maas|Evrak_Resim|Adres|Resim|"_s,
        u"\n1|Şükrü|%1 Öztürk|"_s.arg(kTurkish),
        u"|12345678.9876|1|%1|%2|255|-32768|72.5|1|%3|"_s.arg(kShortAddress, QString::fromLatin1(photo().toHex().toUpper()),
                                                              wide(u"Öztürkoğlu "_s)),
        u"\n2|İlkay|İlkay Çınar|"_s,
        pageMemo(),
        u"\n5|Ğİ||"_s,
        chainedMemo().left(4000), // the export cuts a memo at its 16 KB buffer, the import does not
    };
    for (const QString& part : expected) EXPECT_TRUE(out.contains(part)) << part.left(120).toStdString();
}
