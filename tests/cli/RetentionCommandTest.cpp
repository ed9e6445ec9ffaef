/*
 * Drives the command-line entry point `runCommand` in-process and checks two personal-data
 * commands end to end against a database seeded by the `demo` command. The first test back-dates
 * one person's leaving date. It then compares a dry run, a run without confirmation, the confirmed
 * erasure and the history table that follows. The second test exports one person's data as JSON
 * and PDF, then checks the history lines and the exit codes and messages for bad argument sets.
 * Each step starts a fresh command on the same database file, so the order of calls inside a test
 * is the scenario itself.
 */
#include "cli/Commands.h"
#include "db/Database.h"
#include "support/ForeignFiles.h"
#include "support/TempDir.h"

#include <QDate>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

using tirsa::cli::runCommand;

namespace {

// The exit code plus everything the command wrote to its two streams, kept as text so assertions
// can compare whole outputs.
struct Result {
    int rc;
    QString out, err;
};

// Binds a QTextStream to each result string and flushes both before returning. Without the flush,
// buffered text could still sit in a stream and `out` or `err` would be short or empty when the
// test reads them.
Result run(const QStringList& args)
{
    Result r;
    QTextStream out(&r.out), err(&r.err);
    r.rc = runCommand(args, out, err);
    out.flush();
    err.flush();
    return r;
}

} // namespace

// The dry run lists what the run erases; the run wants a confirmation (--yes without a terminal),
// erases in one go and writes the destruction record; afterwards nothing is left to erase.
TEST(RetentionCommand, DryRunListsWhatTheConfirmedRunErases)
{
    TempDir tmp;
    const QString db = tmp.file(u"Personel.db"_s), record = tmp.file(u"tutanak/Imha.pdf"_s);
    // Seeds five persons and one vehicle. ASSERT stops the test if seeding fails, since every
    // later step reads this file.
    ASSERT_EQ(run({u"demo"_s, u"--database"_s, db, u"--persons"_s, u"5"_s, u"--vehicles"_s, u"1"_s}).rc, 0);
    QString name;
    {
        // The Database lives in its own block so its connection closes before the commands open
        // the same file.
        tirsa::db::Database file(db);
        // A leaving date of 30 April 2001 on person 2 puts that person past the retention period;
        // the assertions below expect this person to be the only one due.
        file.exec(u"UPDATE Personel SET IstenAyrilisTarihi = :D WHERE ID = 2"_s, {{u"D"_s, QDate(2001, 4, 30)}});
        // The name is read now so later checks can find it in the dry-run listing and, after
        // erasure, prove it is gone from the history.
        name = file.scalar(u"SELECT AdSoyad FROM Personel WHERE ID = 2"_s).toString();
    }

    const Result dry = run({u"retention"_s, u"--database"_s, db, u"--dry-run"_s});
    ASSERT_EQ(dry.rc, 0) << dry.err.toStdString();
    // A listing line is ID, tab, name, tab, leaving date as dd.MM.yyyy, e.g.
    // "2\t<name>\t30.04.2001".
    EXPECT_TRUE(dry.out.contains(u"2\t"_s + name + u"\t30.04.2001"_s)) << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains(u"Toplam: 1 kişi"_s)) << dry.out.toStdString();

    // This case runs only when standard input is not a terminal; on a terminal the command could
    // wait for an answer.
    if (!::isatty(0)) {
        const Result unconfirmed = run({u"retention"_s, u"--database"_s, db, u"--record"_s, record});
        // Exit code 2, and no record file afterwards, shows the refusal happens before anything is
        // written.
        EXPECT_EQ(unconfirmed.rc, 2);
        EXPECT_TRUE(unconfirmed.err.contains(u"hiçbir şey silinmedi"_s)) << unconfirmed.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(record));
        const Result still = run({u"retention"_s, u"--database"_s, db, u"--dry-run"_s});
        // A second dry run with identical output proves the refused run changed no row.
        EXPECT_EQ(still.out, dry.out);
    }

    const Result erased = run({u"retention"_s, u"--database"_s, db, u"--yes"_s, u"--record"_s, record});
    ASSERT_EQ(erased.rc, 0) << erased.err.toStdString();
    // The confirmed run first prints the same listing as the dry run, then its summary, so
    // `startsWith` ties both runs to the same set of persons.
    EXPECT_TRUE(erased.out.startsWith(dry.out)) << erased.out.toStdString();
    EXPECT_TRUE(erased.out.contains(u"Silindi: 1 kişi"_s)) << erased.out.toStdString();
    // "%PDF" is the header every PDF file starts with.
    EXPECT_TRUE(tirsa::support::fileBytes(record).startsWith("%PDF"));
    const Result who = run({u"sql"_s, u"SELECT AdSoyad FROM Personel WHERE ID = 2"_s, u"--database"_s, db});
    // The row itself stays, with the name replaced by a text carrying the ID. The `sql` command
    // prints a header line and then one line per row.
    EXPECT_EQ(who.out, u"AdSoyad\nSilinmiş kişi #2\n"_s);
    const Result after = run({u"retention"_s, u"--database"_s, db, u"--dry-run"_s});
    // Once erased, the person is no longer listed, so a repeated run has nothing to erase.
    EXPECT_TRUE(after.out.contains(u"Saklama süresi dolan kişisel veri yok."_s)) << after.out.toStdString();

    // The history keeps the destruction and no value of the person, and is still sound.
    const Result destruction = run({u"sql"_s, u"SELECT Aciklama FROM Gecmis WHERE Islem = 'İmha'"_s, u"--database"_s, db});
    EXPECT_TRUE(destruction.out.contains(u"İmha Tutanağı: 1 kişi"_s)) << destruction.out.toStdString();
    // The history entry of the destruction names the record file's path.
    EXPECT_TRUE(destruction.out.contains(record)) << destruction.out.toStdString();
    // Counts history rows whose change text still contains the old name. Zero means the erasure
    // also cleared the person's values from earlier changes.
    const Result named = run({u"sql"_s, u"SELECT count(*) FROM Gecmis WHERE instr(Degisiklik, '%1') > 0"_s.arg(name), u"--database"_s, db});
    EXPECT_EQ(named.out, u"count(*)\n0\n"_s) << name.toStdString();
    // Verification still passing shows the rewritten history is accepted by the audit check.
    const Result verify = run({u"audit"_s, u"verify"_s, u"--database"_s, db});
    EXPECT_EQ(verify.rc, 0) << verify.err.toStdString();
    EXPECT_TRUE(verify.out.contains(u"Değişiklik geçmişi sağlam"_s)) << verify.out.toStdString();
}

// The person's data through the command: JSON and PDF, and the mistakes said.
TEST(PersonDataCommand, WritesJsonOrPdfOfOnePerson)
{
    TempDir tmp;
    const QString db = tmp.file(u"Personel.db"_s);
    ASSERT_EQ(run({u"demo"_s, u"--database"_s, db, u"--persons"_s, u"3"_s, u"--vehicles"_s, u"1"_s}).rc, 0);
    const QString json = tmp.file(u"kisi.json"_s), pdf = tmp.file(u"kisi.pdf"_s);
    // `--json` writes the file and prints only its path followed by a newline.
    const Result j = run({u"person-data"_s, u"--database"_s, db, u"--id"_s, u"2"_s, u"--json"_s, json});
    ASSERT_EQ(j.rc, 0) << j.err.toStdString();
    EXPECT_EQ(j.out, json + u'\n');
    // `section(u'\n', 1, 1)` takes the second output line, the first data row after the header.
    const QString name = run({u"sql"_s, u"SELECT AdSoyad FROM Personel WHERE ID = 2"_s, u"--database"_s, db}).out.section(u'\n', 1, 1);
    EXPECT_TRUE(QString::fromUtf8(tirsa::support::fileBytes(json)).contains(name));
    const Result p = run({u"person-data"_s, u"--database"_s, db, u"--id"_s, u"2"_s, u"--pdf"_s, pdf});
    ASSERT_EQ(p.rc, 0) << p.err.toStdString();
    EXPECT_TRUE(tirsa::support::fileBytes(pdf).startsWith("%PDF"));
    // Both exports are in the person's history, though the command reads read-only.
    const Result logged =
        run({u"sql"_s, u"SELECT Aciklama FROM Gecmis WHERE Islem = 'Dışa aktarma' AND PersonelID = 2 ORDER BY ID"_s, u"--database"_s, db});
    // Ordered by ID, the JSON export is logged before the PDF one; each description carries the
    // format and the path.
    EXPECT_EQ(logged.out, u"Aciklama\nKişisel veri dökümü, json: %1\nKişisel veri dökümü, pdf: %2\n"_s.arg(json, pdf));

    // Each case holds arguments, the expected exit code and a fragment of the error text. An
    // unknown ID gives 1, while a missing target, a non-numeric ID and two targets at once give 2
    // with the usage text.
    const struct {
        QStringList args;
        int rc;
        const char* err;
    } mistakes[] = {
        {{u"person-data"_s, u"--database"_s, db, u"--id"_s, u"99"_s, u"--json"_s, json}, 1, "99 numaralı personel kaydı yok"},
        {{u"person-data"_s, u"--database"_s, db, u"--id"_s, u"2"_s}, 2, "Kullanım: tirsa person-data"},
        {{u"person-data"_s, u"--database"_s, db, u"--id"_s, u"iki"_s, u"--pdf"_s, pdf}, 2, "Kullanım: tirsa person-data"},
        {{u"person-data"_s, u"--database"_s, db, u"--id"_s, u"2"_s, u"--pdf"_s, pdf, u"--json"_s, json}, 2, "Kullanım: tirsa person-data"},
    };
    for (const auto& m : mistakes) {
        const Result r = run(m.args);
        EXPECT_EQ(r.rc, m.rc) << m.args.join(u' ').toStdString();
        // The fragments are UTF-8 byte literals with Turkish letters, hence `fromUtf8`.
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(m.err))) << r.err.toStdString();
    }
}
