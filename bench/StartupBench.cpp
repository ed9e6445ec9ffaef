// Start-up work up to the login, the upgrade of an old file, and the two widest list queries on
// a large file (10,000 persons); the program's whole process up to its login dialog beside a bare
// Qt dialog program (goal: at most 1.3 times the bare program).

#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "data/Dm2.h"
#include "data/Schema.h"
#include "data/Upgrade.h"
#include "data/Users.h"
#include "db/Dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

constexpr int kLargePersons = 10000;

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A current file with 10,000 demo persons, made once for all benchmarks that read it.
const QString& largeFile()
{
    static const QString path = [] {
        const QString p = workDir().filePath(u"large.db"_s);
        data::OpenedDatabase opened = data::openProgramDatabase(p);
        data::fillDemo(*opened.db, {.persons = kLargePersons, .vehicles = 40, .seed = 1});
        return p;
    }();
    return path;
}

void BM_FillDemo10000Persons(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        data::OpenedDatabase opened = data::openProgramDatabase(workDir().filePath(u"demo%1.db"_s.arg(n++)));
        state.ResumeTiming();
        data::fillDemo(*opened.db, {.persons = kLargePersons, .vehicles = 40, .seed = 1});
    }
}
BENCHMARK(BM_FillDemo10000Persons)->Iterations(1)->Unit(benchmark::kMillisecond);

// Opening the program's file and running the upgrade on a current file, then the login's check
// for a fresh installation: everything before the login dialog shows.
void BM_StartupToLoginOnCurrentFile(benchmark::State& state)
{
    const QString path = largeFile();
    for (auto _ : state) {
        data::OpenedDatabase opened = data::openProgramDatabase(path);
        benchmark::DoNotOptimize(data::isFreshInstall(*opened.db));
        if (!opened.upgrade.stepsRun.isEmpty()) state.SkipWithError("the file was not current");
    }
}
BENCHMARK(BM_StartupToLoginOnCurrentFile)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_UpgradeOfABaseOnlyFile(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<db::Database>(workDir().filePath(u"base%1.db"_s.arg(n++)));
        data::createBaseSchema(*db);
        state.ResumeTiming();
        const data::UpgradeReport r = data::runUpgrade(*db);
        if (!r.ok()) state.SkipWithError(r.error.toStdString().c_str());
    }
}
BENCHMARK(BM_UpgradeOfABaseOnlyFile)->Iterations(10)->Unit(benchmark::kMillisecond);

void openDataset(benchmark::State& state, const QString& sql)
{
    db::Database db(largeFile());
    for (auto _ : state) {
        db::Dataset ds(db, u"Bench"_s, sql);
        ds.open();
        if (ds.recordCount() != kLargePersons) state.SkipWithError("wrong row count");
    }
}

void BM_OpenPersonelDataset(benchmark::State& state) { openDataset(state, u"Select * from Personel order by ID"_s); }
BENCHMARK(BM_OpenPersonelDataset)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OpenNavigatorQuery(benchmark::State& state) { openDataset(state, data::Dm2::navSql()); }
BENCHMARK(BM_OpenNavigatorQuery)->Iterations(5)->Unit(benchmark::kMillisecond);

// A small current file with the demo's users, for the process to log in to.
const QString& smallFile()
{
    static const QString path = [] {
        const QString p = workDir().filePath(u"small.db"_s);
        data::OpenedDatabase opened = data::openProgramDatabase(p);
        data::fillDemo(*opened.db, {.persons = 60, .vehicles = 12, .seed = 1});
        return p;
    }();
    return path;
}

// One run of `program` until its first dialog shows (the probe ends it there), in milliseconds;
// negative when it ended otherwise.
double msToFirstDialog(const QString& program, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"LD_PRELOAD"_s, QString::fromUtf8(TIRSA_STARTUP_PROBE));
    p.setProcessEnvironment(env);
    // Nothing reads its output, as when a desktop launcher starts it: a pipe read by this process
    // would wake it while the child starts, on the processors the child's threads use.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The program up to its login dialog and the bare dialog program, run in turn (which goes first
// alternates), so that a slow spell of a shared machine falls on both: the runs are short and
// easily disturbed. The time of an iteration is the program's; the counters give both medians and
// their ratio (goal: at most 1.3).
void BM_ProcessToLoginDialog(benchmark::State& state)
{
    const QString program = QString::fromUtf8(TIRSA_BINARY);
    const QStringList args{u"--database"_s, smallFile()};
    const QString bare = QString::fromUtf8(TIRSA_BARE_DIALOG);
    std::vector<double> ours, floor, ratios;
    for (auto _ : state) {
        const bool bareFirst = ours.size() % 2 == 0;
        const double b1 = bareFirst ? msToFirstDialog(bare, {}) : 0;
        const double o = msToFirstDialog(program, args);
        const double b = bareFirst ? b1 : msToFirstDialog(bare, {});
        if (o < 0 || b < 0) {
            state.SkipWithError("a process ended before its first dialog");
            return;
        }
        ours.push_back(o);
        floor.push_back(b);
        ratios.push_back(o / b);
        state.SetIterationTime(o / 1000);
    }
    state.counters["median_ms"] = median(ours);
    state.counters["floor_ms"] = median(floor);
    state.counters["ratio"] = median(ours) / median(floor);
    state.counters["paired_ratio"] = median(ratios);
}
BENCHMARK(BM_ProcessToLoginDialog)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
