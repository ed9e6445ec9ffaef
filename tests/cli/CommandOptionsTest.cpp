/*
 * Tests the argument handling of the print and export commands. It calls cli::runCommand
 * in-process and captures what it writes to stdout and stderr. A table of argument lists checks
 * help output and usage errors, which exit 2. Afterwards the test confirms that no stray file was
 * created. A second test registers a printout with two parameters and shows that every repeated
 * --param reaches it.
 */
#include "cli/Commands.h"
#include "report/Registry.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

struct Outcome {
    int rc;
    QString out, err;
};

// Both streams write into the Outcome strings. The flushes are needed before returning, or
// buffered text could be missing from out and err.
Outcome run(const QStringList& args)
{
    Outcome r;
    QTextStream out(&r.out), err(&r.err);
    r.rc = cli::runCommand(args, out, err);
    out.flush();
    err.flush();
    return r;
}

} // namespace

TEST(CommandOptions, HelpAnswersAndMistakesAreNamed)
{
    TempDir tmp;
    const QString db = tmp.file("Personel.db");
    struct Case {
        QStringList args;
        int rc;
        const char* out;
        const char* err;
    };
    // Cases with an empty out or err string always match that side, so only the other stream is
    // really checked.
    const Case cases[] = {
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
    for (const Case& c : cases) {
        const Outcome r = run(c.args + QStringList{u"--database"_s, db});
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(r.rc, c.rc) << what;
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.out))) << what << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << what << r.err.toStdString();
    }
    // Nothing was written under an option's name or anywhere else.
    EXPECT_TRUE(QDir(tmp.dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    // This checks that no file named like an option, such as "-x.pdf", was written to the working
    // directory.
    EXPECT_TRUE(QDir::current().entryList({u"-*"_s}, QDir::Files).isEmpty());
}

TEST(CommandOptions, EveryRepeatedParamReachesThePrintout)
{
    TempDir tmp;
    const QString db = tmp.file("Personel.db");
    // The database must exist and be upgraded before a print can run against it.
    ASSERT_EQ(run({"upgrade", "--database", db}).rc, 0);
    report::PrintoutDef d;
    d.kind = u"IkiDeger"_s;
    d.title = u"İki Değer"_s;
    d.module = u"Report6"_s;
    // Both parameters are bound in the query, so the printout cannot run unless both are supplied.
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

    const Outcome one = run({"print", "IkiDeger", "--param", "A=1", "--pdf", tmp.file("bir.pdf"), "--database", db});
    // A missing parameter value is a run-time failure with exit 1, not a usage error with exit 2,
    // and the error names the missing parameter.
    EXPECT_EQ(one.rc, 1);
    EXPECT_TRUE(one.err.contains(u"\"B\" değeri verilmedi"_s)) << one.err.toStdString();
    const Outcome both = run({"print", "IkiDeger", "--param", "A=1", "--param", "B=iki", "--pdf", tmp.file("iki.pdf"), "--database", db});
    EXPECT_EQ(both.rc, 0) << both.err.toStdString();
    EXPECT_TRUE(QFile::exists(tmp.file("iki.pdf")));
}
