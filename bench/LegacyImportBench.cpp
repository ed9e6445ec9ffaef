// The import of an older installation's file with 10,000 persons, 100,000 salary lines and 1,000
// photographs: the dry run and the import beside `mdb-export` of the same tables to /dev/null.
// Goal: the import takes at most twice as long as mdb-export. Peak memory is reported (rows are
// streamed, so it stays far below the file's size).
// Run: ./bench/tirsa_legacy_bench   (writing the old file takes a minute or so)

#include "PeakMemory.h"

#include "legacy/LegacyImport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Sizes of the old file. Only persons 1 to 1,000 (i <= kPhotos) carry a photograph. Salary line i
// points at person 1 + i % kPersons, so every person gets exactly ten lines.
constexpr int kPersons = 10000;
constexpr int kSalaryLines = 100000;
constexpr int kPhotos = 1000;
// The same password is written into the old file's layout and passed in the import's options, so
// the import can open the file it is given.
const QString kPassword = u"kovrantelimazuxeg"_s;

// One temporary folder for the whole run holds the layout JSON, the old file and the new database.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Builds one column of the layout for the writer script. A size of zero leaves "size" out, as for
// the counter, datetime, currency, ole, memo and long columns.
QJsonObject col(const QString& name, const QString& type, int size = 0)
{
    QJsonObject c{{u"name"_s, name}, {u"type"_s, type}};
    if (size) c.insert(u"size"_s, size);
    return c;
}

// Writes the old file once per run of the program.
const QString& oldFile()
{
    // Built on the first call and kept in a function-local static, so all three benchmarks share
    // one file. The fixed seed 42 makes the photograph bytes the same on every run.
    static const QString path = [] {
        QRandomGenerator gen(42);
        QJsonArray persons;
        for (int i = 1; i <= kPersons; ++i) {
            QJsonValue photo;
            if (i <= kPhotos) {
                // Each photograph is 20,000 random bytes, passed to the script as Base64 text
                // because JSON cannot hold raw bytes.
                QByteArray b(20000, Qt::Uninitialized);
                for (char& c : b) c = char(gen.bounded(256));
                photo = QString::fromLatin1(b.toBase64());
            }
            // Values follow the Personel columns below in order. Resim stays null after the first
            // 1,000 persons, and FirmaID runs from 1 to 5.
            persons.append(QJsonArray{i, u"Ad %1"_s.arg(i), u"Şükrü Öztürk %1"_s.arg(i), u"1970-05-17T08:30:00"_s, u"12345.6789"_s, photo,
                                      u"İzmir, Çankaya mahallesi, sokak %1"_s.arg(i), 1 + i % 5});
        }
        // Salary lines spread over months 1 to 12 and years 2000 to 2019. Amounts run from 0.25 to
        // 8999.25.
        QJsonArray lines;
        for (int i = 1; i <= kSalaryLines; ++i)
            lines.append(QJsonArray{i, 1 + i % kPersons, 1 + i % 12, 2000 + i % 20, u"Maaş"_s, u"%1.25"_s.arg(i % 9000)});
        const QJsonObject layout{
            {u"password"_s, kPassword},
            {u"tables"_s, QJsonArray{
                              QJsonObject{{u"name"_s, u"Personel"_s},
                                          {u"columns"_s, QJsonArray{col(u"ID"_s, u"counter"_s), col(u"Adi"_s, u"text"_s, 25),
                                                                    col(u"AdSoyad"_s, u"text"_s, 50), col(u"DogumTarih"_s, u"datetime"_s),
                                                                    col(u"Maas"_s, u"currency"_s), col(u"Resim"_s, u"ole"_s),
                                                                    col(u"Adres"_s, u"memo"_s), col(u"FirmaID"_s, u"long"_s)}},
                                          {u"rows"_s, persons}},
                              QJsonObject{{u"name"_s, u"PerMaas"_s},
                                          {u"columns"_s, QJsonArray{col(u"ID"_s, u"counter"_s), col(u"PersonelID"_s, u"long"_s),
                                                                    col(u"MaasDonemAy"_s, u"long"_s), col(u"MaasDonemYil"_s, u"long"_s),
                                                                    col(u"MaasTur"_s, u"text"_s, 20), col(u"Maas"_s, u"currency"_s)}},
                                          {u"rows"_s, lines}},
                          }}};
        const QString json = folder().filePath(u"tables.json"_s);
        QFile f(json);
        // A failure to write the layout or the file aborts the whole program, since no benchmark
        // can run without the file.
        if (!f.open(QIODevice::WriteOnly)) std::abort();
        f.write(QJsonDocument(layout).toJson(QJsonDocument::Compact));
        f.close();
        const QString mdb = folder().filePath(u"Personel.mdb"_s);
        QProcess p;
        // The writer script's path comes from the build as TIRSA_JET4WRITE. waitForFinished(-1)
        // waits with no time limit, because the writing takes about a minute.
        p.start(u"python3"_s, {QStringLiteral(TIRSA_JET4WRITE), mdb, json});
        p.waitForFinished(-1);
        // On a nonzero exit the script's error output is printed before aborting.
        if (p.exitCode() != 0) {
            std::fprintf(stderr, "jet4write failed: %s\n", p.readAllStandardError().constData());
            std::abort();
        }
        return mdb;
    }();
    return path;
}

// Starts the peak-memory count afresh, so that the figure is the import's own and not the
// writing of the old file's layout before it; returns the memory resident now (MiB), which the
// peak includes.
double resetPeakMemory()
{
    // Writing 5 to clear_refs resets the kernel's peak resident size to the current size. If the
    // file can't be opened, the peak still includes the writing of the old file.
    QFile f(u"/proc/self/clear_refs"_s);
    if (f.open(QIODevice::WriteOnly)) f.write("5");
    f.close();
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double runImport(bool dryRun)
{
    const QString target = folder().filePath(u"new.db"_s);
    // Removes the previous iteration's database so each import starts from an empty target.
    QFile::remove(target);
    tirsa::legacy::ImportOptions o;
    o.source = oldFile();
    o.password = kPassword;
    o.target = target;
    o.dryRun = dryRun;
    QElapsedTimer t;
    t.start();
    // Only this call is timed. A failed import still returns its time, with its error printed to
    // stderr.
    const tirsa::legacy::ImportReport r = tirsa::legacy::importLegacyFile(o);
    const double s = t.nsecsElapsed() / 1e9;
    if (!r.ok()) std::fprintf(stderr, "%s\n", qPrintable(r.error));
    return s;
}

double runMdbExport()
{
    QElapsedTimer t;
    t.start();
    // Both tables are exported with binary columns raw and the output discarded, so the time
    // measures reading the file.
    for (const QString& table : {u"Personel"_s, u"PerMaas"_s}) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(u"mdb-export"_s, {u"-b"_s, u"raw"_s, oldFile(), table});
        p.waitForFinished(-1);
    }
    return t.nsecsElapsed() / 1e9;
}

void BM_MdbExport(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(u"mdb-export"_s).isEmpty()) {
        state.SkipWithError("mdb-export is not installed (scripts/install-deps.sh installs mdbtools)");
        return;
    }
    // Called before the loop so that writing the old file is never inside a timed iteration.
    oldFile();
    // With manual time, each iteration reports runMdbExport's wall time as its own.
    for (auto _ : state) state.SetIterationTime(runMdbExport());
}

void BM_DryRun(benchmark::State& state)
{
    oldFile();
    const double before = resetPeakMemory();
    for (auto _ : state) state.SetIterationTime(runImport(true));
    state.counters["peak_MiB"] = tirsa::bench::peakRssMb();
    state.counters["rss_before_MiB"] = before;
}

void BM_Import(benchmark::State& state)
{
    oldFile();
    const double before = resetPeakMemory();
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const double s = runImport(false);
        state.SetIterationTime(s);
        ours += s;
        // mdb-export runs while timing is paused, so the reported time is the import's alone while
        // floor still collects the export time for the ratio.
        state.PauseTiming();
        floor += runMdbExport();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = tirsa::bench::peakRssMb();
    state.counters["ours_ms"] = 1000.0 * ours / double(state.iterations());
    state.counters["mdb_export_ms"] = 1000.0 * floor / double(state.iterations());
    // Ratio of total import seconds to total export seconds. For example, 3.0 s against 1.5 s
    // gives 2.0. Without any export time the ratio is 0.
    state.counters["times_mdb_export"] = floor > 0 ? ours / floor : 0; // goal: at most 2
    state.counters["rss_before_MiB"] = before;
    state.counters["old_file_MiB"] = QFileInfo(oldFile()).size() / 1048576.0;
}

} // namespace

// Three manually timed iterations each, since every iteration reads the whole file.
BENCHMARK(BM_MdbExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DryRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Import)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
