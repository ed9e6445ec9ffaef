#include "cli/Commands.h"
#include "data/Backup.h"
#include "data/DatabaseFile.h"
#include "db/Database.h"
#include "report/Registry.h"
#include "support/ForeignFiles.h"
#include "support/ServerDatabase.h"
#include "support/TempDir.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

using tirsa::cli::parseParamValue;
using tirsa::cli::runCommand;
namespace report = tirsa::report;

namespace {

struct CommandResult {
    int rc;
    QString out, err;
};

// A command line with the exit code, and a piece of what it writes to each stream.
struct CommandCase {
    QStringList args;
    int rc;
    const char* out;
    const char* err;
};

CommandResult run(const QStringList& args)
{
    CommandResult r;
    QTextStream out(&r.out), err(&r.err);
    r.rc = runCommand(args, out, err);
    out.flush();
    err.flush();
    return r;
}

} // namespace

TEST(CommandLine, ParamValuesAreNumbersDatesOrText)
{
    EXPECT_EQ(parseParamValue("42").typeId(), QMetaType::LongLong);
    EXPECT_EQ(parseParamValue("-7").toInt(), -7);
    EXPECT_EQ(parseParamValue("01.03.2009").toDate(), QDate(2009, 3, 1));
    EXPECT_EQ(parseParamValue("1.3.2009").toDate(), QDate(2009, 3, 1));
    // Shaped like a date but no day of the calendar: a mistake, said so.
    for (const char* wrong : {"31.02.2009", "00.00.0000", "29.02.2023", "1.13.2020"}) {
        QString error;
        EXPECT_FALSE(parseParamValue(QString::fromLatin1(wrong), &error).isValid()) << wrong;
        EXPECT_TRUE(error.contains(u"geçerli bir tarih değil"_s)) << wrong << error.toStdString();
    }
    EXPECT_EQ(parseParamValue("12a").typeId(), QMetaType::QString);
    EXPECT_EQ(parseParamValue("ayşe").toString(), QString::fromUtf8("ayşe"));
}

TEST(CommandLine, UpgradeSaysWhichStepsRanThenNothing)
{
    TempDir tmp;
    const QString db = tmp.file("Personel.db");
    const CommandResult first = run({"upgrade", "--database", db});
    ASSERT_EQ(first.rc, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("Adım 3")) << first.out.toStdString();
    const CommandResult second = run({"upgrade", "--database", db});
    ASSERT_EQ(second.rc, 0) << second.err.toStdString();
    EXPECT_FALSE(second.out.contains("Adım 3")) << second.out.toStdString();
}

TEST(CommandLine, SqlPrintsAHeaderAndTabSeparatedRowsWithTurkishDates)
{
    TempDir tmp;
    const QString db = tmp.file("Personel.db");
    ASSERT_EQ(run({"demo", "--database", db, "--persons", "5", "--vehicles", "2"}).rc, 0);
    const CommandResult r = run({"sql", "Select ID, Sehir from Sehir where ID=:ID", "--param", "id=34", "--database", db});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString::fromUtf8("ID\tSehir\n34\tİstanbul\n"));

    const CommandResult d =
        run({"sql", "Select BasTarih from PerIzin where BasTarih >= :T1 order by BasTarih", "--param", "T1=01.01.1900", "--database", db});
    ASSERT_EQ(d.rc, 0) << d.err.toStdString();
    const QStringList lines = d.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(QDate::fromString(lines[1], "dd.MM.yyyy").isValid()) << lines[1].toStdString();

    const CommandResult w = run({"sql", "Delete From Personel", "--database", db});
    EXPECT_NE(w.rc, 0);
    const CommandResult count = run({"sql", "Select count(*) as N from Personel", "--database", db});
    EXPECT_EQ(count.out, u"N\n5\n"_s);
}

// The same demo data on the server and in a file: `sql` prints every row on both, the same way.
struct SqlOnServer : tirsa::support::ServerDatabaseTest {};

TEST_F(SqlOnServer, PrintsEveryRowAsTheFileDoes)
{
    TempDir tmp;
    const QString file = tmp.file("Personel.db");
    for (const QString& db : {file, url})
        ASSERT_EQ(run({"demo", "--database", db, "--persons", "20", "--vehicles", "2"}).rc, 0) << db.toStdString();
    const QStringList queries = {
        "SELECT ID FROM Personel WHERE ID < 5 ORDER BY ID",
        "SELECT ID, AdSoyad, GirisTarih FROM Personel ORDER BY ID",
        "SELECT Personel.AdSoyad, Sehir.Sehir FROM Personel LEFT JOIN Sehir ON Sehir.ID = Personel.DogumYeri ORDER BY Personel.ID",
        "SELECT ID FROM Personel WHERE ID < 0",
    };
    for (const QString& sql : queries) {
        SCOPED_TRACE(sql.toStdString());
        const CommandResult onFile = run({"sql", sql, "--database", file});
        const CommandResult onServer = run({"sql", sql, "--database", url});
        ASSERT_EQ(onFile.rc, 0) << onFile.err.toStdString();
        ASSERT_EQ(onServer.rc, 0) << onServer.err.toStdString();
        EXPECT_EQ(onServer.out.split(u'\n'), onFile.out.split(u'\n'));
    }
    EXPECT_EQ(run({"sql", "SELECT ID FROM Personel WHERE ID < 5 ORDER BY ID", "--database", url}).out, u"ID\n1\n2\n3\n4\n"_s);
}

TEST(CommandLine, BadInputEndsWithAMessageAndANonZeroCode)
{
    TempDir tmp;
    EXPECT_EQ(run({"frobnicate"}).rc, 2);
    EXPECT_EQ(run({"sql", "--param", "x"}).rc, 2);
    const CommandResult missing = run({"sql", "Select 1", "--database", tmp.file("yok.db")});
    EXPECT_EQ(missing.rc, 1);
    EXPECT_TRUE(missing.err.contains("yok.db"));
}

TEST(CommandLine, PrintWritesAPdfOfARegisteredPrintout)
{
    TempDir tmp;
    const QString db = tmp.file("Personel.db");
    ASSERT_EQ(run({"demo", "--database", db, "--persons", "3", "--vehicles", "4"}).rc, 0);
    const CommandResult list = run({"print", "--list"});
    ASSERT_EQ(list.rc, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains(QString::fromUtf8("Araç Listesi")));

    const QString pdf = tmp.file("arac.pdf");
    const CommandResult r = run({"print", "AracListesi", "--database", db, "--pdf", pdf});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));

    EXPECT_NE(run({"print", "YokBoyleBirCikti", "--database", db, "--pdf", pdf}).rc, 0);
    // --database may also stand before the command.
    const CommandResult before = run({"--database", db, "print", "AracListesi", "--pdf", tmp.file("iki.pdf")});
    EXPECT_EQ(before.rc, 0) << before.err.toStdString();
}

TEST(CommandOptions, HelpAnswersAndMistakesAreNamed)
{
    TempDir tmp;
    const QString db = tmp.file("Personel.db");
    const CommandCase cases[] = {
        {{"print", "--help"}, 0, "tirsa print RAPOR [--id N]", ""},
        {{"print", "-h"}, 0, "tirsa print --list", ""},
        {{"export", "--help"}, 0, "Kullanım: tirsa export LİSTE", ""},
        {{"print", "AracListesi", "--pdf"}, 2, "", "--pdf için bir dosya adı gerekli"},
        {{"export", "navigator", "--out", "x.txt", "--format"}, 2, "", "--format için bir değer gerekli"},
        {{"print", "AracListesi", "--frob", "--pdf", "x.pdf"}, 2, "", "Bilinmeyen seçenek: --frob"},
        {{"export", "navigator", "--frob=1"}, 2, "", "Bilinmeyen seçenek: --frob"},
        {{"print", "AracListesi", "Ek4", "--pdf", "x.pdf"}, 2, "", "Tek bir rapor adı verilmeli"},
        {{"export", "navigator", "nav2", "--format", "txt", "--out", "x.txt"}, 2, "", "Fazla bağımsız değişken: nav2"},
        {{"print", "AracListesi", "--param", "A=1", "--param", "B", "--pdf", "x.pdf"}, 2, "", "--param AD=DEĞER biçiminde olmalı"},
        // An option where a value belongs is not taken as the value.
        {{"print", "AracListesi", "--pdf", "--id", "3"}, 2, "", "--pdf için bir dosya adı gerekli"},
        {{"print", "AracListesi", "--pdf", "-x.pdf"}, 2, "", "--pdf için bir dosya adı gerekli"},
        {{"export", "navigator", "--out", "--format", "txt"}, 2, "", "--out için bir dosya adı gerekli"},
        {{"export", "navigator", "--format", "--out", "x.txt"}, 2, "", "--format için bir değer gerekli"},
    };
    for (const CommandCase& c : cases) {
        const CommandResult r = run(c.args + QStringList{u"--database"_s, db});
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(r.rc, c.rc) << what;
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.out))) << what << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << what << r.err.toStdString();
    }
    // Nothing was written under an option's name or anywhere else.
    EXPECT_TRUE(QDir(tmp.dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QDir::current().entryList({u"-*"_s}, QDir::Files).isEmpty());
}

TEST(CommandOptions, EveryRepeatedParamReachesThePrintout)
{
    TempDir tmp;
    const QString db = tmp.file("Personel.db");
    ASSERT_EQ(run({"upgrade", "--database", db}).rc, 0);
    report::PrintoutDef d;
    d.kind = u"IkiDeger"_s;
    d.title = u"İki Değer"_s;
    d.module = u"Report6"_s;
    d.sql = u"Select :A as A, :B as B"_s;
    d.params = {u"A"_s, u"B"_s};
    d.makeTemplate = [] {
        report::Template t;
        t.name = u"İki Değer"_s;
        report::Band b{report::BandKind::MasterData, 5};
        b.items.push_back(report::textItem(0, 0, 50, 5, u"[A] [B]"_s));
        t.bands = {b};
        return t;
    };
    report::Registry::instance().add(d);

    const CommandResult one = run({"print", "IkiDeger", "--param", "A=1", "--pdf", tmp.file("bir.pdf"), "--database", db});
    EXPECT_EQ(one.rc, 1);
    EXPECT_TRUE(one.err.contains(u"\"B\" değeri verilmedi"_s)) << one.err.toStdString();
    const CommandResult both =
        run({"print", "IkiDeger", "--param", "A=1", "--param", "B=iki", "--pdf", tmp.file("iki.pdf"), "--database", db});
    EXPECT_EQ(both.rc, 0) << both.err.toStdString();
    EXPECT_TRUE(QFile::exists(tmp.file("iki.pdf")));
}

// The backup of a database that another program is writing to at that moment: the copy holds
// what was committed, passes the sqlite3 shell's integrity check and opens as the program's file.
TEST(BackupCommand, CopiesWhatIsCommittedWhileAnotherConnectionWrites)
{
    TempDir tmp;
    const QString db = tmp.file("Personel.db");
    const QString folder = tmp.file("Yedek");
    ASSERT_EQ(run({"demo", "--database", db, "--persons", "4", "--vehicles", "1"}).rc, 0);

    tirsa::db::Database writer(db);
    tirsa::db::Database::Transaction pending(writer);
    writer.exec(u"Insert Into Personel (PersonelKod, AdSoyad) Values ('X1', 'Kaydedilmemiş Kişi')"_s);

    const CommandResult r = run({"backup", "--database", db, "--to", folder});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    const QString path = folder + u'/' + tirsa::data::backupFileName(QDate::currentDate());
    EXPECT_EQ(r.out, path + u'\n');

    const QString shell = QStandardPaths::findExecutable(u"sqlite3"_s);
    const QString extension = qEnvironmentVariable("TIRSA_TEST_BINARY_DIR") + u"/src/db/libtirsa_sqlite"_s;
#if defined(__SANITIZE_ADDRESS__)
    const bool shellLoadsOurs = false; // a sanitized extension cannot load into the plain shell
#else
    const bool shellLoadsOurs = true;
#endif
    if (shellLoadsOurs && !shell.isEmpty() && QFile::exists(extension + u".so"_s)) {
        QProcess p;
        p.start(shell, {path, u".load "_s + extension, u"PRAGMA integrity_check"_s});
        ASSERT_TRUE(p.waitForFinished());
        EXPECT_EQ(p.readAllStandardOutput().trimmed(), "ok") << p.readAllStandardError().toStdString();
    }
    const CommandResult count = run({"sql", "Select count(*) as N from Personel", "--database", path});
    EXPECT_EQ(count.out, u"N\n4\n"_s) << count.err.toStdString();
}

// What killed backups left in the backup folder (the copy with its -wal and -shm) goes with the
// next backup; the copy of a backup still running stays.
TEST(BackupCommand, RemovesWhatKilledBackupsLeftBehind)
{
    TempDir tmp;
    const QString db = tmp.file("Personel.db");
    const QString folder = tmp.file("Yedek");
    ASSERT_EQ(run({"demo", "--database", db, "--persons", "2", "--vehicles", "1"}).rc, 0);
    QDir().mkpath(folder);
    auto holding = [&](const QString& name) {
        const QString path = folder + u'/' + name;
        for (const QString& end : {u""_s, u"-wal"_s, u"-shm"_s}) QFile(path + end).open(QIODevice::WriteOnly);
        auto p = std::make_unique<QProcess>();
        p->start(u"sh"_s, {u"-c"_s, u"exec 9<>\"$0\" && exec sleep 60"_s, path});
        EXPECT_TRUE(p->waitForStarted());
        QThread::msleep(300);
        return p;
    };
    const QString killed = u".20260101-Personel.db.Ab12Cd"_s,
                  running = u".%1.Ef34Gh"_s.arg(tirsa::data::backupFileName(QDate::currentDate()));
    auto k = holding(killed);
    k->kill();
    k->waitForFinished();
    auto r = holding(running);

    ASSERT_EQ(run({"backup", "--database", db, "--to", folder}).rc, 0);
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{running, running + u"-shm"_s, running + u"-wal"_s, tirsa::data::backupFileName(QDate::currentDate())}));
    r->kill();
    r->waitForFinished();
}

TEST(BackupCommand, FailuresAndMistakesEndWithTheirCodeAndWriteNothing)
{
    TempDir tmp;
    const QString db = tmp.file("Personel.db");
    ASSERT_EQ(run({"upgrade", "--database", db}).rc, 0);
    QFile blocker(tmp.file("dosya"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString underAFile = tmp.file("dosya/Yedek");
    struct Case {
        QStringList args;
        int rc;
        QString err;
    };
    const Case cases[] = {
        {{"backup", "--database", tmp.file("yok.db"), "--to", tmp.file("Yedek")}, 1, tmp.file("yok.db")},
        {{"backup", "--database", db, "--to", underAFile}, 1, underAFile},
        {{"backup", "--database", db, "--to"}, 2, u"--to için bir klasör adı gerekli"_s},
        {{"backup", "--database", db, "--to", "--frob"}, 2, u"--to için bir klasör adı gerekli"_s},
        {{"backup", "--database", db, "--frob"}, 2, u"Bilinmeyen seçenek: --frob"_s},
        {{"backup", "fazla", "--database", db}, 2, u"Fazla bağımsız değişken: fazla"_s},
    };
    for (const Case& c : cases) {
        const CommandResult r = run(c.args);
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(r.rc, c.rc) << what;
        EXPECT_TRUE(r.err.contains(c.err)) << what << " " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << what;
    }
    EXPECT_FALSE(QFileInfo::exists(tmp.file("Yedek")));
    const CommandResult help = run({"backup", "--help"});
    EXPECT_EQ(help.rc, 0);
    EXPECT_TRUE(help.out.contains(u"tirsa backup [--database DOSYA] [--to KLASÖR]"_s));
}

namespace {

// The names in a folder, to see that a command left it as it was.
QStringList folder(const TempDir& tmp) { return QDir(tmp.dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name); }

} // namespace

TEST(CommandLine, SqlSaysNoToWhatItCannotDoAndLeavesTheFolderAsItWas)
{
    TempDir tmp;
    const QString db = tmp.file("Personel.db");
    ASSERT_EQ(run({"demo", "--database", db, "--persons", "2", "--vehicles", "1"}).rc, 0);
    QFile::copy(db, tmp.file("salt.db"));
    QFile(tmp.file("salt.db")).setPermissions(QFileDevice::ReadOwner);
    {
        QFile whole(db), cut(tmp.file("kesik.db"));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(3000));
    }
    const QStringList before = folder(tmp);
    ASSERT_EQ(before, (QStringList{"Personel.db", "kesik.db", "salt.db"}));
    const QString users = run({"sql", "Select count(*) From Users", "--database", db}).out;

    const CommandCase cases[] = {
        {{"sql", "select 1; delete from Users", "--database", db}, 1, "", "yalnızca bir SQL deyimi"},
        {{"sql", "select 1 as A; select 2", "--database", db}, 1, "", "yalnızca bir SQL deyimi"},
        {{"sql", "select 1 as A; -- bitti", "--database", db}, 0, "A\n1\n", ""},
        {{"sql", "select :a as A", "--param", "a=31.02.2024", "--database", db}, 2, "", "\"31.02.2024\" geçerli bir tarih değil"},
        {{"sql", "select :a as A", "--param", "a=00.00.0000", "--database", db}, 2, "", "\"00.00.0000\" geçerli bir tarih değil"},
        {{"sql", "select :a as A", "--param", "a=1", "--param", "A=2", "--database", db}, 2, "", "--param A birden fazla verildi"},
        {{"sql", "select :a as A", "--param", "a=1.6.2024", "--database", db}, 0, "A\n45444\n", ""},
        {{"sql", "select 1", "--database", tmp.file("kesik.db")}, 1, "", "bozuk"},
        {{"sql", "select count(*) as N from Users", "--database", tmp.file("salt.db")}, 0, "N\n", ""},
        {{"sql", "delete from Users", "--database", tmp.file("salt.db")}, 1, "", "Yalnızca veri okuyan"},
        {{"upgrade", "--database", "--database", tmp.file("y.db")}, 2, "", "--database için bir dosya adı gerekli"},
        {{"upgrade", "--database=--x.db"}, 2, "", "--database için bir dosya adı gerekli"},
        {{"demo", "--persons", "--vehicles", "2", "--database", db}, 2, "", "--persons için bir sayı gerekli"},
        {{"demo", "--persons", "beş", "--database", db}, 2, "", "--persons için geçersiz sayı"},
    };
    for (const CommandCase& c : cases) {
        const CommandResult r = run(c.args);
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(r.rc, c.rc) << what << r.err.toStdString();
        EXPECT_EQ(r.out.left(int(strlen(c.out))), QString::fromUtf8(c.out)) << what;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << what << r.err.toStdString();
        EXPECT_EQ(folder(tmp), before) << what;
    }
    EXPECT_EQ(run({"sql", "Select count(*) From Users", "--database", db}).out, users);
    EXPECT_TRUE(QDir::current().entryList({u"-*"_s}, QDir::Files).isEmpty());
}

TEST(CommandLine, SqlPrintsBlobsBySizeWithoutReadingThem)
{
    TempDir tmp;
    const QString db = tmp.file("Personel.db");
    ASSERT_EQ(run({"demo", "--database", db, "--persons", "1", "--vehicles", "1"}).rc, 0);
    {
        tirsa::db::Database writer(db);
        writer.exec(u"UPDATE Personel SET Resim=zeroblob(30000000), AdSoyad='Ali Kaya'"_s);
    }
    // A stored photograph of 30 MB: its size is printed, its bytes never read.
    sqlite3_memory_highwater(1);
    const CommandResult stored = run({"sql", "select Resim, AdSoyad from Personel", "--database", db});
    ASSERT_EQ(stored.rc, 0) << stored.err.toStdString();
    EXPECT_EQ(stored.out, u"Resim\tAdSoyad\n(30000000 bayt)\tAli Kaya\n"_s);
    EXPECT_LT(sqlite3_memory_highwater(0), 10'000'000) << "the blob was read";

    // A value only memory could hold is refused before it is built.
    sqlite3_memory_highwater(1);
    const CommandResult built = run({"sql", "select zeroblob(100000000)", "--database", db});
    EXPECT_EQ(built.rc, 1);
    EXPECT_TRUE(built.err.contains(u"16 MB"_s)) << built.err.toStdString();
    EXPECT_LT(sqlite3_memory_highwater(0), 10'000'000) << "the blob was built";
}

TEST(CommandLine, PrintOfAKeyThatFindsNothingIsAnError)
{
    TempDir tmp;
    const QString db = tmp.file("Personel.db");
    ASSERT_EQ(run({"demo", "--database", db, "--persons", "2", "--vehicles", "1"}).rc, 0);
    for (const char* kind : {"personel-sicil", "ek4"}) {
        const QString pdf = tmp.file("yok.pdf");
        const CommandResult r = run({"print", kind, "--id", "999999", "--pdf", pdf, "--database", db});
        EXPECT_EQ(r.rc, 1) << kind;
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(kind)) && r.err.contains(u"999999"_s)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << kind;
    }
    const qint64 person = run({"sql", "select min(ID) from Personel", "--database", db}).out.split(u'\n').value(1).toLongLong();
    const CommandResult found =
        run({"print", "personel-sicil", "--id", QString::number(person), "--pdf", tmp.file("var.pdf"), "--database", db});
    EXPECT_EQ(found.rc, 0) << found.err.toStdString();

    // A person or vehicle that exists but has no lines for the report prints it empty.
    const QString empty = tmp.file("bos.db");
    ASSERT_EQ(run({"upgrade", "--database", empty}).rc, 0);
    {
        tirsa::db::Database w(empty);
        w.exec(u"Insert Into Personel (PersonelKod, Adi, Soyadi, AdSoyad) Values ('001', 'Ayşe', 'Kaya', 'Ayşe Kaya')"_s);
        w.exec(u"Insert Into Araclar (FirmaID, PlakaNo) Values (1, '34 ABC 12')"_s);
    }
    const QString newPerson = run({"sql", "select min(ID) from Personel", "--database", empty}).out.split(u'\n').value(1);
    const QString newVehicle = run({"sql", "select min(ID) from Araclar", "--database", empty}).out.split(u'\n').value(1);
    for (const auto& [kind, id] : {std::pair{"personel-izin", newPerson}, std::pair{"arac-hareket", newVehicle}}) {
        const CommandResult r = run({"print", kind, "--id", id, "--pdf", tmp.file("bos.pdf"), "--database", empty});
        EXPECT_EQ(r.rc, 0) << kind << " " << r.err.toStdString();
        const CommandResult missing = run({"print", kind, "--id", "999999", "--pdf", tmp.file("yok.pdf"), "--database", empty});
        EXPECT_EQ(missing.rc, 1) << kind;
    }
}

TEST(CommandLine, EveryCommandAnswersHelp)
{
    TempDir tmp;
    for (const char* command : {"", "sql", "upgrade", "demo", "print", "export"}) {
        QStringList args{u"--help"_s};
        if (*command) args.prepend(QString::fromLatin1(command));
        const CommandResult r = run(args + QStringList{u"--database"_s, tmp.file("Personel.db")});
        EXPECT_EQ(r.rc, 0) << command << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(u"Kullanım"_s)) << command << r.out.toStdString();
        EXPECT_TRUE(r.out.endsWith(u'\n')) << command;
        EXPECT_TRUE(r.err.isEmpty()) << command << r.err.toStdString();
    }
    EXPECT_TRUE(folder(tmp).isEmpty()) << "--help creates no database";
}

namespace {

QStringList folderWithSidecars(const TempDir& tmp)
{
    return QDir(tmp.dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Another program's files stay byte for byte whatever command is given them, and each command
// says why it stops.
TEST(CommandLine, AnotherProgramsFileIsLeftByteForByteByEveryCommand)
{
    TempDir tmp;
    const QString places = tmp.file("places.sqlite"), staff = tmp.file("personel.sqlite");
    tirsa::support::browserHistory(places);
    tirsa::support::otherStaffFile(staff);
    const QStringList before = folderWithSidecars(tmp);
    for (const QString& file : {places, staff}) {
        const QByteArray bytes = tirsa::support::fileBytes(file);
        const QList<QStringList> commands = {
            {"upgrade", "--database", file},
            {"sql", "select count(*) from Personel", "--database", file},
            {"backup", "--database", file, "--to", tmp.file("Yedek")},
            {"copy", "--from", file, "--to", "postgresql://localhost/tirsa_yok"},
            {"demo", "--persons", "2", "--database", file},
            {"due", "--database", file},
            {"export", "navigator", "--format", "txt", "--out", tmp.file("liste.txt"), "--database", file},
            {"print", "AracListesi", "--pdf", tmp.file("liste.pdf"), "--database", file},
            {"chart", "0", "--png", tmp.file("grafik.png"), "--database", file},
        };
        for (const QStringList& args : commands) {
            const CommandResult r = run(args);
            const std::string what = args.join(u' ').toStdString();
            EXPECT_EQ(r.rc, 1) << what << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(u"bir Tirsa veritabanı değil"_s)) << what << r.err.toStdString();
            EXPECT_EQ(tirsa::support::fileBytes(file), bytes) << what;
            EXPECT_EQ(folderWithSidecars(tmp), before) << what;
        }
    }
}

// A file with garbled pages, in its schema or in its rows: the upgrade refuses it at open, saying
// how to get back; the backup says so in one line and leaves the day's earlier backup as it was.
TEST(CommandLine, AGarbledFileIsRefusedByUpgradeAndBackup)
{
    const std::function<void(const QString&)> garbles[] = {
        [](const QString& path) { tirsa::support::garblePages(path, 3, 20); },
        [](const QString& path) { tirsa::support::garbleLastPages(path, 20); },
    };
    for (const auto& garble : garbles) {
        TempDir tmp;
        const QString db = tmp.file("Personel.db"), backups = tmp.file("Yedek");
        ASSERT_EQ(run({"demo", "--database", db, "--persons", "80", "--vehicles", "2"}).rc, 0);
        const CommandResult first = run({"backup", "--database", db, "--to", backups});
        ASSERT_EQ(first.rc, 0) << first.err.toStdString();
        const QString earlier = first.out.trimmed();
        const QByteArray earlierBytes = tirsa::support::fileBytes(earlier);
        garble(db);
        const QByteArray damaged = tirsa::support::fileBytes(db);

        const CommandResult upgrade = run({"upgrade", "--database", db});
        EXPECT_EQ(upgrade.rc, 1);
        EXPECT_TRUE(upgrade.err.startsWith(db + u" veritabanı dosyası bozuk"_s)) << upgrade.err.toStdString();
        EXPECT_TRUE(upgrade.err.contains(u"Kurtarmak için"_s)) << upgrade.err.toStdString();
        EXPECT_FALSE(upgrade.out.contains(u"güncel"_s)) << upgrade.out.toStdString();

        const CommandResult backup = run({"backup", "--database", db, "--to", backups});
        EXPECT_EQ(backup.rc, 1);
        EXPECT_TRUE(backup.err.startsWith(u"Yedek alınamadı: "_s + db + u" veritabanı dosyası bozuk"_s)) << backup.err.toStdString();
        EXPECT_EQ(backup.err.count(u'\n'), 1) << backup.err.toStdString();
        EXPECT_EQ(tirsa::support::fileBytes(earlier), earlierBytes);
        EXPECT_EQ(tirsa::support::fileBytes(db), damaged);
        EXPECT_EQ(QDir(backups).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(earlier).fileName()});
    }
}

// An empty database of the program is backed up, but over the day's backup of persons only when
// told to.
TEST(BackupCommand, AnEmptyDatabaseReplacesABackupOfPersonsOnlyWithForce)
{
    TempDir tmp;
    const QString full = tmp.file("Dolu.db"), empty = tmp.file("Bos.db"), backups = tmp.file("Yedek");
    ASSERT_EQ(run({"demo", "--database", full, "--persons", "3", "--vehicles", "1"}).rc, 0);
    ASSERT_EQ(run({"upgrade", "--database", empty}).rc, 0);
    const CommandResult first = run({"backup", "--database", full, "--to", backups});
    ASSERT_EQ(first.rc, 0) << first.err.toStdString();
    const QString target = first.out.trimmed();
    const QByteArray bytes = tirsa::support::fileBytes(target);

    const CommandResult refused = run({"backup", "--database", empty, "--to", backups});
    EXPECT_EQ(refused.rc, 1);
    EXPECT_TRUE(refused.err.contains(u"hiç personel yok"_s)) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(u"--force"_s)) << refused.err.toStdString();
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_EQ(tirsa::support::fileBytes(target), bytes);

    const CommandResult forced = run({"backup", "--database", empty, "--to", backups, "--force"});
    EXPECT_EQ(forced.rc, 0) << forced.err.toStdString();
    EXPECT_EQ(forced.out.trimmed(), target);
    EXPECT_EQ(run({"sql", "Select count(*) as N from Personel", "--database", target}).out, u"N\n0\n"_s);
}

// Command lines that cannot mean what they say are refused with a message, by every command the
// same way, before any file is made or opened.
TEST(CommandLine, ContradictoryOrOutOfRangeCommandLinesAreRefused)
{
    TempDir tmp;
    const QString db = tmp.file("Personel.db");
    ASSERT_EQ(run({"demo", "--database", db, "--persons", "2", "--vehicles", "1"}).rc, 0);
    const QString fresh = tmp.file("yeni.db"), out = tmp.file("cikti");
    const QStringList before = folderWithSidecars(tmp);
    const CommandCase cases[] = {
        {{"demo", "--persons", "2000000000", "--database", fresh}, 2, "", "--persons en çok 100.000 olabilir"},
        {{"demo", "--vehicles", "99999999999", "--database", fresh}, 2, "", "--vehicles en çok 10.000 olabilir"},
        {{"demo", "--persons", "5", "--persons", "6", "--database", fresh}, 2, "", "--persons birden fazla verildi"},
        {{"demo", "--database", fresh, "--database", fresh}, 2, "", "--database birden fazla verildi"},
        {{"export", "pasaport-kontrol", "--format", "txt", "--out", out, "--param", "Bugun=31.02.2020", "--database", db},
         2,
         "",
         "\"31.02.2020\" geçerli bir tarih değil"},
        {{"export", "pasaport-kontrol", "--format", "txt", "--out", out, "--param", "Foo=1", "--database", db},
         2,
         "",
         "Bilinmeyen parametre: Foo (yalnızca Kriter ve Bugun alınır)"},
        {{"export", "navigator", "--format", "txt", "--out", out, "--param", "Kriter=1", "--database", db},
         2,
         "",
         "Bilinmeyen parametre: Kriter (bu komut parametre almaz)"},
        {{"export", "pasaport-kontrol", "--format", "txt", "--out", out, "--param", "Kriter=1", "--param", "kriter=2", "--database", db},
         2,
         "",
         "--param kriter birden fazla verildi"},
        {{"export", "navigator", "--format", "txt", "--format", "xml", "--out", out, "--database", db},
         2,
         "",
         "--format birden fazla verildi"},
        {{"chart", "0", "--param", "T1=01.04.2026", "--param", "T2=01.03.2026", "--png", out, "--database", db},
         2,
         "",
         "Başlangıç tarihi T1 (01.04.2026) bitiş tarihi T2'den (01.03.2026) sonra olamaz"},
        {{"chart", "0", "--param", "T1=2026-04-01", "--param", "T2=2026-03-01", "--png", out, "--database", db},
         2,
         "",
         "Başlangıç tarihi T1 (01.04.2026) bitiş tarihi T2'den (01.03.2026) sonra olamaz"},
        {{"print", "genel-rapor", "--param", "TUR=1", "--param", "T1=31.12.2025", "--param", "T2=01.01.2025", "--pdf", out, "--database",
          db},
         2,
         "",
         "Başlangıç tarihi T1 (31.12.2025) bitiş tarihi T2'den (01.01.2025) sonra olamaz"},
        {{"print", "personel-sicil", "--id", "1", "--param", "ID=2", "--pdf", out, "--database", db},
         2,
         "",
         "--id ile --param ID birlikte verilemez"},
        {{"print", "personel-sicil", "--id", "1", "--id", "2", "--pdf", out, "--database", db}, 2, "", "--id birden fazla verildi"},
        {{"sql", "select :T1 as A", "--param", "T1=02.01.2025", "--param", "t2=01.01.2025", "--database", db},
         2,
         "",
         "Başlangıç tarihi T1 (02.01.2025) bitiş tarihi T2'den (01.01.2025) sonra olamaz"},
        {{"due", "--days", "3", "--days", "4", "--database", db}, 2, "", "--days birden fazla verildi"},
        {{"backup", "--database", db, "--to", out, "--to", tmp.file("baska")}, 2, "", "--to birden fazla verildi"},
    };
    for (const CommandCase& c : cases) {
        const CommandResult r = run(c.args);
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(r.rc, c.rc) << what << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << what << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << what << r.err.toStdString();
        EXPECT_EQ(folderWithSidecars(tmp), before) << what;
    }
}

// An address with a password is refused by the import without the password in any message.
TEST(CommandLine, ImportNeverEchoesAPasswordOfTheAddress)
{
    TempDir tmp;
    for (const QString& address :
         {u"postgresql://postgres:gizli123@localhost/tirsa"_s, u"postgresql://localhost/tirsa?password=gizli123"_s}) {
        const CommandResult r = run({"import", tmp.file("Personel.mdb"), "--database", address});
        EXPECT_EQ(r.rc, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(u"parola yazılmaz"_s)) << r.err.toStdString();
        EXPECT_FALSE((r.out + r.err).contains(u"gizli123"_s)) << r.err.toStdString();
        EXPECT_TRUE((r.err).contains(u"localhost/tirsa"_s)) << r.err.toStdString();
    }
}
