// The list grid over 100,000 rows: building the model, sorting a text column in the Turkish
// collation, a filter, grouping by one column, the side panel's statistics and search, the
// spreadsheet export. Each benchmark reports the process's peak memory (peak_rss_mb) and, where
// the list has one, its goal (goal_ms). A header click must never read the database again: the
// sort and the grouping work on the rows in memory, and the collation ranks of a column are kept
// until the rows change ("AfterDataChange" measures the first click after that).

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/FilterExpr.h"
#include "listview/ListExport.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"
#include "listview/SearchPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "PeakMemory.h"

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

constexpr int kRows = 100000;

using bench::peakRssMb;

struct Store {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Dataset> ds;
    std::unique_ptr<listview::ListModel> model;

    Store()
    {
        db = std::make_unique<db::Database>(dir.filePath(u"liste.db"_s));
        db->exec(u"Create Table Kisi (ID COUNTER CONSTRAINT PKEY Primary Key, AdSoyad Text(50), Firma Text(50),"
                 " Sehir Text(30), GirisTarih Date, Maas Currency, Kod Text(1))"_s);
        const QStringList first{"Ahmet", "Ayşe",  "Çağla",  "Çetin", "Deniz", "Ebru",   "Gökhan",  "Gül",   "Hakan",
                                "Irmak", "ılgaz", "İsmail", "ismet", "Kemal", "Leyla",  "Mehmet",  "Nur",   "Ömer",
                                "Özlem", "Şule",  "Tarık",  "Ufuk",  "Ümit",  "Volkan", "Yasemin", "Zeynep"};
        const QStringList last{"Yılmaz", "Kaya",  "Demir", "Şahin", "Çelik", "Yıldız", "Öztürk", "Aydın", "Özdemir", "Arslan",
                               "Doğan",  "Kılıç", "Aslan", "Çetin", "Kara",  "Koç",    "Kurt",   "Özkan", "Şimşek",  "İnce"};
        QRandomGenerator rng(7);
        db::Database::Transaction tx(*db);
        for (int i = 0; i < kRows; ++i) {
            db->exec(u"INSERT INTO Kisi (AdSoyad, Firma, Sehir, GirisTarih, Maas, Kod) VALUES (:a, :f, :s, :t, :m, :k)"_s,
                     {{"a", first[int(rng.bounded(first.size()))] + u' ' + last[int(rng.bounded(last.size()))]},
                      {"f", u"Firma %1"_s.arg(rng.bounded(40))},
                      {"s", last[int(rng.bounded(last.size()))] + u"köy"_s},
                      {"t", 36000 + int(rng.bounded(9000))},
                      {"m", double(rng.bounded(2000000)) / 100.0},
                      {"k", rng.bounded(2) ? u"E"_s : u"K"_s}});
        }
        tx.commit();
        ds = std::make_unique<db::Dataset>(*db, u"Kisi"_s, u"SELECT * FROM Kisi"_s);
        ds->open();
        model = std::make_unique<listview::ListModel>();
        model->setColumns({{u"Ad Soyad"_s, u"AdSoyad"_s, 150},
                           {u"Firma"_s, u"Firma"_s, 150},
                           {u"Şehir"_s, u"Sehir"_s, 120},
                           {u"Giriş Tarihi"_s, u"GirisTarih"_s, 100},
                           {u"Maaş"_s, u"Maas"_s, 100},
                           {u"Cinsiyet Kodu"_s, u"Kod"_s, 60}});
        model->setGroupSummaries({listview::defaultGroupCount(u"AdSoyad"_s)});
        model->setDataset(ds.get());
    }
};

Store& store()
{
    static Store s;
    return s;
}

void report(benchmark::State& state)
{
    state.counters["rows"] = kRows;
    state.counters["peak_rss_mb"] = peakRssMb();
}

void BM_OpenDataset(benchmark::State& state)
{
    Store& s = store();
    for (auto _ : state) {
        s.ds->close();
        s.ds->open();
    }
    report(state);
}
BENCHMARK(BM_OpenDataset)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildModel(benchmark::State& state)
{
    Store& s = store();
    for (auto _ : state) s.model->reload();
    report(state);
}
BENCHMARK(BM_BuildModel)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SortTextColumnTurkish(benchmark::State& state)
{
    Store& s = store();
    bool desc = false;
    for (auto _ : state) {
        s.model->sortBy(u"AdSoyad"_s, desc);
        desc = !desc;
    }
    s.model->sortBy({}, false);
    state.counters["goal_ms"] = 100;
    report(state);
}
BENCHMARK(BM_SortTextColumnTurkish)->Unit(benchmark::kMillisecond)->Iterations(5);

// The rows read again (a save, a refresh), then the first header click: the ranks are made anew.
void BM_SortTextColumnTurkishAfterDataChange(benchmark::State& state)
{
    Store& s = store();
    for (auto _ : state) {
        state.PauseTiming();
        s.ds->close();
        s.ds->open();
        s.model->reload();
        state.ResumeTiming();
        s.model->sortBy(u"AdSoyad"_s, false);
    }
    s.model->sortBy({}, false);
    state.counters["goal_ms"] = 100;
    report(state);
}
BENCHMARK(BM_SortTextColumnTurkishAfterDataChange)->Unit(benchmark::kMillisecond)->Iterations(3);

// For comparison: the dataset's own sort, comparing each pair with the collator.
void BM_DatasetSetSortPairwise(benchmark::State& state)
{
    Store& s = store();
    for (auto _ : state) s.ds->setSort({{u"AdSoyad"_s, false}});
    s.ds->setSort({});
    s.model->reload();
    report(state);
}
BENCHMARK(BM_DatasetSetSortPairwise)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FilterExpression(benchmark::State& state)
{
    Store& s = store();
    using F = db::FilterExpr;
    const auto filter = F::all({F::leaf(F::Op::Like, u"AdSoyad"_s, u"ç%"_s), F::leaf(F::Op::Greater, u"Maas"_s, 5000.0)});
    for (auto _ : state) {
        s.ds->setFilter(filter);
        s.model->reload();
        benchmark::DoNotOptimize(s.model->leafCount());
    }
    state.counters["passing"] = s.model->leafCount();
    s.ds->setFilter(nullptr);
    s.model->reload();
    report(state);
}
BENCHMARK(BM_FilterExpression)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the filter panel sets for three ticked rows: "Başlayan" on a text, "Büyük" on an amount,
// "Arasında" on a date (goal 100 ms).
void BM_FilterPanelThreeConditions(benchmark::State& state)
{
    Store& s = store();
    using F = db::FilterExpr;
    const auto filter = F::all({F::leaf(F::Op::StartsWith, u"AdSoyad"_s, u"ç"_s), F::leaf(F::Op::Greater, u"Maas"_s, 5000.0),
                                F::leaf(F::Op::Between, u"GirisTarih"_s, 37000, 43000)});
    for (auto _ : state) {
        s.ds->setFilter(filter);
        s.model->reload();
        benchmark::DoNotOptimize(s.model->leafCount());
    }
    state.counters["passing"] = s.model->leafCount();
    state.counters["goal_ms"] = 100;
    s.ds->setFilter(nullptr);
    s.model->reload();
    report(state);
}
BENCHMARK(BM_FilterPanelThreeConditions)->Unit(benchmark::kMillisecond)->Iterations(3);

// Two statistics of the group statistics panel over a list grouped by company (goal 150 ms):
// recomputed with the amounts kept from the last time, and the first time after the rows change.
void BM_TwoGroupStatistics(benchmark::State& state, bool afterDataChange)
{
    Store& s = store();
    s.model->setGroupFields({u"Firma"_s});
    for (auto _ : state) {
        if (afterDataChange) {
            state.PauseTiming();
            s.model->setGroupSummaries({listview::defaultGroupCount(u"AdSoyad"_s)});
            s.ds->close();
            s.ds->open();
            s.model->reload();
            state.ResumeTiming();
        }
        s.model->setGroupSummaries({listview::defaultGroupCount(u"AdSoyad"_s),
                                    {u"Maas"_s, listview::SummaryKind::Max, u"[Maaş](Max) "_s},
                                    {u"Maas"_s, listview::SummaryKind::Sum, u"[Maaş](Toplam) "_s}});
        benchmark::DoNotOptimize(s.model->rowCount());
    }
    state.counters["goal_ms"] = 150;
    s.model->setGroupSummaries({listview::defaultGroupCount(u"AdSoyad"_s)});
    s.model->setGroupFields({});
    report(state);
}
BENCHMARK_CAPTURE(BM_TwoGroupStatistics, Kept, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_TwoGroupStatistics, AfterDataChange, true)->Unit(benchmark::kMillisecond)->Iterations(3);

// Grouping with the column's ranks kept from the last grouping, and the first grouping after the
// rows were read again.
void BM_GroupByOneColumn(benchmark::State& state, bool afterDataChange)
{
    Store& s = store();
    for (auto _ : state) {
        state.PauseTiming();
        s.model->setGroupFields({});
        if (afterDataChange) {
            s.ds->close();
            s.ds->open();
            s.model->reload();
        }
        state.ResumeTiming();
        s.model->setGroupFields({u"Firma"_s});
        benchmark::DoNotOptimize(s.model->rowCount());
    }
    state.counters["groups"] = s.model->rowCount();
    state.counters["goal_ms"] = 100;
    s.model->setGroupFields({});
    report(state);
}
BENCHMARK_CAPTURE(BM_GroupByOneColumn, Kept, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_GroupByOneColumn, AfterDataChange, true)->Unit(benchmark::kMillisecond)->Iterations(3);

// The search panel of a grid made offscreen over its own copy of the list. A step is one letter
// typed into the search box or one press of "Sonraki" (goal 20 ms).
struct SearchGrid {
    db::Dataset ds{*store().db, u"Kisi"_s, u"SELECT * FROM Kisi"_s};
    listview::ListGrid grid;
    listview::SearchPanel* panel = nullptr;

    SearchGrid()
    {
        grid.resize(1000, 700);
        grid.setColumns(store().model->columns());
        grid.setDataset(&ds);
        ds.open(); // the side panel is made at the first opening
        panel = grid.searchPanel();
        panel->columnList()->setCurrentIndex(0);
    }
};

SearchGrid& searchGrid()
{
    static SearchGrid g;
    return g;
}

// Worst case: a text no row begins with, so every row is looked at and the box turns red.
void BM_SearchStepNoMatch(benchmark::State& state)
{
    SearchGrid& g = searchGrid();
    g.panel->searchBox()->setText(u"Ğ"_s); // the column's texts are made at the first search
    g.panel->searchBox()->clear();
    for (auto _ : state) {
        g.panel->searchBox()->setText(u"Ğ"_s);
        if (!g.panel->showsNoMatch()) state.SkipWithError("a row was found");
        state.PauseTiming();
        g.panel->searchBox()->clear();
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 20;
    report(state);
}
BENCHMARK(BM_SearchStepNoMatch)->Unit(benchmark::kMillisecond)->Iterations(10);

// The first search after the rows were read again: the column's texts are made as the search
// reaches them, so a letter found near the current row is quick and a letter found nowhere reads
// the whole column once.
void BM_SearchFirstStepAfterDataChange(benchmark::State& state, const QString& text)
{
    SearchGrid& g = searchGrid();
    for (auto _ : state) {
        state.PauseTiming();
        g.panel->searchBox()->clear();
        g.ds.close();
        g.ds.open();
        g.grid.setCurrentPos(0);
        state.ResumeTiming();
        g.panel->searchBox()->setText(text);
    }
    g.panel->searchBox()->clear();
    state.counters["goal_ms"] = 20;
    report(state);
}
BENCHMARK_CAPTURE(BM_SearchFirstStepAfterDataChange, Found, u"Z"_s)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SearchFirstStepAfterDataChange, NoMatch, u"Ğ"_s)->Unit(benchmark::kMillisecond)->Iterations(3);

// Typing a name letter by letter from the first row: each letter moves to the first row that
// still matches.
void BM_SearchStepTyping(benchmark::State& state)
{
    SearchGrid& g = searchGrid();
    const QString name = u"Zeynep İnce"_s;
    int letters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.panel->searchBox()->clear();
        g.grid.setCurrentPos(0);
        state.ResumeTiming();
        for (const QChar c : name) {
            g.panel->searchBox()->insert(QString(c));
            ++letters;
        }
    }
    state.counters["letters"] = letters;
    state.counters["ms_per_letter"] = benchmark::Counter(letters, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["goal_ms"] = 20;
    report(state);
}
BENCHMARK(BM_SearchStepTyping)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Sonraki" through the matches of one letter.
void BM_SearchStepNext(benchmark::State& state)
{
    SearchGrid& g = searchGrid();
    g.grid.setCurrentPos(0);
    g.panel->searchBox()->setText(u"Z"_s);
    auto* next = g.panel->findChild<QPushButton*>(u"TekAra"_s);
    for (auto _ : state) {
        next->click();
        if (g.panel->showsNoMatch()) {
            state.PauseTiming();
            g.grid.setCurrentPos(0);
            g.panel->searchBox()->setText(u"Z"_s);
            state.ResumeTiming();
        }
    }
    state.counters["goal_ms"] = 20;
    report(state);
}
BENCHMARK(BM_SearchStepNext)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ExportXlsx(benchmark::State& state)
{
    Store& s = store();
    const QString path = s.dir.filePath(u"liste.xlsx"_s);
    for (auto _ : state) {
        QString error;
        if (!listview::exportList(*s.model, listview::ExportFormat::Xlsx, path, u"Liste"_s, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["file_mb"] = QFile(path).size() / 1048576.0;
    report(state);
}
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The search benchmarks build a grid; no screen is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
