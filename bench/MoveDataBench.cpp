// Moving data at the engines' own speed, whole processes, each beside its floor:
//   copy       `tirsa copy` of a demo file into a new server database, beside loading the same
//              result with `psql -1 -f` from a `pg_dump` of it          (goal: <= 1.5x the floor)
//   txt/html/xml  `tirsa export navigator`, beside the sqlite3 shell printing the navigator's
//              query with the program's extension into a file           (goal: <= 1.5x the floor)
// at 10,000 persons (and 100,000 with TIRSA_BENCH_LARGE=1: making and copying that file takes
// many minutes). The server is TIRSA_PG_URL's (scripts/pg-cluster.sh start DIR prints one); the
// copy is skipped without it. Set TIRSA_BENCH_FILES to a folder to keep the demo files.
//
// Measured on the shared 2-core machine (load 3 to 5, which slows the floors too), whole
// processes, medians of runs taken in turn with the floor (demo files of 10,000 and 100,000
// persons, PostgreSQL 15 on a local socket); the copy with a fresh database made for each run
// outside the timing, as this program does:
//                       10,000 persons                     100,000 persons
//   copy                1.78 s / floor 0.95 s = 1.87       13.6 s / floor 9.8 s = 1.48
//                       (was 10.9x, then 2.0; medians of four calls of 11 to 15 pairs 1.75,
//                       1.87, 1.89 (autovacuum off), 1.91, the pairs spread 1.2-3.2; client CPU
//                       0.31 s, peak 34 MiB; 100,000: 4 pairs spread 1.27-1.64, client CPU
//                       2.4 s, peak 34.5 MiB)
//   export txt          0.183 / 0.124 = 1.44 (cpu 1.42)    0.68 / 0.83 = 1.01 (cpu 1.13)
//   export html         0.148 / 0.113 = 1.62 (cpu 1.45)    1.02 / 0.81 = 1.26 (cpu 1.26)
//   export xml          0.239 / 0.149 = 1.79 (cpu 1.57)    0.81 / 0.54 = 1.57 (cpu 1.48)
//                       then, with farm-bench (pairs in turn, medians, load 2 to 6):
//                       cpu 0.068 / 0.044 = 1.51-1.56      cpu 0.466 / 0.334 = 1.40
//                       (wall 1.57-1.60 on a quiet spell)  (wall 0.58 / 0.42 = 1.47-1.50)
// The copy asks the catalog once a transaction, answers the upgrade's probes from it and sends
// savepoints with the next statement; the primary keys are made after the rows like the other
// indexes, and the identities numbered on after that; the file is read on a thread of its own,
// the next chunk while the server takes in the one before, a table's first chunks small. What is
// left at 10,000 persons is CPU on both sides on a loaded machine: the server's schema steps
// (about 100 statements and the catalog reads between them) and its statistics, and the client's
// reading of the file into rows. The exports at 10,000 persons spend about a third of their CPU
// starting the process and opening the file (the history's entry goes through the connection that
// read the list); XML writes a row's cells on the row's line, still about 3.8 times the bytes of
// the shell's text (an element and its field attribute a cell), handed to the disk as they are
// written and synced before the rename. Counted in instructions at 10,000 persons (callgrind),
// the export runs 335 million to the shell's 260: half reading the rows into the row store, a
// third writing the XML, 5% the dynamic linking of the program's start.
// Run: ./bench/tirsa_move_data_bench

#include "data/Dm2.h"
#include "db/JetSelect.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "DemoFiles.h"
#include "Spawn.h"

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

using bench::Run;
using bench::spawn;

QString serverUrl() { return QString::fromUtf8(qgetenv("TIRSA_PG_URL")); }

// The address of database `name` on the server of TIRSA_PG_URL.
QString withDatabase(const QString& name)
{
    QUrl u(serverUrl());
    u.setPath(u'/' + name);
    return u.toString();
}

bool psql(const QString& sql) { return spawn({u"psql"_s, u"-q"_s, u"-X"_s, u"-d"_s, serverUrl(), u"-c"_s, sql}).seconds >= 0; }

// The floor's script makes the collation and functions itself, so its database starts from
// template0; the program's from the server's usual template.
bool freshDatabase(const QString& name, const QString& from = u"template1"_s)
{
    return psql(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(name)) && psql(u"CREATE DATABASE %1 TEMPLATE %2"_s.arg(name, from));
}

struct Figures {
    Run ours, floor;
    int pairs = 0;
    double ratioSum = 0;
};

std::map<std::string, Figures>& results()
{
    static std::map<std::string, Figures> r;
    return r;
}

// Runs ours and the floor in turn, once each per iteration; keeps each one's best run and the
// mean of the pairs' ratios.
template <typename Ours, typename Floor>
void pairs(benchmark::State& state, const std::string& name, Ours ours, Floor floor)
{
    Figures& f = results()[name];
    f.ours.seconds = f.floor.seconds = 1e9;
    for (auto _ : state) {
        const Run a = ours(), b = floor();
        if (a.seconds < 0 || b.seconds < 0) {
            state.SkipWithError("a command failed");
            return;
        }
        state.SetIterationTime(a.seconds);
        if (a.seconds < f.ours.seconds) f.ours = a;
        if (b.seconds < f.floor.seconds) f.floor = b;
        f.ratioSum += a.seconds / b.seconds;
        ++f.pairs;
    }
    state.counters["floor_s"] = f.floor.seconds;
    state.counters["ratio"] = f.ratioSum / std::max(1, f.pairs);
}

void BM_Copy(benchmark::State& state)
{
    if (serverUrl().isEmpty()) return state.SkipWithError("TIRSA_PG_URL is not set");
    const int persons = int(state.range(0));
    const QString file = bench::demoFile(persons);
    const QString ours = u"tirsa_bench_copy"_s, floor = u"tirsa_bench_copy_floor"_s;
    const QString dump = QDir(bench::folder()).filePath(u"copy-%1.sql"_s.arg(persons));
    // The floor's script: a dump of what the copy makes.
    if (!freshDatabase(ours) ||
        spawn({QStringLiteral(TIRSA_BINARY), u"copy"_s, u"--from"_s, file, u"--to"_s, withDatabase(ours)}).seconds < 0 ||
        spawn({u"pg_dump"_s, u"--no-owner"_s, u"-f"_s, dump, u"-d"_s, withDatabase(ours)}).seconds < 0)
        return state.SkipWithError("the copy or pg_dump failed");
    pairs(
        state, "copy " + std::to_string(persons),
        [&] {
            if (!freshDatabase(ours)) return Run{-1, 0};
            return spawn({QStringLiteral(TIRSA_BINARY), u"copy"_s, u"--from"_s, file, u"--to"_s, withDatabase(ours)});
        },
        [&] {
            if (!freshDatabase(floor, u"template0"_s)) return Run{-1, 0};
            return spawn(
                {u"psql"_s, u"-q"_s, u"-X"_s, u"-1"_s, u"-v"_s, u"ON_ERROR_STOP=1"_s, u"-f"_s, dump, u"-d"_s, withDatabase(floor)});
        });
    psql(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(ours));
    psql(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(floor));
}
BENCHMARK(BM_Copy)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state)
{
    const QString shell = QStandardPaths::findExecutable(u"sqlite3"_s);
    if (shell.isEmpty()) return state.SkipWithError("sqlite3 is not installed");
    static const char* const formats[] = {"txt", "html", "xml"};
    const QString format = QString::fromLatin1(formats[state.range(1)]);
    const int persons = int(state.range(0));
    const QString file = bench::demoFile(persons);
    const QString out = QDir(bench::folder()).filePath(u"nav."_s + format), floorOut = QDir(bench::folder()).filePath(u"nav-shell.txt"_s);
    QString extension = QStringLiteral(TIRSA_EXTENSION);
    extension.chop(3); // ".so": the shell adds it
    const QString query = db::JetSelect::prepare(data::Dm2::navSql());
    // The floor's query as the program runs it, for a run by hand with the shell.
    if (QFile f(QDir(bench::folder()).filePath(u"nav-floor.sql"_s)); f.open(QIODevice::WriteOnly)) f.write(query.toUtf8());
    pairs(
        state, "export " + format.toStdString() + " " + std::to_string(persons),
        [&] {
            return spawn(
                {QStringLiteral(TIRSA_BINARY), u"export"_s, u"navigator"_s, u"--format"_s, format, u"--out"_s, out, u"--database"_s, file});
        },
        [&] {
            return spawn({shell, u"-readonly"_s, u"-separator"_s, u"\t"_s, u"-cmd"_s, u".load "_s + extension, u"-cmd"_s,
                          u".output "_s + floorOut, file, query});
        });
}

void exportArgs(benchmark::internal::Benchmark* b)
{
    for (int format = 0; format < 3; ++format) {
        b->Args({10000, format});
        if (!qgetenv("TIRSA_BENCH_LARGE").isEmpty()) b->Args({100000, format});
    }
}
BENCHMARK(BM_Export)->Apply(exportArgs)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void largeCopy(benchmark::internal::Benchmark* b)
{
    if (!qgetenv("TIRSA_BENCH_LARGE").isEmpty()) b->Arg(100000);
}
BENCHMARK(BM_Copy)->Apply(largeCopy)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n  %-22s %9s %9s %9s %11s %11s\n", "", "ours s", "floor s", "ratio", "ours peak", "floor peak");
    for (const auto& [name, f] : results())
        std::printf("  %-22s %9.3f %9.3f %9.2f %8ld kB %8ld kB\n", name.c_str(), f.ours.seconds, f.floor.seconds,
                    f.ratioSum / std::max(1, f.pairs), f.ours.peakKb, f.floor.peakKb);
    std::printf("  goal: every ratio <= 1.5 (the mean of the pairs' ratios; seconds are the best run)\n");
    return 0;
}
