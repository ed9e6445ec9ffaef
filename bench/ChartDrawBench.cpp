// The charts window's drawing at the sizes a large fleet gives: a pie (chart 2, fuel by vehicle)
// with 10, 100 and 1,000 slices, chart 7 (date, plate and litres) with 90, 900 and 9,000 points and
// the date line (chart 0) over 100, 1,000 and 10,000 days. Each chart is made and drawn once in a
// view of the window's size; the goal is 150 ms, printed beside each figure as goal_ms, and the
// growth from the middle size to the largest.
//
// Run: ./bench/tirsa_chart_draw_bench

#include "charts/ChartDrawing.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <map>

#include <ctime>

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

charts::ChartContent content(int number, int points)
{
    charts::ChartContent c;
    c.number = number;
    c.start = QDate(2026, 1, 1);
    c.end = c.start.addDays(std::max(1, points));
    for (int i = 0; i < points; ++i) {
        data::ChartPoint p;
        const QDate day = c.start.addDays(number == 7 ? i / 30 : i);
        p.day = double(QDate(1899, 12, 30).daysTo(day));
        p.label = number == 7 ? u"%1 - 34 AB %2"_s.arg(day.toString(u"dd.MM.yyyy"_s)).arg(i % 1000) : u"34 AB %1"_s.arg(i);
        p.value = 50 + (i * 37) % 400 + 0.125;
        c.points << p;
    }
    return c;
}

std::map<std::pair<int, int>, double> figures;

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Counters: drawn_ms (wall) and cpu_ms for the chart made, shown in place of the last one and drawn;
// the processor time split into build_cpu_ms, set_cpu_ms (put in the view), drop_cpu_ms (the chart
// shown before, deleted) and show_cpu_ms (laid out and drawn).
void drawCase(benchmark::State& state, int number, int middle)
{
    const int points = int(state.range(0));
    const charts::ChartContent c = content(number, points);
    QChartView view;
    view.resize(1000, 650);
    view.setChart(charts::makeFleetChart(c));
    double ms = 0, cpu = 0, build = 0, drop = 0, show = 0, set = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double c0 = cpuMs();
        QChart* chart = charts::makeFleetChart(c);
        const double c1 = cpuMs();
        QChart* old = view.chart();
        view.setChart(chart);
        const double c15 = cpuMs();
        delete old;
        const double c2 = cpuMs();
        set = c15 - c1;
        const QPixmap shown = view.grab();
        benchmark::DoNotOptimize(shown.cacheKey());
        const double c3 = cpuMs();
        ms = double(t.nsecsElapsed()) / 1e6;
        cpu = c3 - c0;
        build = c1 - c0;
        drop = c2 - c15;
        show = c3 - c2;
    }
    figures[{number, points}] = cpu;
    state.counters["drawn_ms"] = ms;
    state.counters["cpu_ms"] = cpu;
    state.counters["build_cpu_ms"] = build;
    state.counters["drop_cpu_ms"] = drop;
    state.counters["set_cpu_ms"] = set;
    state.counters["show_cpu_ms"] = show;
    state.counters["goal_ms"] = 150;
    if (points > middle && figures.count({number, middle})) state.counters["growth"] = cpu / std::max(1e-3, figures[{number, middle}]);
}

void BM_PieSlices(benchmark::State& state) { drawCase(state, 2, 100); }
BENCHMARK(BM_PieSlices)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Chart7Points(benchmark::State& state) { drawCase(state, 7, 900); }
BENCHMARK(BM_Chart7Points)->Arg(90)->Arg(900)->Arg(9000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DateLinePoints(benchmark::State& state) { drawCase(state, 0, 1000); }
BENCHMARK(BM_DateLinePoints)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
