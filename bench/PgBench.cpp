// The program on a PostgreSQL server over a local socket, at 10,000 and 100,000 persons:
//   datasets open     the personnel list window's datasets, beside the same SQL (as the backend
//                     translates it) run with libpq alone, PQexec and every cell read with
//                     PQgetvalue                                        (goal: <= 2x the floor)
//   Nav open          the same                                          (goal: <= 2x the floor)
//   ek4, maas-donem   `tirsa print` of the visit form and the payroll report at 10,000 persons, the
//                     whole process, beside the same on the SQLite file (goal: as fast as the file);
//                     once more with the session's JIT off (PGOPTIONS), which the payroll query's
//                     plan cost otherwise brings into every fresh connection
//   list in parts     the personnel list window's own query at 1,000, 10,000 and 100,000 persons
//                     as the window opens it: its first rows, then the rest in parts of 25 ms,
//                     beside the same statement run with libpq alone   (goal: CPU <= 1.5x the
//                     floor, first rows within 200 ms); "list whole" is the same list read in one
//                     statement on the program's connection, as before the server's were read in parts
// "first_ms" is the first open on a connection, which also reads the catalog for the columns.
// The server is TIRSA_PG_URL's, or else a cluster of scripts/pg-cluster.sh started here and
// stopped at the end. A server database is filled with `tirsa demo --database URL`, quicker than
// `tirsa demo` into a file and `tirsa copy` from it: 10,000 persons 19.6 s against 2.0 + 27.0 s,
// 100,000 persons 225 s against 18 + 348 s. So set TIRSA_BENCH_FILES to a folder (one the
// server's user can reach when run as root) to keep the demo file and the cluster, with its filled
// databases, between runs.
//
// Measured on the shared 2-core machine (load about 3), PostgreSQL 15, best of 5 (7 for ek4):
//                        10,000 persons                   100,000 persons
//   datasets open        207.9 ms / libpq 138.2  = 1.50    1837.4 ms / libpq  953.6  = 1.93
//     (this program's CPU 139.4 / 62.6 = 2.23;  1238.7 / 699.0 = 1.77)
//   Nav open              41.0 ms / libpq  30.7  = 1.34     398.3 ms / libpq  290.8  = 1.37
//     (CPU 21.9 / 9.5 = 2.30;  200.0 / 94.2 = 2.12)
//   ek4                   55.6 ms / file    39.8 = 1.40    (no JIT 56.6 = 1.42)
//   maas-donem           535.0 ms / file   476.7 = 1.12    (no JIT 524.5 = 1.10; CPU, the
//                                                           server's included, 407 / 468 = 0.87)
// Over four runs the ratios moved: datasets 1.45-1.54 and 1.31-2.03, Nav 0.92-1.34 and
// 0.99-1.53, ek4 1.22-1.69, maas-donem 1.06-1.20 (no JIT 0.98-1.10).
// The list read in parts, this program's CPU beside libpq's (load about 2.3, best of 5):
//                        1,000 persons        10,000 persons        100,000 persons
//   list in parts, CPU   4.3 / 2.7 = 1.59     40.5 / 30.5 = 1.33    405.3 / 305.3 = 1.33
//   list whole, CPU      4.2 / 2.7 = 1.54     39.6 / 30.5 = 1.30    448.1 / 305.3 = 1.47
//   first rows           11.1 ms              11.0 ms               11.2 ms
//   longest part         1.7 ms               40.0 ms               50.3 ms
// Before, at 10,000 persons: 59.1 / 32.0 = 1.85 (the forwarded libpq calls and Qt's number and
// date readers were half of the difference). Over five runs on the busy machine: 1,000 persons
// 1.17-2.42 (a fixed 1-2 ms: the round trips and the dataset, as the list read whole shows),
// 10,000 1.30-1.51, 100,000 1.27-1.36; the whole load's time 0.8-1.7x libpq's, the server the
// most of it.
// Run: ./bench/tirsa_pg_bench

#include "data/Dm1.h"
#include "data/Dm2.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/JetPg.h"
#include "personnel/FrmPersonel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include "DemoFiles.h"
#include "Spawn.h"
#include "WindowDatasets.h"

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

using bench::demoFile;
using bench::folder;
using bench::Run;
using bench::spawn;

bool filesKept() { return !qgetenv("TIRSA_BENCH_FILES").isEmpty(); }

// ---------------------------------------------------------------- the server

// The address of database `name` on the server of `url` (a postgresql:// address).
QString withDatabase(const QString& url, const QString& name)
{
    const qsizetype scheme = url.indexOf(u"://"_s);
    if (scheme < 0) return {};
    const qsizetype path = url.indexOf(u'/', scheme + 3);
    const qsizetype query = url.indexOf(u'?', scheme + 3);
    if (path < 0 || (query >= 0 && path > query)) // no database named: postgresql://host?…
        return query < 0 ? url + u'/' + name : url.left(query) + u'/' + name + url.mid(query);
    return url.left(path + 1) + name + (query < 0 ? QString() : url.mid(query));
}

using Connection = std::unique_ptr<PGconn, void (*)(PGconn*)>;

Connection connect(const QString& url)
{
    Connection c(PQconnectdb(url.toUtf8().constData()), PQfinish);
    if (PQstatus(c.get()) != CONNECTION_OK) std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(c.get()));
    // "database … does not exist, skipping" is no news here.
    PQsetNoticeProcessor(
        c.get(), [](void*, const char*) {}, nullptr);
    return c;
}

// A statement of the bench's own, its texts fixed here; false when it failed.
bool command(PGconn* c, const char* sql)
{
    PGresult* r = PQexec(c, sql);
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) std::fprintf(stderr, "libpq: %s", PQresultErrorMessage(r));
    PQclear(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

bool databaseExists(PGconn* c, const std::string& name)
{
    const char* values[] = {name.c_str()};
    PGresult* r = PQexecParams(c, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr, values, nullptr, nullptr, 0);
    const bool found = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
    PQclear(r);
    return found;
}

// TIRSA_PG_URL's server, or a cluster of our own: in the kept folder, where it outlives the run
// with its databases, or in a temporary one removed at the end.
class Server {
public:
    bool start()
    {
        m_url = QString::fromUtf8(qgetenv("TIRSA_PG_URL"));
        if (!m_url.isEmpty()) return true;
        if (filesKept()) {
            m_dir = QDir(folder()).filePath(u"pg-cluster"_s);
        } else {
            m_temporary = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/tirsa-pg-bench-XXXXXX"_s);
            m_dir = m_temporary->path();
        }
        QDir().mkpath(m_dir);
        const QString said = cluster(u"start"_s);
        if (said.isEmpty()) return false;
        m_url = said.split(u'\n', Qt::SkipEmptyParts).last();
        m_started = true;
        return true;
    }

    void stop()
    {
        if (!m_started) return;
        m_started = false;
        if (!m_temporary) {
            stopKeepingData();
            return;
        }
        cluster(u"stop"_s);
        m_temporary.reset();
    }

    // The CPU seconds the server's processes have used so far, the backends of closed connections
    // included (the postmaster reaps them); -1 when the server is not ours.
    double cpuSeconds() const
    {
        if (!m_started) return -1;
        QFile pidFile(QDir(m_dir).filePath(u"data/postmaster.pid"_s));
        if (!pidFile.open(QIODevice::ReadOnly)) return -1;
        QFile stat(u"/proc/%1/stat"_s.arg(QString::fromLatin1(pidFile.readLine().trimmed())));
        if (!stat.open(QIODevice::ReadOnly)) return -1;
        const QByteArray line = stat.readAll();
        // After "pid (name) ": state is field 3; utime, stime, cutime, cstime are fields 14 to 17.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 15) return -1;
        double ticks = 0;
        for (int i = 11; i <= 14; ++i) ticks += fields[i].toDouble();
        return ticks / double(sysconf(_SC_CLK_TCK));
    }

    // The address of a database of `persons` demo persons, filled the first time.
    QString demoDatabase(int persons)
    {
        const auto it = m_filled.find(persons);
        if (it != m_filled.end()) return it->second;
        const std::string name = "tirsa_bench_" + std::to_string(persons);
        const std::string partial = name + "_yarim";
        const Connection c = connect(m_url);
        if (PQstatus(c.get()) != CONNECTION_OK) return {};
        if (!databaseExists(c.get(), name)) {
            // A database left half filled by a run that stopped is filled anew.
            if (!command(c.get(), ("DROP DATABASE IF EXISTS " + partial).c_str())) return {};
            if (!command(c.get(), ("CREATE DATABASE " + partial).c_str())) return {};
            std::fprintf(stderr, "Filling %s with %d persons...\n", name.c_str(), persons);
            const Run r = spawn({QStringLiteral(TIRSA_BINARY), u"demo"_s, u"--database"_s,
                                 withDatabase(m_url, QString::fromStdString(partial)), u"--persons"_s, QString::number(persons)});
            if (r.seconds < 0) {
                std::fprintf(stderr, "tirsa demo failed\n");
                return {};
            }
            std::fprintf(stderr, "  %.1f s\n", r.seconds);
            if (!command(c.get(), ("ALTER DATABASE " + partial + " RENAME TO " + name).c_str())) return {};
        }
        return m_filled.emplace(persons, withDatabase(m_url, QString::fromStdString(name))).first->second;
    }

private:
    QString cluster(const QString& action) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(u"bash"_s, {QStringLiteral(TIRSA_PG_CLUSTER), action, m_dir});
        if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "pg-cluster.sh %s failed\n", qPrintable(action));
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // The script's stop removes the cluster; a kept one is only shut down (the postmaster's fast
    // shutdown), to be started again by the next run.
    void stopKeepingData() const
    {
        QFile pidFile(QDir(m_dir).filePath(u"data/postmaster.pid"_s));
        if (!pidFile.open(QIODevice::ReadOnly)) return;
        const pid_t pid = pid_t(pidFile.readLine().trimmed().toLong());
        pidFile.close();
        if (pid <= 0 || ::kill(pid, SIGINT) != 0) return;
        for (int i = 0; i < 600 && pidFile.exists(); ++i) QThread::msleep(100);
    }

    QString m_url;
    QString m_dir;
    std::unique_ptr<QTemporaryDir> m_temporary;
    bool m_started = false;
    std::map<int, QString> m_filled;
};

Server& server()
{
    static Server s;
    return s;
}

// ---------------------------------------------------------------- figures

std::map<std::string, std::map<int, double>>& seconds()
{
    static std::map<std::string, std::map<int, double>> r;
    return r;
}

void keep(const std::string& name, int persons, double s)
{
    double& best = seconds()[name][persons];
    if (best == 0 || s < best) best = s;
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

template <typename Fn>
double timed(Fn fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double heapMib()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// ---------------------------------------------------------------- the floor

// Each statement as the server receives it, run with PQexec, every cell read; -1 on failure.
qint64 fetchAll(PGconn* c, const QStringList& sqls)
{
    qint64 sum = 0;
    for (const QString& sql : sqls) {
        const db::JetPg::Statement st = db::JetPg::translate(sql);
        if (!st.params.isEmpty()) return -1; // none of these statements takes parameters
        PGresult* r = PQexec(c, st.text.toUtf8().constData());
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "libpq: %s", PQresultErrorMessage(r));
            PQclear(r);
            return -1;
        }
        const int rows = PQntuples(r), columns = PQnfields(r);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) {
                const char* v = PQgetvalue(r, i, j);
                sum += *v + PQgetlength(r, i, j);
            }
        PQclear(r);
    }
    return sum;
}

// ---------------------------------------------------------------- datasets and Nav

using tirsa::bench::WindowDatasets;

// The first open on a connection also reads the catalog for the columns' types; later ones do not.
void openRun(benchmark::State& state, const char* name, const std::function<QList<db::Dataset*>(db::Database&, std::any&)>& make)
{
    const int persons = int(state.range(0));
    const QString url = server().demoDatabase(persons);
    if (url.isEmpty()) return state.SkipWithError("no server database");
    db::Database db(url);
    double held = 0, first = 0;
    for (auto _ : state) {
        std::any owner;
        const QList<db::Dataset*> datasets = make(db, owner);
        const double before = heapMib(), cpuBefore = threadCpuSeconds();
        const double s = timed([&] {
            for (db::Dataset* ds : datasets) ds->open();
        });
        keep(std::string(name) + ", CPU", persons, threadCpuSeconds() - cpuBefore);
        held = heapMib() - before;
        if (first == 0) first = s;
        state.SetIterationTime(s);
        keep(name, persons, s);
        benchmark::DoNotOptimize(datasets.last()->recordCount());
    }
    state.counters["held_mib"] = held;
    state.counters["first_ms"] = first * 1e3;
}

void floorRun(benchmark::State& state, const char* name, const QStringList& sqls)
{
    const int persons = int(state.range(0));
    const QString url = server().demoDatabase(persons);
    if (url.isEmpty()) return state.SkipWithError("no server database");
    const Connection c = connect(url);
    for (auto _ : state) {
        qint64 sum = 0;
        const double cpuBefore = threadCpuSeconds();
        const double s = timed([&] { sum = fetchAll(c.get(), sqls); });
        keep(std::string(name) + ", CPU", persons, threadCpuSeconds() - cpuBefore);
        if (sum < 0) return state.SkipWithError("the floor's statement failed");
        benchmark::DoNotOptimize(sum);
        state.SetIterationTime(s);
        keep(name, persons, s);
    }
}

void BM_PersonnelWindowDatasets(benchmark::State& state)
{
    openRun(state, "window datasets", [](db::Database& db, std::any& owner) {
        auto w = std::make_shared<WindowDatasets>(db);
        owner = w;
        return w->all();
    });
}
BENCHMARK(BM_PersonnelWindowDatasets)->Arg(10000)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PersonnelWindowDatasetsFloor(benchmark::State& state)
{
    // The statements, as the window's datasets hold them, from a connection of the program's.
    const QString url = server().demoDatabase(int(state.range(0)));
    if (url.isEmpty()) return state.SkipWithError("no server database");
    QStringList sqls;
    {
        db::Database db(url);
        WindowDatasets w(db);
        for (db::Dataset* ds : w.all()) sqls << ds->sql();
    }
    floorRun(state, "window datasets, libpq alone", sqls);
}
BENCHMARK(BM_PersonnelWindowDatasetsFloor)->Arg(10000)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Nav(benchmark::State& state)
{
    openRun(state, "Nav", [](db::Database& db, std::any& owner) {
        auto nav = std::make_shared<db::Dataset>(db, u"Nav"_s, data::Dm2::navSql());
        owner = nav;
        return QList<db::Dataset*>{nav.get()};
    });
}
BENCHMARK(BM_Nav)->Arg(10000)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NavFloor(benchmark::State& state) { floorRun(state, "Nav, libpq alone", {data::Dm2::navSql()}); }
BENCHMARK(BM_NavFloor)->Arg(10000)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the personnel list read in parts

// The list window's own query as it opens: its first rows, then the rest in parts to the end.
// "first_ms" is the wait for the first rows, "longest_part_ms" the longest of the parts the window
// reads between its events (asked for 25 ms each); the CPU is this thread's over the whole load,
// both connections' reading included.
void BM_ListInParts(benchmark::State& state)
{
    const int persons = int(state.range(0));
    const QString url = server().demoDatabase(persons);
    if (url.isEmpty()) return state.SkipWithError("no server database");
    db::Database db(url);
    double first = 0, longest = 0;
    for (auto _ : state) {
        db::Dataset list(db, u"PersonelQ"_s, personnel::personelQSql());
        const double cpuBefore = threadCpuSeconds();
        double shown = 0;
        const double s = timed([&] {
            shown = timed([&] { list.openFirst(300); });
            // As the list window reads the rest: parts of 25 ms between its events.
            bool more = true;
            while (more) longest = std::max(longest, timed([&] { more = list.fetchMore(25); }));
        });
        keep("list in parts, CPU", persons, threadCpuSeconds() - cpuBefore);
        keep("list in parts", persons, s);
        keep("list in parts, first rows", persons, shown);
        if (first == 0 || shown < first) first = shown;
        state.SetIterationTime(s);
        benchmark::DoNotOptimize(list.recordCount());
    }
    state.counters["first_ms"] = first * 1e3;
    state.counters["longest_part_ms"] = longest * 1e3;
}
BENCHMARK(BM_ListInParts)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same list read whole in one statement on the program's connection, as before it was read
// in parts.
void BM_ListWhole(benchmark::State& state)
{
    const int persons = int(state.range(0));
    const QString url = server().demoDatabase(persons);
    if (url.isEmpty()) return state.SkipWithError("no server database");
    db::Database db(url);
    for (auto _ : state) {
        db::Dataset list(db, u"PersonelQ"_s, personnel::personelQSql());
        const double cpuBefore = threadCpuSeconds();
        const double s = timed([&] { list.open(); });
        keep("list whole, CPU", persons, threadCpuSeconds() - cpuBefore);
        keep("list whole", persons, s);
        state.SetIterationTime(s);
        benchmark::DoNotOptimize(list.recordCount());
    }
}
BENCHMARK(BM_ListWhole)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ListFloor(benchmark::State& state) { floorRun(state, "list, libpq alone", {personnel::personelQSql()}); }
BENCHMARK(BM_ListFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- printouts

enum class Where { File, Server, ServerWithoutJit };

// `tirsa print KIND` writing its PDF, on the server database or on the SQLite file of as many
// persons. Without JIT: the same on the server, the session's JIT turned off through PGOPTIONS, to
// show what the server's compiling of a costly plan adds to a fresh connection.
void printRun(benchmark::State& state, const QString& kind, const QStringList& args, Where where)
{
    const int persons = int(state.range(0));
    const bool onServer = where != Where::File;
    const QString database = onServer ? server().demoDatabase(persons) : demoFile(persons);
    if (database.isEmpty()) return state.SkipWithError("no database");
    const QString pdf = QDir(folder()).filePath(kind + u".pdf"_s);
    QStringList argv{QStringLiteral(TIRSA_BINARY), u"print"_s, kind};
    argv << args << u"--pdf"_s << pdf << u"--database"_s << database;
    const std::string name = kind.toStdString() + (where == Where::File               ? ", SQLite file"
                                                   : where == Where::ServerWithoutJit ? ", no JIT"
                                                                                      : "");
    const QByteArray options = qgetenv("PGOPTIONS");
    if (where == Where::ServerWithoutJit) qputenv("PGOPTIONS", options + " -c jit=off");
    for (auto _ : state) {
        const double serverBefore = onServer ? server().cpuSeconds() : 0;
        const Run r = spawn(argv);
        if (r.seconds < 0) {
            state.SkipWithError("tirsa print failed");
            break;
        }
        const double serverAfter = onServer ? server().cpuSeconds() : 0;
        state.SetIterationTime(r.seconds);
        keep(name, persons, r.seconds);
        // The server's share counts too: on the file the program does that work itself.
        if (serverBefore >= 0 && serverAfter >= 0) keep(name + ", CPU", persons, r.cpuSeconds + serverAfter - serverBefore);
    }
    if (options.isNull())
        qunsetenv("PGOPTIONS");
    else
        qputenv("PGOPTIONS", options);
}

const QStringList kEk4Args{u"--id"_s, u"1"_s};
void BM_PrintEk4(benchmark::State& state) { printRun(state, u"ek4"_s, kEk4Args, Where::Server); }
void BM_PrintEk4File(benchmark::State& state) { printRun(state, u"ek4"_s, kEk4Args, Where::File); }
void BM_PrintEk4NoJit(benchmark::State& state) { printRun(state, u"ek4"_s, kEk4Args, Where::ServerWithoutJit); }
void BM_PrintMaasDonem(benchmark::State& state) { printRun(state, u"maas-donem"_s, {}, Where::Server); }
void BM_PrintMaasDonemFile(benchmark::State& state) { printRun(state, u"maas-donem"_s, {}, Where::File); }
void BM_PrintMaasDonemNoJit(benchmark::State& state) { printRun(state, u"maas-donem"_s, {}, Where::ServerWithoutJit); }
BENCHMARK(BM_PrintEk4)->Arg(10000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintEk4File)->Arg(10000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintEk4NoJit)->Arg(10000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintMaasDonem)->Arg(10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintMaasDonemFile)->Arg(10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintMaasDonemNoJit)->Arg(10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The printouts' processes draw without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!server().start()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server().stop();

    const auto& r = seconds();
    auto line = [&](const std::string& ours, const std::string& floor, const char* floorName, double goal) {
        const auto a = r.find(ours), b = r.find(floor);
        if (a == r.end() || b == r.end()) return;
        for (const auto& [persons, s] : a->second) {
            const auto f = b->second.find(persons);
            if (f == b->second.end()) continue;
            std::printf("  %-28s %7d persons  ours %8.1f ms   %s %8.1f ms   ratio %5.2f", ours.c_str(), persons, s * 1e3, floorName,
                        f->second * 1e3, s / f->second);
            if (goal > 0)
                std::printf(" (goal <= %.1f)\n", goal);
            else
                std::printf("\n");
        }
    };
    std::printf("\nBest of the runs, on the server:\n");
    line("window datasets", "window datasets, libpq alone", "libpq alone", 2.0);
    line("Nav", "Nav, libpq alone", "libpq alone", 2.0);
    // This program's own CPU: the server runs the same statements for both, and a busy machine
    // changes this least.
    line("window datasets, CPU", "window datasets, libpq alone, CPU", "libpq alone", 0);
    line("Nav, CPU", "Nav, libpq alone, CPU", "libpq alone", 0);
    line("list in parts", "list, libpq alone", "libpq alone", 0);
    line("list in parts, CPU", "list, libpq alone, CPU", "libpq alone", 1.5);
    line("list whole", "list, libpq alone", "libpq alone", 0);
    line("list whole, CPU", "list, libpq alone, CPU", "libpq alone", 0);
    if (const auto f = r.find("list in parts, first rows"); f != r.end())
        for (const auto& [persons, s] : f->second)
            std::printf("  %-28s %7d persons  %8.1f ms (goal <= 200)\n", "list in parts, first rows", persons, s * 1e3);
    for (const std::string kind : {"ek4", "maas-donem"}) {
        line(kind, kind + ", SQLite file", "file", 1.0);
        line(kind + ", CPU", kind + ", SQLite file, CPU", "file", 0); // the server's processes included
        line(kind + ", no JIT", kind + ", SQLite file", "file", 1.0);
    }
    return 0;
}
