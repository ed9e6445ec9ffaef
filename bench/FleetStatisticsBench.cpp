// The fleet statistics over a large fleet: 1,000 vehicles of three companies with 100,000 fuel
// purchases and 100,000 movements over the last year, and 4,000 maintenance lines.
//   - each of the six statistics reports, all vehicles and every date, from "Rapor" (query, first
//     page laid out) to the first page drawn (goal: 300 ms);
//   - each of the eight charts built for the charts window's own period (the last 30 days) and
//     drawn once at window size (goal: 200 ms).
// Each benchmark shows its goal as floor_ms beside the time, and the process's peak memory
// (peak_rss_mb). Run: ./bench/tirsa_fleet_statistics_bench

#include "vehicles/VehiclePrintouts.h"
#include "vehicles/VehicleStatisticsPrintouts.h"

#include "charts/ChartDrawing.h"
#include "data/DatabaseFile.h"
#include "data/FleetCharts.h"
#include "db/JetDate.h"
#include "report/Render.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "PeakMemory.h"

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

constexpr int kVehicles = 1000;
constexpr int kEntries = 100000;

struct Fleet {
    QTemporaryDir dir;
    data::OpenedDatabase opened;
    db::Database& db;

    Fleet()
        : opened(data::openProgramDatabase(dir.filePath(u"Personel.db"_s)))
        , db(*opened.db)
    {
        db::Database::Transaction tx(db);
        QList<qint64> companies, persons, vehicles;
        for (const QString& name : {u"Tirsa Lojistik"_s, u"Ravaveda Yapı"_s, u"Devur Turizm"_s}) {
            db.exec(u"INSERT INTO Firma (Firma) VALUES (:f)"_s, {{u"f"_s, name}});
            companies << db.lastInsertId();
        }
        for (int i = 0; i < 60; ++i) {
            db.exec(u"INSERT INTO Personel (AdSoyad) VALUES (:a)"_s, {{u"a"_s, u"Sürücü %1"_s.arg(i)}});
            persons << db.lastInsertId();
        }
        const QString models[] = {u"Clio"_s, u"Doblo"_s, u"Transit"_s, u"Corolla"_s};
        for (int i = 0; i < kVehicles; ++i) {
            db.exec(u"INSERT INTO Araclar (FirmaID, Marka, Model, PlakaNo, Muayene, TrafikSig) VALUES (:f, 'Marka', :m, :p, :d, :d)"_s,
                    {{u"f"_s, companies[i % 3]},
                     {u"m"_s, models[i % 4]},
                     {u"p"_s, u"%1 AB %2"_s.arg(1 + i % 81, 2, 10, QChar(u'0')).arg(100 + i)},
                     {u"d"_s, QDate::currentDate().addDays(i % 400)}});
            vehicles << db.lastInsertId();
        }
        const QDate today = QDate::currentDate();
        const QString fuels[] = {u"Benzin"_s, u"Mazot"_s, u"LPG"_s};
        for (int i = 0; i < kEntries; ++i) {
            const qint64 v = vehicles[i % kVehicles];
            const double day = db::JetDate::fromDate(today.addDays(-((i / kVehicles) * 365 / (kEntries / kVehicles))));
            const int km = 10000 + (i / kVehicles) * 150;
            db.exec(u"INSERT INTO AracYakit (AracID, PersonelID, AlTarih, YakitTur, Miktar, Tutar, YakitAlKM) "
                    "VALUES (:v, :p, :d, :k, 42.5, 1890, :km)"_s,
                    {{u"v"_s, v}, {u"p"_s, persons[i % 60]}, {u"d"_s, day}, {u"k"_s, fuels[(i / 7) % 3]}, {u"km"_s, km}});
            db.exec(u"INSERT INTO AracHareket (AracID, PersonelID, AlTarih, GetTarih, AlKm, GetKm, GIDISYER, GIDISNEDEN, MALMIKTAR) "
                    "VALUES (:v, :p, :d, :d, :a, :b, 'Ankara', 'Müşteri ziyareti', 10)"_s,
                    {{u"v"_s, v}, {u"p"_s, persons[i % 60]}, {u"d"_s, day}, {u"a"_s, km}, {u"b"_s, km + 120}});
        }
        for (int i = 0; i < 4 * kVehicles; ++i)
            db.exec(u"INSERT INTO AracBakim (AracID, BakimTarih, BakimFirma, BakimKM, Tutar, Aciklama) "
                    "VALUES (:v, :d, 'Oto Usta', 20000, 2500, 'Periyodik bakım')"_s,
                    {{u"v"_s, vehicles[i % kVehicles]}, {u"d"_s, db::JetDate::fromDate(today.addDays(-(i / kVehicles) * 90))}});
        tx.commit();
        vehicles::registerVehiclePrintouts(report::Registry::instance());
    }
};

Fleet& fleet()
{
    static Fleet f;
    return f;
}

void report(benchmark::State& state, double floorMs)
{
    state.counters["floor_ms"] = floorMs;
    state.counters["peak_rss_mb"] = bench::peakRssMb();
}

// "Rapor" with every company, vehicle and date: the query, the first page laid out and drawn as
// the preview shows it (the rest is laid out afterwards, between the window's events). The counters
// split the time: query_ms (rows fetched, derived columns), layout_ms (the first page laid out),
// draw_ms (the first page drawn), and whole_layout_ms for every page, outside the timed figure.
void BM_StatisticsReportToFirstPage(benchmark::State& state)
{
    Fleet& f = fleet();
    const int n = int(state.range(0));
    int rows = 0, pages = 0;
    double query = 0, laying = 0, drawing = 0, whole = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const report::Report r = report::openPrintout(f.db, QString::fromLatin1(vehicles::kStatisticsKind), {{u"RAPOR"_s, n}});
        query += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        report::PagedLayout paged(r);
        while (paged.readyPages() < 1 && paged.advance(16)) {}
        report::Page page = paged.document().pages.front();
        report::numberPage(page, 0, paged.finished() ? int(paged.document().pages.size()) : -1);
        laying += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        QImage first(794, 1123, QImage::Format_RGB32);
        first.setDotsPerMeterX(3780);
        first.setDotsPerMeterY(3780);
        first.fill(Qt::white);
        QPainter painter(&first);
        report::paintPage(painter, page, 96);
        painter.end();
        benchmark::DoNotOptimize(first.constBits());
        drawing += double(t.nsecsElapsed()) / 1e6;
        rows = int(r.data.rows.size());
        state.PauseTiming();
        t.restart();
        pages = int(report::layout(r).pages.size());
        whole += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.counters["query_ms"] = query / runs;
    state.counters["layout_ms"] = laying / runs;
    state.counters["draw_ms"] = drawing / runs;
    state.counters["whole_layout_ms"] = whole / runs;
    report(state, 300);
}
BENCHMARK(BM_StatisticsReportToFirstPage)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);

// A chart of the last 30 days: its query, the chart, drawn once in a view of the window's size.
// The counters split the time: query_ms, build_ms (the chart made) and draw_ms (laid out and drawn).
void BM_ChartBuiltAndDrawn(benchmark::State& state)
{
    Fleet& f = fleet();
    const int n = int(state.range(0));
    const QDate today = QDate::currentDate();
    QChartView view;
    view.resize(1000, 650);
    int points = 0;
    double query = 0, building = 0, drawing = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        charts::ChartContent c{n, today.addDays(-30), today, data::fleetChartPoints(f.db, n, today.addDays(-30), today)};
        query += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        QChart* chart = charts::makeFleetChart(c);
        building += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        QChart* old = view.chart();
        view.setChart(chart);
        delete old;
        const QPixmap shown = view.grab();
        benchmark::DoNotOptimize(shown.cacheKey());
        drawing += double(t.nsecsElapsed()) / 1e6;
        points = int(c.points.size());
    }
    const double runs = double(state.iterations());
    state.counters["points"] = points;
    state.counters["query_ms"] = query / runs;
    state.counters["build_ms"] = building / runs;
    state.counters["draw_ms"] = drawing / runs;
    report(state, 200);
}
BENCHMARK(BM_ChartBuiltAndDrawn)->DenseRange(0, data::kFleetChartCount - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
