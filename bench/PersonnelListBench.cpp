// The personnel list window's datasets, the navigator's list and its spreadsheet export, on files
// made with `tirsa demo --persons N` for 10,000 and 100,000 persons. Each figure stands beside its
// floor:
//   datasets open     the same SQL stepped with the sqlite3 library alone, every cell read
//                     (goal: <= 2x the floor; <= 300 MiB held at 100,000 persons)
//   read in parts     the same datasets as the window reads them: the first 300 rows of each, then
//                     the rest in parts of 25 ms (goal: <= 1.3x the floor; the first rows within
//                     200 ms). Measured (load 2.6): first rows 5 ms at 10,000 and 100,000 persons;
//                     whole 121 / 1234 ms against the floor's 73 / 764 ms (1.67 / 1.62), the same as
//                     the whole read at once (1.66 / 1.67): a tenth of it is the UTF-8 check of
//                     each text cell.
//   Nav open          the same                                        (goal: <= 2x the floor)
//   .xlsx export      `tirsa export navigator --format xlsx`, the whole process, beside a program
//                     writing the same cells with libxlsxwriter alone (goal: <= 1.5x, <= 150 MB peak)
// "held_mib" is the heap the open datasets hold. Making the 100,000-person file takes minutes: set
// TIRSA_BENCH_FILES to a folder to keep the files between runs.
// Run: ./bench/tirsa_personnel_list_bench

#include "app/FrmNavigator.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/JetFunctions.h"
#include "db/JetSelect.h"
#include "listview/ListColumn.h"
#include "personnel/FrmPersonel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <malloc.h>

#include "PeakMemory.h"
#include "DemoFiles.h"
#include "Spawn.h"
#include "WindowDatasets.h"

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

std::string g_self; // this program, for the floor of the export run as a process of its own

using bench::Run;
using bench::demoFile;
using bench::folder;
using bench::spawn;



double heapMib()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// SQLite's own connection to the file, with the dialect's functions and collation: the floor.
class FloorConnection {
public:
    explicit FloorConnection(const QString& file)
    {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK)
            db::registerJetFunctions(m_db);
    }
    ~FloorConnection() { sqlite3_close(m_db); }
    FloorConnection(const FloorConnection&) = delete;
    FloorConnection& operator=(const FloorConnection&) = delete;
    sqlite3* get() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// Every row of every statement stepped through, each cell read in its own type.
quint64 stepAll(sqlite3* db, const QStringList& sqls)
{
    quint64 sum = 0;
    for (const QString& sql : sqls) {
        const QByteArray utf8 = db::JetSelect::prepare(sql).toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) return 0;
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: sum += quint64(sqlite3_column_int64(st, i)); break;
                case SQLITE_FLOAT: sum += quint64(sqlite3_column_double(st, i)); break;
                case SQLITE_TEXT:
                    sum += reinterpret_cast<quintptr>(sqlite3_column_text(st, i)) & 1;
                    sum += quint64(sqlite3_column_bytes(st, i));
                    break;
                case SQLITE_BLOB:
                    sum += reinterpret_cast<quintptr>(sqlite3_column_blob(st, i)) & 1;
                    sum += quint64(sqlite3_column_bytes(st, i));
                    break;
                default: break;
                }
            }
        }
        sqlite3_finalize(st);
    }
    return sum;
}

std::map<std::string, std::map<int, double>>& seconds()
{
    static std::map<std::string, std::map<int, double>> r;
    return r;
}

void keep(const char* name, int persons, double s)
{
    double& best = seconds()[name][persons];
    if (best == 0 || s < best) best = s;
}

template <typename Fn>
double timed(Fn fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The export runs first, while this program is small: a spawned process's peak starts from it.
std::map<std::string, long>& peaks()
{
    static std::map<std::string, long> r;
    return r;
}

void exportRun(benchmark::State& state, const char* name, const std::function<QStringList(const QString& file, const QString& out)>& argv)
{
    const int persons = int(state.range(0));
    const QString file = demoFile(persons);
    const QString out = QDir(folder()).filePath(u"nav-%1.xlsx"_s.arg(persons));
    long peak = 0;
    for (auto _ : state) {
        QFile::remove(out);
        const Run r = spawn(argv(file, out));
        if (r.seconds < 0) return state.SkipWithError("the program failed");
        state.SetIterationTime(r.seconds);
        keep(name, persons, r.seconds);
        keep((std::string(name) + ", CPU").c_str(), persons, r.cpuSeconds);
        peak = r.peakKb;
    }
    state.counters["peak_kB"] = double(peak);
    peaks()[std::string(name) + ", " + std::to_string(persons) + " persons"] = peak;
}

void BM_NavXlsxExport(benchmark::State& state)
{
    exportRun(state, ".xlsx export", [](const QString& file, const QString& out) {
        return QStringList{
            QStringLiteral(TIRSA_BINARY), u"export"_s, u"navigator"_s, u"--database"_s, file, u"--format"_s, u"xlsx"_s, u"--out"_s, out};
    });
}
BENCHMARK(BM_NavXlsxExport)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NavXlsxFloor(benchmark::State& state)
{
    exportRun(state, ".xlsx export, libxlsxwriter alone", [](const QString& file, const QString& out) {
        return QStringList{QString::fromStdString(g_self), u"--xlsx-floor"_s, file, out};
    });
}
BENCHMARK(BM_NavXlsxFloor)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

using tirsa::bench::WindowDatasets;

void BM_PersonnelWindowDatasets(benchmark::State& state)
{
    const int persons = int(state.range(0));
    db::Database db(demoFile(persons));
    double held = 0;
    for (auto _ : state) {
        WindowDatasets w(db);
        const double before = heapMib();
        const double s = timed([&] {
            for (db::Dataset* ds : w.all()) ds->open();
        });
        held = heapMib() - before;
        state.SetIterationTime(s);
        keep("window datasets", persons, s);
        benchmark::DoNotOptimize(w.query.recordCount());
    }
    state.counters["held_mib"] = held;
    state.counters["peak_rss_mb"] = bench::peakRssMb();
}
BENCHMARK(BM_PersonnelWindowDatasets)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// As the window reads them: the first rows of each, then the rest in parts between events
// (nothing else running here, so the parts follow each other at once).
void BM_PersonnelWindowDatasetsInParts(benchmark::State& state)
{
    const int persons = int(state.range(0));
    db::Database db(demoFile(persons));
    double first = 0;
    for (auto _ : state) {
        WindowDatasets w(db);
        const auto start = std::chrono::steady_clock::now();
        for (db::Dataset* ds : w.all()) ds->openFirst(300);
        const double shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (db::Dataset* ds : w.all())
            while (ds->fetchMore(25)) {}
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        keep("read in parts", persons, s);
        keep("first rows", persons, shown);
        first = shown;
        benchmark::DoNotOptimize(w.query.recordCount());
    }
    state.counters["first_rows_ms"] = first * 1e3;
}
BENCHMARK(BM_PersonnelWindowDatasetsInParts)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PersonnelWindowDatasetsFloor(benchmark::State& state)
{
    const int persons = int(state.range(0));
    db::Database db(demoFile(persons));
    WindowDatasets w(db);
    QStringList sqls;
    for (db::Dataset* ds : w.all()) sqls << ds->sql();
    const FloorConnection floor(demoFile(persons));
    for (auto _ : state) {
        quint64 sum = 0;
        const double s = timed([&] { sum = stepAll(floor.get(), sqls); });
        benchmark::DoNotOptimize(sum);
        state.SetIterationTime(s);
        keep("window datasets, sqlite3 alone", persons, s);
    }
}
BENCHMARK(BM_PersonnelWindowDatasetsFloor)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Nav(benchmark::State& state)
{
    const int persons = int(state.range(0));
    db::Database db(demoFile(persons));
    double held = 0;
    for (auto _ : state) {
        db::Dataset nav(db, u"Nav"_s, data::Dm2::navSql());
        const double before = heapMib();
        const double s = timed([&] { nav.open(); });
        held = heapMib() - before;
        state.SetIterationTime(s);
        keep("Nav", persons, s);
    }
    state.counters["held_mib"] = held;
}
BENCHMARK(BM_Nav)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NavFloor(benchmark::State& state)
{
    const int persons = int(state.range(0));
    const FloorConnection floor(demoFile(persons));
    for (auto _ : state) {
        quint64 sum = 0;
        const double s = timed([&] { sum = stepAll(floor.get(), {data::Dm2::navSql()}); });
        benchmark::DoNotOptimize(sum);
        state.SetIterationTime(s);
        keep("Nav, sqlite3 alone", persons, s);
    }
}
BENCHMARK(BM_NavFloor)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The navigator's cells straight from SQLite into a workbook written row by row: numbers as
// numbers (dates with a date format), texts as texts, empty cells left out.
int xlsxFloor(const char* file, const char* out)
{
    const FloorConnection db(QFile::decodeName(file));
    const QByteArray utf8 = db::JetSelect::prepare(data::Dm2::navSql()).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.get(), utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) return 1;
    const QList<listview::ListColumn> columns = app::navigatorList().columns;
    // Named as the program names the columns.
    const QList<db::Column> described = db::JetSelect::describeColumns(db.get(), st);
    std::vector<int> source;
    for (const listview::ListColumn& c : columns) {
        int found = -1;
        for (int i = 0; i < described.size() && found < 0; ++i)
            if (described[i].name.compare(c.field, Qt::CaseInsensitive) == 0) found = i;
        source.push_back(found);
    }
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(out, &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Navigator");
    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd.mm.yyyy");
    for (size_t c = 0; c < columns.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), columns[qsizetype(c)].caption.toUtf8().constData(), head);
    lxw_row_t row = 1;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (size_t c = 0; c < source.size(); ++c) {
            const int i = source[c];
            if (i < 0) continue;
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: worksheet_write_number(ws, row, lxw_col_t(c), sqlite3_column_double(st, i), date); break;
            case SQLITE_TEXT:
                worksheet_write_string(ws, row, lxw_col_t(c), reinterpret_cast<const char*>(sqlite3_column_text(st, i)), nullptr);
                break;
            default: break;
            }
        }
        ++row;
    }
    sqlite3_finalize(st);
    return workbook_close(wb) == LXW_NO_ERROR ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--xlsx-floor") return xlsxFloor(argv[2], argv[3]);
    g_self = argv[0];
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto& r = seconds();
    auto line = [&](const char* ours, const char* floor, double goal) {
        const auto a = r.find(ours), b = r.find(floor);
        if (a == r.end() || b == r.end()) return;
        for (const auto& [persons, s] : a->second) {
            const auto f = b->second.find(persons);
            if (f == b->second.end()) continue;
            std::printf("  %-20s %7d persons  ours %8.1f ms   floor %8.1f ms   ours/floor %5.2f (goal <= %.1f)\n", ours, persons, s * 1e3,
                        f->second * 1e3, s / f->second, goal);
        }
    };
    std::printf("\nBest of 3:\n");
    line("window datasets", "window datasets, sqlite3 alone", 2.0);
    line("read in parts", "window datasets, sqlite3 alone", 1.3);
    if (const auto f = r.find("first rows"); f != r.end())
        for (const auto& [persons, s] : f->second)
            std::printf("  %-20s %7d persons  ours %8.1f ms   (goal <= 200 ms)\n", "first rows", persons, s * 1e3);
    line("Nav", "Nav, sqlite3 alone", 2.0);
    line(".xlsx export", ".xlsx export, libxlsxwriter alone", 1.5);
    line(".xlsx export, CPU", ".xlsx export, libxlsxwriter alone, CPU", 1.5);
    for (const auto& [name, kb] : peaks()) std::printf("  peak of %-52s %8.1f MB\n", name.c_str(), double(kb) / 1024.0);
    return 0;
}
