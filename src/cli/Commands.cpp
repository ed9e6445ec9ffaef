#include "Commands.h"

#include "app/Startup.h"
#include "charts/ChartWindows.h"
#include "cli/BackupCommand.h"
#include "cli/ChartCommand.h"
#include "cli/DueCommand.h"
#include "cli/ExportCommand.h"
#include "cli/ImportCommand.h"
#include "cli/PrintCommand.h"
#include "control/ControlWindows.h"
#include "data/AppSettings.h"
#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "db/Database.h"
#include "db/DisplayFormat.h"
#include "forms/FormWindows.h"
#include "personnel/PersonnelWindows.h"
#include "settings/SettingsWindows.h"
#include "vehicles/VehicleWindows.h"

#include <QApplication>
#include <QDate>
#include <QRegularExpression>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace tirsa::cli {

namespace {

const char* const kUsage = "Kullanım:\n"
                           "  tirsa [--database DOSYA]                      masaüstü programı\n"
                           "  tirsa sql \"SELECT ...\" [--param AD=DEĞER]...  salt okunur sorgu, sekmeyle ayrılmış çıktı\n"
                           "  tirsa upgrade [--database DOSYA]              veritabanını günceller, çalışan adımları yazar\n"
                           "  tirsa demo [--persons N] [--vehicles M]       veritabanını örnek verilerle doldurur\n"
                           "  tirsa export LİSTE --format xlsx|txt|html|xml --out DOSYA   bir listeyi dışa aktarır\n"
                           "  tirsa print TÜR [--id N] [--param AD=DEĞER]... --pdf DOSYA  bir çıktıyı PDF'e yazar (--list: türler)\n"
                           "  tirsa backup [--database DOSYA] [--to KLASÖR]   günün yedeğini alır, yazılan dosyayı yazdırır\n"
                           "  tirsa due [--days N] [--format txt|json]      süresi dolan ya da N gün içinde dolacakları yazar\n"
                           "  tirsa import ESKİ.mdb [--dry-run] [--truncate-long-texts]   eski kurulumun dosyasını aktarır\n"
                           "  tirsa chart N [--param T1=... --param T2=...] --png|--svg|--pdf DOSYA  bir grafiği dosyaya çizer (--list)\n"
                           "Veritabanı: --database, yoksa TIRSA_DATABASE, yoksa ~/.local/share/tirsa/Personel.db\n";

struct Options {
    QString command;
    QString database;
    QStringList positional;
    QList<QPair<QString, QString>> params;
    int persons = 60;
    int vehicles = 12;
    quint32 seed = 1;
    QString error;
};

Options parse(const QStringList& args)
{
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto takeValue = [&](QString& into) {
            if (i + 1 >= args.size()) {
                o.error = u"%1 için bir değer gerekli"_s.arg(a);
                return false;
            }
            into = args[++i];
            return true;
        };
        QString v;
        if (a == u"--database") {
            if (!takeValue(o.database)) return o;
        } else if (a.startsWith(u"--database=")) {
            o.database = a.mid(11);
        } else if (a == u"--param") {
            if (!takeValue(v)) return o;
            const int eq = v.indexOf(u'=');
            if (eq <= 0) {
                o.error = u"--param AD=DEĞER biçiminde olmalı: %1"_s.arg(v);
                return o;
            }
            o.params.append({v.left(eq), v.mid(eq + 1)});
        } else if (a == u"--persons" || a == u"--vehicles" || a == u"--seed") {
            if (!takeValue(v)) return o;
            bool ok = false;
            const int n = v.toInt(&ok);
            if (!ok || n < 0) {
                o.error = u"%1 için geçersiz sayı: %2"_s.arg(a, v);
                return o;
            }
            if (a == u"--persons")
                o.persons = n;
            else if (a == u"--vehicles")
                o.vehicles = n;
            else
                o.seed = quint32(n);
        } else if (a == u"-h" || a == u"--help") {
            o.command = u"help"_s;
        } else if (a.startsWith(u"--")) {
            o.error = u"Bilinmeyen seçenek: %1"_s.arg(a);
            return o;
        } else if (o.command.isEmpty()) {
            o.command = a;
        } else {
            o.positional << a;
        }
    }
    return o;
}

QString cellText(const QVariant& v, db::FieldKind kind)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QByteArray) return u"(%1 bayt)"_s.arg(v.toByteArray().size());
    if (kind == db::FieldKind::Date) return db::DisplayFormat::value(v, kind);
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    QString s = v.toString();
    s.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return s;
}

int runSql(const Options& o, QTextStream& out, QTextStream& err)
{
    if (o.positional.size() != 1) {
        err << "sql: tek bir SQL metni verilmeli\n" << kUsage;
        return 2;
    }
    db::Database db(data::resolveDatabasePath(o.database), db::Database::Mode::ReadOnly);
    db::Params params;
    for (const auto& [name, value] : o.params) params.insert(name, parseParamValue(value));
    const db::ResultSet rs = db.queryReadOnly(o.positional.first(), params);
    QStringList header;
    for (const db::Column& c : rs.columns) header << c.name;
    out << header.join(u'\t') << '\n';
    for (const QVariantList& row : rs.rows) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i) cells << cellText(row[i], rs.columns[i].kind);
        out << cells.join(u'\t') << '\n';
    }
    return 0;
}

int runUpgrade(const Options& o, QTextStream& out, QTextStream& err)
{
    const QString path = data::resolveDatabasePath(o.database);
    data::OpenedDatabase opened = data::openProgramDatabase(path);
    out << "Veritabanı: " << path << '\n';
    if (opened.created) out << "Yeni veritabanı oluşturuldu.\n";
    if (opened.upgrade.stepsRun.isEmpty()) out << "Veritabanı güncel; çalışan adım yok.\n";
    for (const QString& s : opened.upgrade.stepsRun) out << "Adım " << s << '\n';
    if (!opened.upgrade.error.isEmpty()) {
        err << "Güncelleme durdu: " << opened.upgrade.error << '\n';
        return 1;
    }
    return 0;
}

int runDemo(const Options& o, QTextStream& out, QTextStream&)
{
    const QString path = data::resolveDatabasePath(o.database);
    data::OpenedDatabase opened = data::openProgramDatabase(path);
    data::DemoOptions d;
    d.persons = o.persons;
    d.vehicles = o.vehicles;
    d.seed = o.seed;
    data::fillDemo(*opened.db, d);
    out << "Örnek veriler yazıldı: " << path << " (" << o.persons << " personel, " << o.vehicles << " araç)\n";
    return 0;
}

} // namespace

QString commandWord(const QStringList& args)
{
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--database") {
            ++i;
            continue;
        }
        if (!args[i].startsWith(u"-")) return args[i];
    }
    return {};
}

QVariant parseParamValue(const QString& text)
{
    static const QRegularExpression whole(uR"(^[+-]?\d{1,18}$)"_s);
    static const QRegularExpression date(uR"(^\d{2}\.\d{2}\.\d{4}$)"_s);
    if (whole.match(text).hasMatch()) return text.toLongLong();
    if (date.match(text).hasMatch()) {
        const QDate d = QDate::fromString(text, u"dd.MM.yyyy"_s);
        if (d.isValid()) return d;
    }
    return text;
}

int runCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // print, export, due and chart take options of their own; --database may stand anywhere.
    const QString command = commandWord(args);
    if (command == u"backup") return runBackup(args, out, err);
    if (command == u"import") return runImport(args, out, err);
    if (command == u"print" || command == u"export" || command == u"due" || command == u"chart") {
        QStringList rest = args;
        QString database;
        for (int i = 0; i < rest.size(); ++i) {
            if (rest[i] == u"--database" && i + 1 < rest.size()) {
                database = rest[i + 1];
                rest.remove(i, 2);
                break;
            }
        }
        rest.removeOne(command);
        try {
            const QString path = data::resolveDatabasePath(database);
            if (command == u"due") return runDue(rest, path, out, err);
            if (command == u"chart") return runChart(rest, path, out, err);
            return command == u"print" ? runPrint(rest, path, out, err) : runExport(rest, path, out, err);
        } catch (const db::DbError& e) {
            err << e.message() << '\n';
            return 1;
        }
    }
    const Options o = parse(args);
    if (!o.error.isEmpty()) {
        err << o.error << '\n' << kUsage;
        return 2;
    }
    try {
        if (o.command == u"help") {
            out << kUsage;
            return 0;
        }
        if (o.command == u"sql") return runSql(o, out, err);
        if (o.command == u"upgrade") return runUpgrade(o, out, err);
        if (o.command == u"demo") return runDemo(o, out, err);
    } catch (const db::DbError& e) {
        err << e.message() << '\n';
        return 1;
    }
    err << "Bilinmeyen komut: " << o.command << '\n' << kUsage;
    return 2;
}

int run(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const Options o = parse(args);
    if (o.command.isEmpty() && o.error.isEmpty()) {
        QApplication app(argc, argv);
        // The subsystems' windows; their menu entries are enabled by these registrations.
        personnel::registerPersonnelWindows();
        vehicles::registerVehicleWindows();
        charts::registerChartWindows();
        forms::registerFormWindows();
        settings::registerSettingsWindows();
        control::registerControlWindows();
        return app::runDesktop(app, data::resolveDatabasePath(o.database));
    }
    // Rendering a printout or a chart needs fonts, so a GUI application; headless it draws offscreen.
    std::unique_ptr<QCoreApplication> core;
    if (commandWord(args) == u"print" || commandWord(args) == u"chart") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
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
