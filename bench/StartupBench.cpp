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
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

// Median of the runs, which are short and so easily disturbed; one figure per benchmark.
void processToFirstDialog(benchmark::State& state, const QString& program, const QStringList& args)
{
    std::vector<double> runs;
    for (auto _ : state) {
        const double ms = msToFirstDialog(program, args);
        if (ms < 0) {
            state.SkipWithError("the process ended before its first dialog");
            return;
        }
        runs.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    std::sort(runs.begin(), runs.end());
    state.counters["median_ms"] = runs[runs.size() / 2];
}

double g_bareMedian = 0;

void BM_BareQtDialogProcess(benchmark::State& state)
{
    processToFirstDialog(state, QString::fromUtf8(TIRSA_BARE_DIALOG), {});
    g_bareMedian = state.counters["median_ms"];
}
BENCHMARK(BM_BareQtDialogProcess)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProcessToLoginDialog(benchmark::State& state)
{
    processToFirstDialog(state, QString::fromUtf8(TIRSA_BINARY), {u"--database"_s, smallFile()});
    state.counters["floor_ms"] = g_bareMedian;
    state.counters["goal_ms"] = 1.3 * g_bareMedian;
}
BENCHMARK(BM_ProcessToLoginDialog)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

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
