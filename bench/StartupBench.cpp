// Start-up work up to the login, the upgrade of an old file, and the two widest list queries on
// a large file (10,000 persons).

#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "data/Dm2.h"
#include "data/Schema.h"
#include "data/Upgrade.h"
#include "data/Users.h"
#include "db/Dataset.h"

#include <QCoreApplication>
#include <QTemporaryDir>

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
