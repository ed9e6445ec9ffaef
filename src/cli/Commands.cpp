/*
 * Decides between the desktop program and a headless command, dispatches the headless commands,
 * and runs the sql, upgrade and demo commands itself. run() converts argv, and split() pulls out
 * --database from anywhere plus the first bare word as the command. A bare invocation builds a
 * QApplication, registers the windows and starts the desktop. Otherwise run() creates a
 * QApplication (offscreen when there is no display) for commands that draw, or a plain
 * QCoreApplication, then calls runCommand. runCommand passes some commands the whole command line
 * and others the remaining words plus the resolved path, inside a try that turns DbError and
 * bad_alloc into exit code 1. parseParamValue and parseParams are shared by every command that
 * takes --param.
 */
#include "Commands.h"

#include "app/Startup.h"
#include "charts/ChartWindows.h"
#include "cli/AuditCommand.h"
#include "cli/BackupCommand.h"
#include "cli/ChartCommand.h"
#include "cli/CommandOptions.h"
#include "cli/CopyCommand.h"
#include "cli/DueCommand.h"
#include "cli/ExportCommand.h"
#include "cli/ImportCommand.h"
#include "cli/PersonDataCommand.h"
#include "cli/PrintCommand.h"
#include "cli/RetentionCommand.h"
#include "control/ControlWindows.h"
#include "data/AppSettings.h"
#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "db/Database.h"
#include "db/DisplayFormat.h"
#include "forms/FormWindows.h"
#include "input/DateInput.h"
#include "personnel/PersonnelWindows.h"
#include "settings/SettingsWindows.h"
#include "vehicles/VehicleWindows.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cstdio>
#include <memory>
#include <new>
#include <optional>

using namespace Qt::StringLiterals;

namespace tirsa::cli {

namespace {

// Printed after a dispatcher-level mistake (a bad --database, an unknown command, no command) and
// on a bare --help.
const char* const kUsage = "Kullanım:\n"
                           "  tirsa [--database DOSYA]                      masaüstü programı\n"
                           "  tirsa sql \"SELECT ...\" [--param AD=DEĞER]...  salt okunur sorgu, sekmeyle ayrılmış çıktı\n"
                           "  tirsa upgrade [--database DOSYA]              veritabanını günceller, çalışan adımları yazar\n"
                           "  tirsa demo [--persons N] [--vehicles M]       veritabanını örnek verilerle doldurur\n"
                           "  tirsa export LİSTE --format xlsx|txt|html|xml --out DOSYA   bir listeyi dışa aktarır\n"
                           "  tirsa print TÜR [--id N] [--param AD=DEĞER]... --pdf DOSYA  bir çıktıyı PDF'e yazar (--list: türler)\n"
                           "  tirsa backup [--database DOSYA] [--to KLASÖR]   günün yedeğini alır, yazılan dosyayı yazdırır\n"
                           "  tirsa restore YEDEK --to DOSYA                yedeği denetleyip veritabanı olarak geri yükler\n"
                           "  tirsa retention [--dry-run]                   saklama süresi dolan kişisel verileri siler\n"
                           "  tirsa person-data --id N --pdf|--json DOSYA   bir kişi hakkında tutulan her şeyi yazar\n"
                           "  tirsa due [--days N] [--format txt|json]      süresi dolan ya da N gün içinde dolacakları yazar\n"
                           "  tirsa import ESKİ.mdb [--dry-run] [--truncate-long-texts]   eski kurulumun dosyasını aktarır\n"
                           "  tirsa copy --from DOSYA.db --to postgresql://…  dosyayı boş bir PostgreSQL veritabanına taşır\n"
                           "  tirsa chart N [--param T1=... --param T2=...] --png|--svg|--pdf DOSYA  bir grafiği dosyaya çizer (--list)\n"
                           "  tirsa audit [--person ID] [--vehicle ID] [--since gg.aa.yyyy] [--format txt|json]  değişiklik geçmişi\n"
                           "  tirsa audit verify                            dosyadaki değişiklik geçmişinin zincirini denetler\n"
                           "Her komut --help ile kendi seçeneklerini anlatır.\n"
                           "Veritabanı: --database, yoksa TIRSA_DATABASE, yoksa ~/.local/share/tirsa/Personel.db\n";

const char* const kSqlUsage = "Kullanım: tirsa sql \"SELECT ...\" [--param AD=DEĞER]... [--database DOSYA]\n"
                              "  Tek bir salt okunur sorgu çalıştırır; önce sütun adları, sonra satırlar sekmeyle ayrılmış\n"
                              "  yazılır (tarihler gg.aa.yyyy, ikili veriler boyutlarıyla).\n"
                              "  --param AD=DEĞER  :AD parametresi; tam sayı sayı olarak, gg.aa.yyyy tarih olarak, diğerleri\n"
                              "                    metin olarak bağlanır. Her ad bir kez verilir.\n";

const char* const kUpgradeUsage = "Kullanım: tirsa upgrade [--database DOSYA]\n"
                                  "  Veritabanını günceller (yoksa oluşturur) ve çalışan adımları yazar.\n";

const char* const kDemoUsage = "Kullanım: tirsa demo [--persons N] [--vehicles M] [--seed S] [--database DOSYA]\n"
                               "  Veritabanını örnek Türkçe verilerle doldurur (varsayılan 60 personel, 12 araç;\n"
                               "  en çok 100.000 personel, 10.000 araç).\n";

// Used both when --database ends the line and when its value is empty or shaped like an option.
const char* const kDatabaseMissing = "--database için bir dosya adı gerekli";

// The limits runDemo checks before the database is opened. kDemoUsage states the same numbers.
constexpr int kMostDemoPersons = 100000;
constexpr int kMostDemoVehicles = 10000;

// A command line taken apart: the command, its own words, and the database wherever it stood.
struct Split {
    // Empty when no bare word was found, which means the desktop program.
    QString command;
    // Every word except --database and its value, in order.
    QStringList rest;
    // Empty when --database was not given.
    QString database;
    // Non-empty when --database lacks a value or is repeated; split stops at the first such
    // problem.
    QString error;
};

// Works in a single pass. The first word not starting with '-' becomes the command; every other
// word, later bare words included, goes into `rest`. For example, ["--database", "a.db", "sql",
// "SELECT 1", "--param", "x=1"] gives command "sql", database "a.db" and rest ["SELECT 1",
// "--param", "x=1"].
Split split(const QStringList& args)
{
    Split s;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--database" || a.startsWith(u"--database=")) {
            QString value;
            if (a == u"--database") {
                if (i + 1 >= args.size()) {
                    s.error = QString::fromUtf8(kDatabaseMissing);
                    return s;
                }
                // The increment consumes the value, so it is not seen again as a command or as a
                // rest word.
                value = args[++i];
            } else {
                // Skips the 11 characters of "--database=".
                value = a.mid(11);
            }
            // An option's name is never taken as the file's.
            if (value.isEmpty() || value.startsWith(u'-')) {
                s.error = QString::fromUtf8(kDatabaseMissing);
                return s;
            }
            // A second --database is refused rather than letting the last one win.
            if (!s.database.isEmpty()) {
                s.error = u"--database birden fazla verildi"_s;
                return s;
            }
            s.database = value;
        } else if (s.command.isEmpty() && !a.startsWith(u'-')) {
            s.command = a;
        } else {
            s.rest << a;
        }
    }
    return s;
}

// Parses a command's words: --help answers with the usage; a mistake, or more bare words than the
// command takes, is said with the usage. Returns the exit code when the command ends here.
std::optional<int> parseCommand(CommandOptions& options, const QStringList& args, const char* usage, int words, QTextStream& out,
                                QTextStream& err)
{
    // Returns nullopt when the command should go on. `words` is the most bare words it takes. With
    // words = 1, the second bare word is the one reported, as value(1).
    switch (options.parse(args, err, QString::fromUtf8(usage))) {
    case CommandOptions::Outcome::Mistake: return 2;
    case CommandOptions::Outcome::Help: out << usage; return 0;
    case CommandOptions::Outcome::Run: break;
    }
    if (options.positional().size() > words) {
        err << "Fazla bağımsız değişken: " << options.positional().value(words) << '\n' << usage;
        return 2;
    }
    return std::nullopt;
}

// Turns one result cell into text for sql's tab-separated output. A null cell becomes an empty
// field, and binary data is shown by its size. Date columns go through DisplayFormat. Doubles use
// 15 significant digits, so 1234.5 prints as "1234.5". Tabs and line breaks in text become spaces,
// so each row stays on one line and its fields stay aligned with the header.
QString cellText(const QVariant& v, db::FieldKind kind)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.userType() == qMetaTypeId<db::BlobSize>()) return u"(%1 bayt)"_s.arg(v.value<db::BlobSize>().bytes);
    if (kind == db::FieldKind::Date) return db::DisplayFormat::value(v, kind);
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    QString s = v.toString();
    s.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return s;
}

int runSql(const QStringList& args, const QString& databasePath, QTextStream& out, QTextStream& err)
{
    // --param is the only option, and it is repeatable.
    CommandOptions options({{u"param"_s, u"AD=DEĞER"_s, u"--param AD=DEĞER biçiminde olmalı"_s, false, true}});
    if (const auto rc = parseCommand(options, args, kSqlUsage, 1, out, err)) return *rc;
    // parseCommand allowed at most one bare word; this check also refuses none.
    if (options.positional().size() != 1) {
        err << "sql: tek bir SQL metni verilmeli\n" << kSqlUsage;
        return 2;
    }
    db::Params params;
    // No list of known names is passed, so any parameter name is accepted and bound.
    if (!parseParams(options.values(u"param"_s), params, err)) return 2;
    const std::unique_ptr<db::Database> db = data::openProgramDatabaseForReading(databasePath);
    QList<db::Column> columns;
    // Each row is written as it is read; none is kept.
    db->streamReadOnly(
        options.positional().first(), params,
        [&](const QList<db::Column>& cols) {
            columns = cols;
            QStringList header;
            for (const db::Column& c : cols) header << c.name;
            out << header.join(u'\t') << '\n';
        },
        [&](const QVariantList& row) {
            QStringList cells;
            for (int i = 0; i < row.size(); ++i) cells << cellText(row[i], columns[i].kind);
            out << cells.join(u'\t') << '\n';
        });
    return 0;
}

int runUpgrade(const QStringList& args, const QString& path, QTextStream& out, QTextStream& err)
{
    CommandOptions options({});
    if (const auto rc = parseCommand(options, args, kUpgradeUsage, 0, out, err)) return *rc;
    // Creates the database when it is missing and runs its upgrade steps.
    data::OpenedDatabase opened = data::openProgramDatabase(path);
    out << "Veritabanı: " << path << '\n';
    if (opened.created) out << "Yeni veritabanı oluşturuldu.\n";
    if (opened.upgrade.stepsRun.isEmpty()) out << "Veritabanı güncel; çalışan adım yok.\n";
    // The steps that ran are printed even when a later step stopped the upgrade; that case then
    // ends with exit code 1.
    for (const QString& s : opened.upgrade.stepsRun) out << "Adım " << s << '\n';
    if (!opened.upgrade.error.isEmpty()) {
        err << "Güncelleme durdu: " << opened.upgrade.error << '\n';
        return 1;
    }
    return 0;
}

int runDemo(const QStringList& args, const QString& path, QTextStream& out, QTextStream& err)
{
    CommandOptions options({{u"persons"_s, u"N"_s, u"--persons için bir sayı gerekli"_s},
                            {u"vehicles"_s, u"M"_s, u"--vehicles için bir sayı gerekli"_s},
                            {u"seed"_s, u"S"_s, u"--seed için bir sayı gerekli"_s}});
    if (const auto rc = parseCommand(options, args, kDemoUsage, 0, out, err)) return *rc;
    data::DemoOptions d;
    // These defaults match what kDemoUsage states.
    d.persons = 60;
    d.vehicles = 12;
    d.seed = 1;
    // Sample data is for trying the program out and for measuring it; beyond these counts it
    // would only fill the memory and the disk.
    const struct {
        const char16_t* name;
        int* into;
        int most;
    } numbers[] = {{u"persons", &d.persons, kMostDemoPersons}, {u"vehicles", &d.vehicles, kMostDemoVehicles}};
    for (const auto& [name, into, most] : numbers) {
        if (!options.isSet(QString::fromUtf16(name))) continue;
        bool ok = false;
        const QString text = options.value(QString::fromUtf16(name));
        // Parsed as a 64-bit number, so text beyond int range is caught by the limit rather than
        // wrapping. For example, "3000000000" exceeds 100000 and is refused. "-5" gets through
        // CommandOptions, which for non-file options refuses only values starting with "--", and
        // is refused here by n < 0.
        const qlonglong n = text.toLongLong(&ok);
        if (!ok || n < 0) {
            err << "--" << QString::fromUtf16(name) << " için geçersiz sayı: " << text << '\n';
            return 2;
        }
        if (n > most) {
            // The limit is written with Turkish digit grouping.
            err << "--" << QString::fromUtf16(name) << " en çok " << QLocale(QLocale::Turkish).toString(most)
                << " olabilir (örnek veriler denemek içindir): " << text << '\n';
            return 2;
        }
        *into = int(n);
    }
    if (options.isSet(u"seed"_s)) {
        bool ok = false;
        // The seed has no limit of its own; text that toUInt cannot read, such as a negative
        // number, is refused.
        d.seed = options.value(u"seed"_s).toUInt(&ok);
        if (!ok) {
            err << "--seed için geçersiz sayı: " << options.value(u"seed"_s) << '\n';
            return 2;
        }
    }
    // Opened for writing, so it is created or upgraded first, and fillDemo writes into it.
    data::OpenedDatabase opened = data::openProgramDatabase(path);
    data::fillDemo(*opened.db, d);
    out << "Örnek veriler yazıldı: " << path << " (" << d.persons << " personel, " << d.vehicles << " araç)\n";
    return 0;
}

} // namespace

QString commandWord(const QStringList& args) { return split(args).command; }

// Up to 18 digits, with an optional sign, always fits in a qlonglong; a 19-digit number falls
// through and is bound as text. Text shaped like a date but naming no day, such as "31.02.2024",
// gives a null variant and an error. Anything else, such as "12,5", stays text.
QVariant parseParamValue(const QString& text, QString* error)
{
    static const QRegularExpression whole(uR"(^[+-]?\d{1,18}$)"_s);
    static const QRegularExpression date(uR"(^\d{1,2}\.\d{1,2}\.\d{4}$)"_s);
    if (whole.match(text).hasMatch()) return text.toLongLong();
    if (date.match(text).hasMatch()) {
        // Shaped like a date, so meant as one: a day the calendar does not have is a mistake.
        const input::TypedDate d = input::parseTypedDate(text);
        if (d.ok && d.date.isValid()) return d.date;
        if (error) *error = u"\"%1\" geçerli bir tarih değil (gg.aa.yyyy, örneğin 15.06.2024)"_s.arg(text);
        return {};
    }
    return text;
}

bool parseParams(const QStringList& values, db::Params& params, QTextStream& err, const std::optional<QStringList>& known)
{
    QStringList seen;
    for (const QString& v : values) {
        const int eq = int(v.indexOf(u'='));
        // Covers both a missing '=' (indexOf gives -1) and an empty name ("=5" gives 0).
        if (eq <= 0) {
            err << "--param AD=DEĞER biçiminde olmalı: " << v << '\n';
            return false;
        }
        const QString name = v.left(eq);
        // Parameters are matched without regard to case, so "a" and "A" are one name.
        if (seen.contains(name, Qt::CaseInsensitive)) {
            err << "--param " << name << " birden fazla verildi\n";
            return false;
        }
        seen << name;
        // With no `known` list every name passes. An empty list means the command takes no
        // parameters. The refusal message names the one accepted name, or lists them as "A, B ve
        // C".
        if (known && !known->contains(name, Qt::CaseInsensitive)) {
            if (known->isEmpty())
                err << "Bilinmeyen parametre: " << name << " (bu komut parametre almaz)\n";
            else if (known->size() == 1)
                err << "Bilinmeyen parametre: " << name << " (yalnızca " << known->first() << " alınır)\n";
            else
                err << "Bilinmeyen parametre: " << name << " (yalnızca " << known->mid(0, known->size() - 1).join(u", "_s) << " ve "
                    << known->last() << " alınır)\n";
            return false;
        }
        QString error;
        const QVariant value = parseParamValue(v.mid(eq + 1), &error);
        if (!error.isEmpty()) {
            err << "--param " << name << ": " << error << '\n';
            return false;
        }
        // The name is stored as typed, with its case kept.
        params.insert(name, value);
    }
    // A period's start and end, wherever a command takes one.
    QVariant start, end;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (it.key().compare(u"T1"_s, Qt::CaseInsensitive) == 0) start = it.value();
        if (it.key().compare(u"T2"_s, Qt::CaseInsensitive) == 0) end = it.value();
    }
    if (start.typeId() == QMetaType::QDate && end.typeId() == QMetaType::QDate && start.toDate() > end.toDate()) {
        err << "Başlangıç tarihi T1 (" << start.toDate().toString(u"dd.MM.yyyy"_s) << ") bitiş tarihi T2'den ("
            << end.toDate().toString(u"dd.MM.yyyy"_s) << ") sonra olamaz\n";
        return false;
    }
    return true;
}

int runCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // A --database mistake found by split ends the command before dispatch, with exit code 2.
    const Split s = split(args);
    if (!s.error.isEmpty()) {
        err << s.error << '\n' << kUsage;
        return 2;
    }
    // These read --database and their own options themselves.
    if (s.command == u"backup") return runBackup(args, out, err);
    if (s.command == u"restore") return runRestore(args, out, err);
    if (s.command == u"retention") return runRetention(args, out, err);
    if (s.command == u"person-data") return runPersonData(args, out, err);
    if (s.command == u"import") return runImport(args, out, err);
    if (s.command == u"copy") {
        // copy names its source and target with --from and --to, so --database is refused.
        if (!s.database.isEmpty()) {
            err << "copy: --database yerine --from ve --to verilir\n";
            return 2;
        }
        return runCopy(s.rest, out, err);
    }
    try {
        // Inside the try, so a DbError raised while resolving the path is caught too.
        const QString path = data::resolveDatabasePath(s.database);
        if (s.command == u"sql") return runSql(s.rest, path, out, err);
        if (s.command == u"upgrade") return runUpgrade(s.rest, path, out, err);
        if (s.command == u"demo") return runDemo(s.rest, path, out, err);
        if (s.command == u"print") return runPrint(s.rest, path, out, err);
        if (s.command == u"export") return runExport(s.rest, path, out, err);
        if (s.command == u"due") return runDue(s.rest, path, out, err);
        if (s.command == u"chart") return runChart(s.rest, path, out, err);
        if (s.command == u"audit") return runAudit(s.rest, path, out, err);
        // Reached when run() went headless without a command, for example with `tirsa --help`
        // (exit code 0) or with an unknown option (exit code 2).
        if (s.command.isEmpty()) {
            // The desktop program's own options: only --database and --help.
            CommandOptions options({});
            if (const auto rc = parseCommand(options, s.rest, kUsage, 0, out, err)) return *rc;
            err << "Bir komut verilmeli\n" << kUsage;
            return 2;
        }
    } catch (const db::DbError& e) {
        err << e.message() << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        err << "Bellek yetmedi; işlem yarıda bırakıldı.\n";
        return 1;
    }
    // A command word that matched none of the above.
    err << "Bilinmeyen komut: " << s.command << '\n' << kUsage;
    return 2;
}

namespace {

// An export as text, HTML or XML draws nothing: it starts without the platform and its fonts.
bool exportsPlainText(const QStringList& rest)
{
    QString format;
    for (int i = 0; i < rest.size(); ++i) {
        if (rest[i] == u"--format" && i + 1 < rest.size())
            format = rest[i + 1];
        else if (rest[i].startsWith(u"--format="))
            format = rest[i].mid(9);
    }
    format = format.trimmed().toLower();
    return format == u"txt" || format == u"text" || format == u"html" || format == u"htm" || format == u"xml";
}

} // namespace

int run(int argc, char** argv)
{
    QStringList args;
    // argv[0] is skipped, and the words are decoded with the local 8-bit encoding.
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const Split s = split(args);
    // Only a bare invocation, optionally with --database, opens the desktop. Any other word,
    // --help included, goes headless.
    if (s.command.isEmpty() && s.error.isEmpty() && s.rest.isEmpty()) {
        QApplication app(argc, argv);
        // The subsystems' windows; their menu entries are enabled by these registrations.
        personnel::registerPersonnelWindows();
        vehicles::registerVehicleWindows();
        charts::registerChartWindows();
        forms::registerFormWindows();
        settings::registerSettingsWindows();
        control::registerControlWindows();
        return app::runDesktop(app, data::resolveDatabasePath(s.database));
    }
    // Rendering a printout, a chart or a list as PDF needs fonts, so a GUI application; headless
    // it draws offscreen.
    std::unique_ptr<QCoreApplication> core;
    // These commands need fonts and painting, so a QApplication.
    if (s.command == u"print" || s.command == u"chart" || s.command == u"retention" || s.command == u"person-data" ||
        (s.command == u"export" && !exportsPlainText(s.rest))) {
        // Chosen only when no platform was requested and there is neither an X11 nor a Wayland
        // display, so a drawing command can run without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // `core` lives until run() returns, so the application object exists while the command
        // runs; runChart checks for it.
        core = std::make_unique<QApplication>(argc, argv);
    } else {
        core = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout), err(stderr);
    const int rc = runCommand(args, out, err);
    out.flush();
    err.flush();
    return rc;
}

} // namespace tirsa::cli
