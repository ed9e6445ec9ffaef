// The backup of a database with 100,000 persons (made once with `tirsa demo --persons 100000`):
// wall time and peak memory of `tirsa backup` beside `sqlite3 FILE ".backup OUT"`, and beside the
// shell doing the same work as ours: the copy followed by PRAGMA integrity_check on it.
// Run: ./bench/tirsa_backup_bench   (making the database takes a minute or so)

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "Spawn.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

constexpr int kPersons = 100000;

using bench::Run;
using bench::spawn;

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

const QString& database()
{
    static const QString path = [] {
        const QString p = workDir().filePath(u"Personel.db"_s);
        if (spawn({QStringLiteral(TIRSA_BINARY), u"demo"_s, u"--database"_s, p, u"--persons"_s, QString::number(kPersons)}).seconds < 0)
            std::fprintf(stderr, "tirsa demo failed\n");
        return p;
    }();
    return path;
}

QString shell() { return QStandardPaths::findExecutable(u"sqlite3"_s); }

std::map<std::string, Run>& results()
{
    static std::map<std::string, Run> r;
    return r;
}

// Runs `one` once per iteration after `prepare`, timing only `one`; keeps the best run.
template <typename Prepare, typename One>
void measure(benchmark::State& state, const char* name, Prepare prepare, One one)
{
    Run best{1e9, 0};
    for (auto _ : state) {
        prepare();
        const Run r = one();
        if (r.seconds < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(r.seconds);
        if (r.seconds < best.seconds) best = r;
    }
    state.counters["peak_kB"] = double(best.peakKb);
    results()[name] = best;
}

void BM_SqliteShellBackup(benchmark::State& state)
{
    if (shell().isEmpty()) return state.SkipWithError("sqlite3 is not installed");
    const QString out = workDir().filePath(u"shell.db"_s);
    measure(
        state, "sqlite3 .backup", [&] { QFile::remove(out); },
        [&] {
            return spawn({shell(), database(), u".backup "_s + out});
        });
}
BENCHMARK(BM_SqliteShellBackup)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SqliteShellBackupAndIntegrityCheck(benchmark::State& state)
{
    if (shell().isEmpty()) return state.SkipWithError("sqlite3 is not installed");
    const QString out = workDir().filePath(u"checked.db"_s);
    QString extension = QStringLiteral(TIRSA_EXTENSION);
    extension.chop(3); // ".so": the shell adds it
    measure(
        state, "sqlite3 .backup, then PRAGMA integrity_check", [&] { QFile::remove(out); },
        [&] {
            const Run copy = spawn({shell(), database(), u".backup "_s + out});
            const Run check = spawn({shell(), out, u".load "_s + extension, u"PRAGMA integrity_check"_s});
            if (copy.seconds < 0 || check.seconds < 0) return Run{-1, 0};
            return Run{copy.seconds + check.seconds, std::max(copy.peakKb, check.peakKb)};
        });
}
BENCHMARK(BM_SqliteShellBackupAndIntegrityCheck)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TirsaBackup(benchmark::State& state)
{
    const QString folder = workDir().filePath(u"TirsaYedek"_s);
    measure(
        state, "tirsa backup", [&] { QDir(folder).removeRecursively(); },
        [&] {
            return spawn({QStringLiteral(TIRSA_BINARY), u"backup"_s, u"--database"_s, database(), u"--to"_s, folder});
        });
}
BENCHMARK(BM_TirsaBackup)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto& r = results();
    const auto ours = r.find("tirsa backup");
    if (ours == r.end()) return 0;
    std::printf("\nBackup of %d persons (%.0f MB), best of 3:\n", kPersons, double(QFile(database()).size()) / 1e6);
    std::printf("  %-44s %8s %10s %8s\n", "", "seconds", "peak kB", "ours/it");
    for (const auto& [name, run] : r)
        std::printf("  %-44s %8.2f %10ld %8.2f\n", name.c_str(), run.seconds, run.peakKb, ours->second.seconds / run.seconds);
    std::printf("  goal: tirsa backup / sqlite3 .backup <= 1.2\n");
    return 0;
}
