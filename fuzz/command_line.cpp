// The headless commands' command line: the words a clerk or a cron job types after `tirsa`.
// Input: one word per line. Each command runs against a small demo database in the scratch
// folder, which is also the working folder, so every file a command names stays there.

#include "FuzzSupport.h"

#include "cli/Commands.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Commands whose work does not grow with a number the input chooses: `demo --persons` and a
// user's own `sql` query may take as long as they are asked to, which would only be slow, and
// the desktop program waits for a person.
bool boundedCommand(const QString& word)
{
    static const QStringList words{u"print"_s, u"export"_s, u"due"_s, u"chart"_s, u"upgrade"_s, u"backup"_s, u"import"_s};
    return words.contains(word);
}

const QString kDatabase = u"Personel.db"_s;

// Runs a command with the scratch folder as the working folder, then goes back: libFuzzer reads
// its corpus by the names it was given, relative to where it started.
int runInScratch(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString start = QDir::currentPath();
    QDir::setCurrent(tirsa::fuzz::scratch().path());
    const int rc = tirsa::cli::runCommand(args, out, err);
    QDir::setCurrent(start);
    return rc;
}

void prepare()
{
    // Backups and settings go under the scratch folder, never the real home.
    const QByteArray home = tirsa::fuzz::scratch().path().toLocal8Bit();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("XDG_DATA_HOME", home + "/data");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "tirsa_fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // charts and printouts draw with fonts
    QString text;
    QTextStream out(&text), err(&text);
    const QStringList demo{u"demo"_s, u"--database"_s, kDatabase, u"--persons"_s, u"4"_s, u"--vehicles"_s, u"2"_s};
    if (runInScratch(demo, out, err) != 0) std::abort();
}

// What a command wrote beside the database goes before the next input.
void removeOutputs()
{
    QDir dir(tirsa::fuzz::scratch().path());
    const QStringList keep{kDatabase, kDatabase + u"-wal"_s, kDatabase + u"-shm"_s, u"config"_s, u"data"_s};
    for (const QFileInfo& f : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (keep.contains(f.fileName())) continue;
        if (f.isDir() && !f.isSymLink())
            QDir(f.filePath()).removeRecursively();
        else
            QFile::remove(f.filePath());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (prepare(), true);
    (void)ready;
    QStringList args = tirsa::fuzz::text(data, size).split(u'\n');
    if (args.size() > 24) return -1;
    for (const QString& a : args)
        // Names stay in the scratch folder, and the database's own journal files are not opened as databases.
        if (a.contains(u'/') || a.contains(u'\\') || a.startsWith(u'~') || a.contains(kDatabase + u'-')) return -1;
    args = QStringList{u"--database"_s, kDatabase} + args;
    if (!boundedCommand(tirsa::cli::commandWord(args))) return -1;

    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const int rc = runInScratch(args, out, err);
    out.flush();
    err.flush();
    removeOutputs();
    // Every ending is one of the documented exit codes, and a failure always says why.
    tirsa::fuzz::require(rc == 0 || rc == 1 || rc == 2);
    tirsa::fuzz::require(rc == 0 || !errText.trimmed().isEmpty());
    return 0;
}
