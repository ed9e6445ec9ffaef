// The backup at 1,000, 10,000 and 100,000 persons (each made once with `tirsa demo --persons N`):
// wall time, CPU and peak memory of `tirsa backup` beside its floor, the sqlite3 shell's `.backup`
// followed by `PRAGMA quick_check` on the copy; beside the bare `.backup`, the shell's copy with
// the full integrity check, our backup with --full-check and our sealed backup.
// Run: ./bench/tirsa_backup_bench   (making the databases takes a minute or so)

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
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

// Person counts that every case runs at (through sizes()); main prints its rows in this same
// order.
const std::vector<int> kSizes = {1000, 10000, 100000};

using bench::Run;
using bench::spawn;

// One temporary folder for the whole process. It holds the demo databases and every copy, and
// because it is static it lasts until exit, so all cases share it.
QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Makes the demo database for `persons` with `tirsa demo` on the first call only; later calls,
// including main's size column, get the cached path. A failed demo is only reported on stderr and
// its path is still cached, so each case at that size then fails at its own spawn.
const QString& database(int persons)
{
    static std::map<int, QString> made;
    auto it = made.find(persons);
    if (it != made.end()) return it->second;
    const QString p = workDir().filePath(u"Personel-%1.db"_s.arg(persons));
    if (spawn({QStringLiteral(TIRSA_BINARY), u"demo"_s, u"--database"_s, p, u"--persons"_s, QString::number(persons)}).seconds < 0)
        std::fprintf(stderr, "tirsa demo failed\n");
    return made.emplace(persons, p).first->second;
}

QString shell() { return QStandardPaths::findExecutable(u"sqlite3"_s); }

QString extension()
{
    QString e = QStringLiteral(TIRSA_EXTENSION);
    // For example "/x/ext.so" becomes "/x/ext".
    e.chop(3); // ".so": the shell adds it
    return e;
}

// Best run by kind and size.
std::map<std::pair<std::string, int>, Run>& results()
{
    // Keyed by the kind's label and the person count. measure writes an entry and main reads them
    // all after every case has run.
    static std::map<std::pair<std::string, int>, Run> r;
    return r;
}

// Runs `one` once per iteration after `prepare`, timing only `one`; keeps the best run.
template <typename Prepare, typename One>
void measure(benchmark::State& state, const char* name, Prepare prepare, One one)
{
    const int persons = int(state.range(0));
    // Makes the database before the loop, so no timed `one` waits on `tirsa demo`.
    database(persons);
    // Starts above any real run, so the first iteration that succeeds always replaces it. The
    // counters then show the fastest run with its own CPU time and peak memory, not an average.
    Run best{1e9, 0, 0};
    for (auto _ : state) {
        prepare();
        const Run r = one(persons);
        // A failed spawn skips the whole case, so results() gets no entry and main leaves that row
        // out.
        if (r.seconds < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        // With UseManualTime only the child processes' wall time counts, so the deletions in
        // `prepare` are never timed.
        state.SetIterationTime(r.seconds);
        if (r.seconds < best.seconds) best = r;
    }
    state.counters["peak_kB"] = double(best.peakKb);
    state.counters["cpu_s"] = best.cpuSeconds;
    results()[{name, persons}] = best;
}

Run shellCopyThen(int persons, const QString& out, const char* pragma, bool ignoreChecks = false)
{
    const Run copy = spawn({shell(), database(persons), u".backup "_s + out});
    if (!pragma) return copy;
    QStringList check{shell(), out, u".load "_s + extension()};
    if (ignoreChecks) check << u"PRAGMA ignore_check_constraints=1"_s;
    const Run checked = spawn(check << QString::fromLatin1(pragma));
    // Either part failing makes the whole a failure, which measure turns into a skipped case.
    if (copy.seconds < 0 || checked.seconds < 0) return Run{-1, 0, 0};
    return Run{copy.seconds + checked.seconds, std::max(copy.peakKb, checked.peakKb), copy.cpuSeconds + checked.cpuSeconds};
}

// These labels are both the keys of results() and the printed row names; main looks rows up by
// these same strings.
constexpr const char* kShell = "sqlite3 .backup";
constexpr const char* kFloor = "sqlite3 .backup, quick_check (floor)";
// The shell's quick check also evaluates every CHECK constraint (the columns' widths and ranges),
// which ours leaves out as a page copy cannot change a value: the same work as ours.
constexpr const char* kFloorSameWork = "sqlite3 .backup, quick_check, no CHECKs";
constexpr const char* kShellFull = "sqlite3 .backup, integrity_check";
constexpr const char* kOurs = "tirsa backup";
constexpr const char* kOursFull = "tirsa backup --full-check";
constexpr const char* kOursSealed = "tirsa backup --encrypt";

void BM_SqliteShellBackup(benchmark::State& state)
{
    // Skips the case when no sqlite3 is found on PATH, since findExecutable then returns an empty
    // string.
    if (shell().isEmpty()) return state.SkipWithError("sqlite3 is not installed");
    // `prepare` removes the earlier copy, so `.backup` always writes a fresh file.
    const QString out = workDir().filePath(u"shell.db"_s);
    measure(
        state, kShell, [&] { QFile::remove(out); }, [&](int n) { return shellCopyThen(n, out, nullptr); });
}

void BM_SqliteShellBackupAndQuickCheck(benchmark::State& state)
{
    if (shell().isEmpty()) return state.SkipWithError("sqlite3 is not installed");
    const QString out = workDir().filePath(u"quick.db"_s);
    measure(
        state, kFloor, [&] { QFile::remove(out); }, [&](int n) { return shellCopyThen(n, out, "PRAGMA quick_check"); });
}

void BM_SqliteShellBackupAndQuickCheckWithoutChecks(benchmark::State& state)
{
    if (shell().isEmpty()) return state.SkipWithError("sqlite3 is not installed");
    const QString out = workDir().filePath(u"same.db"_s);
    measure(
        state, kFloorSameWork, [&] { QFile::remove(out); }, [&](int n) { return shellCopyThen(n, out, "PRAGMA quick_check", true); });
}

void BM_SqliteShellBackupAndIntegrityCheck(benchmark::State& state)
{
    if (shell().isEmpty()) return state.SkipWithError("sqlite3 is not installed");
    const QString out = workDir().filePath(u"checked.db"_s);
    measure(
        state, kShellFull, [&] { QFile::remove(out); }, [&](int n) { return shellCopyThen(n, out, "PRAGMA integrity_check"); });
}

Run ours(int persons, const QString& folder, const QStringList& extra)
{
    // Any `extra` options go after the database and target folder.
    return spawn(QStringList{QStringLiteral(TIRSA_BINARY), u"backup"_s, u"--database"_s, database(persons), u"--to"_s, folder} + extra);
}

void BM_TirsaBackup(benchmark::State& state)
{
    // All three tirsa cases use this one folder, and it is emptied before each iteration, so no
    // earlier backup is ever in it.
    const QString folder = workDir().filePath(u"TirsaYedek"_s);
    measure(
        state, kOurs, [&] { QDir(folder).removeRecursively(); }, [&](int n) { return ours(n, folder, {}); });
}

void BM_TirsaBackupFullCheck(benchmark::State& state)
{
    const QString folder = workDir().filePath(u"TirsaYedek"_s);
    measure(
        state, kOursFull, [&] { QDir(folder).removeRecursively(); }, [&](int n) { return ours(n, folder, {u"--full-check"_s}); });
}

void BM_TirsaBackupSealed(benchmark::State& state)
{
    const QString folder = workDir().filePath(u"TirsaYedek"_s);
    // The child process inherits this variable. It is unset afterwards, so the cases that run
    // later see no passphrase.
    qputenv("TIRSA_BACKUP_PASSPHRASE", "ölçüm için bir parola");
    measure(
        state, kOursSealed, [&] { QDir(folder).removeRecursively(); }, [&](int n) { return ours(n, folder, {u"--encrypt"_s}); });
    qunsetenv("TIRSA_BACKUP_PASSPHRASE");
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : kSizes) b->Arg(n);
    // Three iterations per size, which matches the "best of 3" that main prints.
    b->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SqliteShellBackup)->Apply(sizes);
BENCHMARK(BM_SqliteShellBackupAndQuickCheck)->Apply(sizes);
BENCHMARK(BM_SqliteShellBackupAndQuickCheckWithoutChecks)->Apply(sizes);
BENCHMARK(BM_SqliteShellBackupAndIntegrityCheck)->Apply(sizes);
BENCHMARK(BM_TirsaBackup)->Apply(sizes);
BENCHMARK(BM_TirsaBackupFullCheck)->Apply(sizes);
BENCHMARK(BM_TirsaBackupSealed)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Stops with exit code 1 on an unknown option, before any database is made.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto& r = results();
    double load[3] = {0, 0, 0};
    // -1 in the header means the load average could not be read.
    if (getloadavg(load, 3) < 0) load[0] = -1;
    std::printf("\nBackup, best of 3 (load average %.2f):\n", load[0]);
    for (int n : kSizes) {
        const auto floor = r.find({kFloor, n});
        // File size in decimal MB; for example, 12,345,678 bytes prints as 12.3.
        std::printf("  %d persons (%.1f MB)\n", n, double(QFile(database(n)).size()) / 1e6);
        std::printf("    %-40s %8s %8s %10s %9s\n", "", "seconds", "cpu s", "peak kB", "/ floor");
        for (const char* kind : {kShell, kFloor, kFloorSameWork, kShellFull, kOurs, kOursFull, kOursSealed}) {
            const auto it = r.find({kind, n});
            if (it == r.end()) continue;
            // Time relative to the floor row at the same size, or 0 when the floor is missing or
            // took no time. For example, 1.2 s against a floor of 0.8 s gives 1.50, the goal's
            // limit.
            const double ratio = floor != r.end() && floor->second.seconds > 0 ? it->second.seconds / floor->second.seconds : 0;
            std::printf("    %-40s %8.3f %8.3f %10ld %9.2f\n", kind, it->second.seconds, it->second.cpuSeconds, it->second.peakKb, ratio);
        }
    }
    // Growth of our backup from 10,000 to 100,000 persons, printed only when both ran. For
    // example, 0.4 s to 4.4 s prints x11.00.
    const auto at10k = r.find({kOurs, 10000}), at100k = r.find({kOurs, 100000});
    if (at10k != r.end() && at100k != r.end() && at10k->second.seconds > 0)
        std::printf("  tirsa backup 10k -> 100k: x%.2f\n", at100k->second.seconds / at10k->second.seconds);
    std::printf("  goal: tirsa backup / (sqlite3 .backup, quick_check) <= 1.5; beside the same work: %s\n", kFloorSameWork);
    return 0;
}
