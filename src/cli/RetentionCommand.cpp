/*
 * Runs the retention command: it reads the options, opens the program database and plans which
 * persons' data is past its keeping period. It prints that plan, and stops there on --dry-run or
 * when nothing is due. Otherwise it needs two typed confirmations or --yes, erases, writes the
 * destruction record PDF and logs the erasure in the change history. Exit codes are 0 for success
 * or help, 2 for a usage mistake or a refused confirmation, and 1 for database and record
 * failures.
 */
#include "RetentionCommand.h"

#include "CommandOptions.h"

#include "data/AppSettings.h"
#include "data/DatabaseFile.h"
#include "data/Retention.h"
#include "db/Database.h"
#include "db/DbError.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <unistd.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace tirsa::cli {

namespace {

// Prints the keeping periods on one line, then either a "nothing due" message or a tab-separated
// table with one row per person (number, name, leaving date, then one count per category). The
// header and the rows both walk retentionCategories() in the same order, so the columns line up.
void printPlan(const data::RetentionPlan& plan, QTextStream& out)
{
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    out << "Saklama süreleri (işten ayrılıştan sonra):";
    for (const data::RetentionCategory& c : data::retentionCategories()) out << " " << c.name << " " << plan.years.value(c.key) << " yıl;";
    out << "\n";
    if (plan.persons.isEmpty()) {
        out << "Saklama süresi dolan kişisel veri yok.\n";
        return;
    }
    out << "Kayıt No\tAdı Soyadı\tİşten Ayrılış Tarihi";
    for (const data::RetentionCategory& c : data::retentionCategories()) out << "\t" << c.name;
    out << "\n";
    for (const data::RetentionPerson& p : plan.persons) {
        out << p.id << "\t" << p.name << "\t" << tr.toString(p.left, u"dd.MM.yyyy"_s);
        for (const data::RetentionCategory& c : data::retentionCategories()) out << "\t" << p.items.value(c.key);
        out << "\n";
    }
    out << "Toplam: " << plan.persons.size() << " kişi, " << plan.total() << " değer\n";
}

// One "evet" typed on the terminal.
bool confirmedOnTerminal(const char* question)
{
    // Without a terminal on stdin, as in a piped or scheduled run, the answer counts as "no", so
    // unattended runs must pass --yes.
    if (!::isatty(STDIN_FILENO)) return false;
    std::fputs(question, stderr);
    std::fflush(stderr);
    char line[64] = {};
    // Reads at most 63 bytes of one line; end of input or a read error counts as a refusal.
    if (!std::fgets(line, sizeof line, stdin)) return false;
    // Surrounding whitespace and case are ignored, so " EVET" followed by a newline is accepted;
    // any other word is a refusal.
    return QString::fromUtf8(line).trimmed().toLower() == u"evet"_s;
}

} // namespace

int runRetention(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString usage = u"Kullanım: tirsa retention [--dry-run] [--yes] [--record DOSYA.pdf] [--database DOSYA]\n"
                          "Saklama süresi dolan kişileri ve her kategoride silinecek değer sayısını yazar.\n"
                          "  --dry-run  yalnızca gösterir, hiçbir şey silmez\n"
                          "  --yes      uçbirimde iki kez sorulan onayın yerine geçer (zamanlanmış görevler için)\n"
                          "  --record   imha tutanağının yazılacağı PDF (yoksa yedek klasöründe ImhaTutanaklari/ImhaTutanagi-TARİH.pdf)\n"
                          "Silme geri alınamaz; kişinin adı \"Silinmiş kişi #NO\" olur, tutarlar, günler ve tarihler kalır.\n"_s;
    CommandOptions options({
        {u"database"_s, u"DOSYA"_s, u"--database için bir dosya adı gerekli"_s, true},
        {u"dry-run"_s},
        {u"yes"_s},
        {u"record"_s, u"DOSYA"_s, u"--record için bir dosya adı gerekli"_s, true},
    });
    // A usage mistake exits with 2; help prints the usage to `out` and exits with 0.
    switch (options.parse(args, err, usage)) {
    case CommandOptions::Outcome::Mistake: return 2;
    case CommandOptions::Outcome::Help: out << usage; return 0;
    case CommandOptions::Outcome::Run: break;
    }
    // Only one positional word is accepted; the message names the second one found.
    if (options.positional().size() > 1) {
        err << "Fazla bağımsız değişken: " << options.positional()[1] << "\n" << usage;
        return 2;
    }
    const bool dryRun = options.isSet(u"dry-run"_s);
    const QString path = data::resolveDatabasePath(options.value(u"database"_s));
    if (!databaseFound(path, err)) return 1;
    try {
        data::OpenedDatabase opened = data::openProgramDatabase(path);
        // A failed schema upgrade stops the command before anything is planned or erased.
        if (!opened.upgrade.ok()) {
            err << opened.upgrade.error << "\n";
            return 1;
        }
        db::Database& db = *opened.db;
        // One date feeds both the plan and the erasure, so the cutoffs stay the same even if the
        // confirmation wait crosses midnight.
        const QDate today = QDate::currentDate();
        const data::RetentionPlan plan = data::planRetention(db, today);
        printPlan(plan, out);
        // A dry run, or a plan with nobody in it, ends here with 0 and asks nothing.
        if (dryRun || plan.persons.isEmpty()) return 0;

        // Flushed so that the table is on screen before the questions written to stderr.
        out.flush();
        // --yes skips both questions; otherwise both must be answered "evet". Because of
        // short-circuiting, the second question is asked only after a yes to the first.
        if (!options.isSet(u"yes"_s) &&
            !(confirmedOnTerminal("Bu kişisel veriler kalıcı olarak silinecek. Onaylıyorsanız \"evet\" yazın: ") &&
              confirmedOnTerminal("Silme geri alınamaz. Emin misiniz? \"evet\" yazın: "))) {
            err << "Silme onaylanmadı; hiçbir şey silinmedi (zamanlanmış görevde --yes verilir).\n";
            return 2;
        }
        // One timestamp, taken after confirmation, serves the default file name, the record and
        // the history entry.
        const QDateTime when = QDateTime::currentDateTime();
        // What was actually erased is reported from here on, not the earlier plan.
        const data::RetentionPlan erased = data::applyRetention(db, today);
        const QString by = qEnvironmentVariable("USER", u"?"_s) + u" (komut satırı)"_s;
        // The default name carries the time to the second (yyyyMMdd-HHmmss), so successive runs
        // get distinct files.
        const QString record = options.isSet(u"record"_s) ? options.value(u"record"_s)
                                                          : data::destructionRecordFolder() + u"/ImhaTutanagi-"_s +
                                                                when.toString(u"yyyyMMdd-HHmmss"_s) + u".pdf"_s;
        // The folder is created up front; its result is not checked, because the writer reports
        // any failure through `problem`.
        QDir().mkpath(QFileInfo(record).absolutePath());
        out << "Silindi: " << erased.persons.size() << " kişi, " << erased.total() << " değer\n";
        // An empty result means the PDF was written.
        const QString problem = data::writeDestructionRecord(record, erased, by, when);
        // Kept in the history even when the PDF could not be written.
        try {
            // An empty path is logged when the PDF failed, so the history never points at a file
            // that was not written.
            data::logDestruction(db, erased, by, problem.isEmpty() ? record : QString());
        } catch (const db::DbError& e) {
            err << "İmha değişiklik geçmişine yazılamadı: " << e.message() << "\n";
            // The erasure has already happened at this point; only the log entry is missing.
            return 1;
        }
        if (!problem.isEmpty()) {
            err << problem << "\n";
            return 1;
        }
        out << "İmha tutanağı: " << record << "\n";
        return 0;
    } catch (const db::DbError& e) {
        err << e.message() << "\nHiçbir şey silinmedi.\n";
        return 1;
    }
}

} // namespace tirsa::cli
