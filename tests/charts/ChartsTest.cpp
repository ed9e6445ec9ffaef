/*
 * Tests the fleet charts from data to file over a small fixed fleet. `fillFleet` writes three
 * vehicles with fuel and maintenance entries around March 2026; `fleetChartPoints` sums them for
 * one chart number and period; `makeFleetChart` turns a `ChartContent` into a `QChart`;
 * `FrmGrafik` shows one chart page per tree entry and saves the shown one; the headless `chart`
 * command is run through `runCommand` and judged by its exit code and output. `Program` starts the
 * main window with the chart windows registered, so the window is reached through its menu action
 * as a user would reach it.
 */
#include "app/AppTestSupport.h"

#include "charts/ChartDrawing.h"
#include "charts/ChartWindows.h"
#include "charts/FrmGrafik.h"
#include "data/FleetCharts.h"
#include "db/JetDate.h"
#include "support/CommandRun.h"
#include "support/FullDisk.h"
#include "support/TypeText.h"

#include "app/Messages.h"
#include "app/WindowRegistry.h"
#include "input/DateInput.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QDir>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPieSeries>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

using namespace tirsa;
using charts::FrmGrafik;
using tirsa::support::typeDate;

namespace {

QDate march(int d) { return QDate(2026, 3, d); }

// Three vehicles' fuel and maintenance around March 2026: entries on the 1st and the 31st, one the
// day before and one the day after; two vehicles filled on the 15th.
void fillFleet(db::Database& db)
{
    // The fuel and maintenance rows refer to these vehicles as 1, 2 and 3, in the order they are
    // inserted.
    const char* const plates[] = {"06 ABC 12", "34 XY 987", "35 K 1"};
    for (const char* plate : plates)
        db.exec(u"INSERT INTO Araclar (FirmaID, Marka, Model, PlakaNo) VALUES (1, 'Ford', 'Transit', :p)"_s,
                {{u"p"_s, QString::fromLatin1(plate)}});
    // The one person, whose ID 1 each fuel row carries.
    db.exec(u"INSERT INTO Personel (AdSoyad) VALUES ('Ali Veli')"_s);
    // The 28 February and 1 April rows lie just outside March. For vehicle 1 in March: amounts
    // 1800 + 920.25 = 2720.25 and litres 40 + 20.5 = 60.5; on the 15th: 1317 + 565.31 = 1882.31
    // and 30 + 25.125 = 55.125.
    const struct {
        int vehicle;
        QDate day;
        const char* kind;
        double litres, amount;
    } fuel[] = {
        {1, QDate(2026, 2, 28), "Mazot", 10, 450}, {1, march(1), "Mazot", 40, 1800},   {1, march(31), "Mazot", 20.5, 920.25},
        {1, QDate(2026, 4, 1), "Mazot", 10, 450},  {2, march(15), "Benzin", 30, 1317}, {3, march(15), "LPG", 25.125, 565.31},
    };
    for (const auto& f : fuel)
        db.exec(u"INSERT INTO AracYakit (AracID, PersonelID, AlTarih, YakitTur, Miktar, Tutar) VALUES (:v, 1, :d, :k, :l, :t)"_s,
                {{u"v"_s, f.vehicle}, {u"d"_s, f.day}, {u"k"_s, QString::fromLatin1(f.kind)}, {u"l"_s, f.litres}, {u"t"_s, f.amount}});
    const struct {
        int vehicle;
        QDate day;
        double amount;
    } care[] = {{1, march(10), 1500}, {2, march(20), 2500}, {3, QDate(2026, 4, 5), 900}};
    for (const auto& c : care)
        db.exec(u"INSERT INTO AracBakim (AracID, BakimTarih, BakimFirma, Tutar) VALUES (:v, :d, 'Oto Usta', :t)"_s,
                {{u"v"_s, c.vehicle}, {u"d"_s, c.day}, {u"t"_s, c.amount}});
}

// The data alone, with no window, for the tests of the point lists and the drawings.
struct Fleet {
    support::TestDatabase store;
    Fleet() { fillFleet(*store.db); }
};

using Result = support::CommandResult;

Result run(const QStringList& args) { return support::runCommand(args); }

// An unopenable file gives an empty result, so a missing file fails the comparison with the
// expected first bytes.
QByteArray head(const QString& path, int bytes)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

// The program with the charts window registered, over the fleet above.
struct Program : app::test::ProgramFixture {
    Program()
        : ProgramFixture(
              {0, 0, 7}, [] { charts::registerChartWindows(); }, QSize(1366, 768))
    {
        fillFleet(db());
    }
    // The action shows the window or brings the open one forward, and the registry then gives the
    // one open window.
    FrmGrafik* open()
    {
        main->action(u"FrmGrafik"_s)->trigger();
        return app::WindowRegistry::instance().window<FrmGrafik>(u"FrmGrafik"_s);
    }
};

void clickEntry(FrmGrafik* w, int number)
{
    QTreeWidgetItem* item = w->tree()->topLevelItem(number);
    // The click goes to the viewport, at the item's centre in viewport coordinates, so selection
    // runs as with a real mouse.
    QTest::mouseClick(w->tree()->viewport(), Qt::LeftButton, {}, w->tree()->visualItemRect(item).center());
}

// The chart a page of the window shows; the window gets its views from the chart library.
QChart* chartOf(const charts::FrmGrafik* w, int number)
{
    // A page that is not a chart view is reported as a failure here, and `nullptr` is returned for
    // the helpers below to tolerate.
    auto* view = qobject_cast<QChartView*>(w->chartView(number));
    if (!view) ADD_FAILURE() << "page " << number << " is not a chart view";
    return view ? view->chart() : nullptr;
}

QStringList sliceLabels(const QChart* chart)
{
    QStringList out;
    if (!chart) return out;
    for (QAbstractSeries* s : chart->series())
        if (auto* pie = qobject_cast<QPieSeries*>(s))
            for (QPieSlice* slice : pie->slices()) out << slice->label();
    return out;
}

QStringList legendLabels(QChart* chart)
{
    QStringList out;
    if (!chart) return out;
    for (QLegendMarker* m : chart->legend()->markers()) out << m->label();
    return out;
}

QLineSeries* line(const QChart* chart)
{
    // Only the first series is taken as a line; a pie chart's first series gives `nullptr`.
    return !chart || chart->series().isEmpty() ? nullptr : qobject_cast<QLineSeries*>(chart->series().first());
}

} // namespace

TEST(FleetCharts, EachChartSumsItsPeriodBothEndsIncluded)
{
    Fleet f;
    struct Case {
        int number;
        QStringList labels;
        QList<double> values;
    };
    // Chart 1 sums per fuel kind, so Mazot is 1800 + 920.25 = 2720.25; chart 5 sums litres per
    // kind, so Mazot is 40 + 20.5 = 60.5.
    const Case cases[] = {
        {0, {"01.03.2026", "15.03.2026", "31.03.2026"}, {1800, 1882.31, 920.25}},
        {1, {"Benzin", "LPG", "Mazot"}, {1317, 565.31, 2720.25}},
        {2, {"06 ABC 12", "34 XY 987", "35 K 1"}, {2720.25, 1317, 565.31}},
        {3, {"06 ABC 12", "34 XY 987"}, {1500, 2500}},
        {4, {"06 ABC 12", "34 XY 987", "35 K 1"}, {60.5, 30, 25.125}},
        {5, {"Benzin", "LPG", "Mazot"}, {30, 25.125, 60.5}},
        {6, {"01.03.2026", "15.03.2026", "31.03.2026"}, {40, 55.125, 20.5}},
        // Plate, then date; two vehicles filled on the 15th are two points with their own plates.
        {7, {"01.03.2026-06 ABC 12", "31.03.2026-06 ABC 12", "15.03.2026-34 XY 987", "15.03.2026-35 K 1"}, {40, 20.5, 30, 25.125}},
    };
    for (const Case& c : cases) {
        // The period is 1 to 31 March with both days counted, so the rows on 28 February and 1
        // April must be left out.
        const QList<data::ChartPoint> points = data::fleetChartPoints(*f.store.db, c.number, march(1), march(31));
        QStringList labels;
        for (const data::ChartPoint& p : points) labels << p.label;
        EXPECT_EQ(labels, c.labels) << "chart " << c.number;
        for (int i = 0; i < points.size() && i < c.values.size(); ++i) EXPECT_NEAR(points[i].value, c.values[i], 1e-6) << c.number;
        // The third point of both dated charts is 31 March, showing the last day itself is in.
        if (c.number == 0 || c.number == 6) EXPECT_EQ(points.value(2).day, db::JetDate::fromDate(march(31)));
        // A period without entries, and one turned round, give nothing.
        EXPECT_TRUE(data::fleetChartPoints(*f.store.db, c.number, QDate(2026, 4, 10), QDate(2026, 4, 20)).isEmpty()) << c.number;
        // A start after the end is not swapped but gives an empty list.
        EXPECT_TRUE(data::fleetChartPoints(*f.store.db, c.number, march(31), march(1)).isEmpty()) << c.number;
    }
    // An entry stamped in the evening of the last day still counts.
    f.store.db->exec(u"INSERT INTO AracYakit (AracID, PersonelID, AlTarih, YakitTur, Miktar, Tutar) VALUES (2, 1, :d, 'Benzin', 5, 220)"_s,
                     {{u"d"_s, db::JetDate::fromDate(march(31)) + 0.75}});
    // Chart 5 puts Benzin first: 30 litres from the 15th plus these 5 give 35.
    EXPECT_NEAR(data::fleetChartPoints(*f.store.db, 5, march(1), march(31)).value(0).value, 35, 1e-9);
}

// A long period's chart 7 keeps every point and its value mark; under the axis every step-th point
// is labelled, in order, so the labels stay apart and thousands of them are not laid out.
TEST(FleetCharts, ALongLabelledLineLabelsEveryStepThPoint)
{
    struct Case {
        int points;
        qsizetype labels;
    };
    // Up to 100 points each gets a label; above that the step is the ceiling of points / 100: 101
    // points give step 2 and labels at 0, 2, …, 100, which is 51; 9000 give step 90 and 100
    // labels.
    for (const Case& k : {Case{100, 100}, Case{101, 51}, Case{9000, 100}}) {
        charts::ChartContent c{7, march(1), march(31), {}};
        for (int i = 0; i < k.points; ++i)
            c.points << data::ChartPoint{0, u"%1-34 AB %2"_s.arg(march(1 + i % 30).toString(u"dd.MM.yyyy"_s)).arg(i), 10.0 + i % 7};
        std::unique_ptr<QChart> chart(charts::makeFleetChart(c));
        ASSERT_NE(line(chart.get()), nullptr);
        EXPECT_EQ(line(chart.get())->count(), k.points);
        int marks = 0;
        // Value marks are told from other child items by `kValueMark` stored in their data slot 0.
        for (QGraphicsItem* item : chart->childItems()) marks += item->data(0) == charts::kValueMark;
        EXPECT_EQ(marks, k.points);
        QAbstractAxis* axis = chart->axes(Qt::Horizontal).value(0);
        // A chart may use a plain category axis that lists every label, in which case only their
        // count is checked.
        if (auto* all = qobject_cast<QBarCategoryAxis*>(axis)) {
            EXPECT_EQ(all->count(), k.labels) << k.points;
            continue;
        }
        auto* some = qobject_cast<QCategoryAxis*>(axis);
        ASSERT_NE(some, nullptr) << k.points;
        const QStringList labels = some->categoriesLabels();
        EXPECT_EQ(labels.size(), k.labels) << k.points;
        // The same ceiling division the chart is expected to use, e.g. (101 + 99) / 100 = 2.
        const qsizetype step = (k.points + 99) / 100;
        for (qsizetype i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i], c.points[i * step].label);
            // Label i sits at x = i * step, the index of the point it names.
            EXPECT_EQ(some->endValue(labels[i]), double(i * step));
        }
        EXPECT_EQ(some->min(), -0.5);
        // Half a slot is added at each end, so point 0 and the last point sit in the middle of
        // their slots.
        EXPECT_EQ(some->max(), k.points - 0.5);
    }
}

// A pie of many slices has no legend and labels only its slices of at least 1% of the whole; a pie
// of up to 50 slices keeps its legend and every label.
TEST(FleetCharts, ACrowdedPieLabelsOnlyItsWideSlices)
{
    struct Case {
        int slices;
        bool legend;
        QStringList labelled;
    };
    // With 51 slices the whole is 2 × 1000 + 49 = 2049, so a thin slice is about 0.05% and a wide
    // one about 49%; with 1000 slices a thin one is about 0.03%.
    const Case cases[] = {
        {50, true, {}},
        {51, false, {u"34 AB 0: 1.000,00"_s, u"34 AB 1: 1.000,00"_s}},
        {1000, false, {u"34 AB 0: 1.000,00"_s, u"34 AB 1: 1.000,00"_s}},
    };
    for (const Case& k : cases) {
        charts::ChartContent c{2, march(1), march(31), {}};
        // Two wide slices (1.000 each) and thin ones (1 each, under 1% of the whole).
        for (int i = 0; i < k.slices; ++i) c.points << data::ChartPoint{0, u"34 AB %1"_s.arg(i), i < 2 ? 1000.0 : 1.0};
        std::unique_ptr<QChart> chart(charts::makeFleetChart(c));
        EXPECT_EQ(chart->legend()->isVisible(), k.legend) << k.slices;
        // Thin slices keep their labels; only those labels' visibility changes.
        EXPECT_EQ(sliceLabels(chart.get()).size(), k.slices) << "every slice is there";
        QStringList labelled;
        for (QAbstractSeries* s : chart->series())
            if (auto* pie = qobject_cast<QPieSeries*>(s))
                for (QPieSlice* slice : pie->slices())
                    if (slice->isLabelVisible()) labelled << slice->label();
        if (k.legend)
            EXPECT_EQ(labelled.size(), k.slices);
        else
            EXPECT_EQ(labelled, k.labelled) << k.slices;
    }
}

TEST(FleetCharts, ChartsShowTheirSeriesSlicesAndFormats)
{
    Fleet f;
    // Each call reads the points again from the database for the given chart and period.
    auto content = [&](int n, const QDate& from = march(1), const QDate& to = march(31)) {
        return charts::ChartContent{n, from, to, data::fleetChartPoints(*f.store.db, n, from, to)};
    };
    std::unique_ptr<QChart> dates(charts::makeFleetChart(content(6)));
    QLineSeries* s = line(dates.get());
    ASSERT_NE(s, nullptr);
    // The series name is compared exactly, its closing space included.
    EXPECT_EQ(s->name(), u"Alınan Yakıt Miktarı (Litre) "_s);
    EXPECT_EQ(s->count(), 3);
    EXPECT_FALSE(s->pointsVisible()) << "no point marks";
    EXPECT_TRUE(dates->legend()->isVisible());
    EXPECT_EQ(dates->title(), QString());
    auto* x = qobject_cast<QDateTimeAxis*>(dates->axes(Qt::Horizontal).value(0));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->format(), u"dd.MM.yyyy"_s);
    // Dated points sit on the x axis at local midnight of their day, in milliseconds since the
    // epoch.
    EXPECT_EQ(s->at(0).x(), double(QDateTime(march(1), QTime(0, 0)).toMSecsSinceEpoch()));

    std::unique_ptr<QChart> money(charts::makeFleetChart(content(1)));
    // Amounts are labelled with a dot between thousands, a comma before two decimals; the legend
    // shows the names alone.
    EXPECT_EQ(sliceLabels(money.get()), (QStringList{"Benzin: 1.317,00", "LPG: 565,31", "Mazot: 2.720,25"}));
    EXPECT_EQ(legendLabels(money.get()), (QStringList{"Benzin", "LPG", "Mazot"}));
    EXPECT_TRUE(money->axes().isEmpty()) << "a pie has no axes";
    std::unique_ptr<QChart> litres(charts::makeFleetChart(content(4)));
    // Litres keep only the decimals they have and end with "Litre".
    EXPECT_EQ(sliceLabels(litres.get()), (QStringList{"06 ABC 12: 60,5 Litre", "34 XY 987: 30 Litre", "35 K 1: 25,125 Litre"}));

    std::unique_ptr<QChart> labelled(charts::makeFleetChart(content(7)));
    ASSERT_NE(line(labelled.get()), nullptr);
    EXPECT_EQ(line(labelled.get())->name(), u"Alınan Yakıt Miktarı"_s);
    QStringList marks;
    for (QGraphicsItem* item : labelled->childItems())
        if (item->data(0) == charts::kValueMark) marks << static_cast<QGraphicsSimpleTextItem*>(item)->text();
    EXPECT_EQ(marks, (QStringList{"40", "20,5", "30", "25,125"})) << "each point marked with its value, the Turkish way";
    auto* categories = qobject_cast<QBarCategoryAxis*>(labelled->axes(Qt::Horizontal).value(0));
    ASSERT_NE(categories, nullptr);
    // `mid(2)` skips vehicle 1's two points, leaving the two vehicles that filled on the 15th.
    EXPECT_EQ(categories->categories().mid(2), (QStringList{"15.03.2026-34 XY 987", "15.03.2026-35 K 1"}));

    // An empty period: no line, no slices.
    for (int n = 0; n < data::kFleetChartCount; ++n) {
        std::unique_ptr<QChart> empty(charts::makeFleetChart(content(n, QDate(2026, 4, 10), QDate(2026, 4, 20))));
        EXPECT_EQ(sliceLabels(empty.get()), QStringList{}) << n;
        if (QLineSeries* l = line(empty.get())) EXPECT_EQ(l->count(), 0) << n;
        // Its value axis still counts in whole numbers (0, 1), not 0, 0, 0, 1, 1, 1.
        if (auto* y = qobject_cast<QValueAxis*>(empty->axes(Qt::Vertical).value(0))) {
            // The tick step follows from range and tick count: 0 to 1 with 2 ticks gives (1 − 0) /
            // 1 = 1.
            const double step = (y->max() - y->min()) / (y->tickCount() - 1);
            EXPECT_GE(step, 1.0) << n;
            EXPECT_EQ(step, std::floor(step)) << n;
        }
    }
}

TEST(ChartsWindow, MenuEntryOpensOneWindowThatBuildsTheChosenChart)
{
    Program p;
    app::MessageScript boxes;
    ASSERT_TRUE(p.main->action(u"FrmGrafik"_s)->isEnabled());
    FrmGrafik* w = p.open();
    ASSERT_NE(w, nullptr);
    // A second menu use returns the same window and makes no new one.
    EXPECT_EQ(p.open(), w) << "one window";
    EXPECT_EQ(w->windowTitle(), u"Grafikler"_s);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_NE(w->findChild<QLabel*>(u"TitleText"_s), nullptr);
    // The title's leading spaces and the button's padding are compared exactly.
    EXPECT_EQ(w->findChild<QLabel*>(u"TitleText"_s)->text(), u"              Grafikler"_s);
    EXPECT_EQ(w->closeButton()->text(), u"      &Kapat      "_s);
    EXPECT_EQ(w->closeButton()->toolTip(), u"Close"_s);
    EXPECT_EQ(w->tree()->headerItem()->text(0), u"Grafik Seçimi"_s);
    QStringList entries;
    for (int i = 0; i < w->tree()->topLevelItemCount(); ++i) entries << w->tree()->topLevelItem(i)->text(0);
    EXPECT_EQ(entries, (QStringList{"Yakıt Tüketim Tutarı [Tarih Bazlı]", "Yakıt Tüketim Tutarı [Yakıt Türüne Göre]",
                                    "Yakıt Tüketim Tutarı [Araç Bazlı]", "Araç Bakım Giderleri", "Yakıt Tüketim Miktarı [Araç Bazlı]",
                                    "Yakıt Tüketim Miktarı [Yakıt Türüne Göre]", "Yakıt Tüketim Miktarı [Tarih Bazlı]",
                                    "Yakıt Tüketim Miktarı [Tarih, Plaka ve Miktar Bazlı]"}));
    // The default period is the last 30 days up to today.
    EXPECT_EQ(w->startEdit()->date(), QDate::currentDate().addDays(-30));
    EXPECT_EQ(w->endEdit()->date(), QDate::currentDate());
    // `-1` stands for no chosen chart; the save button stays off until one is shown.
    EXPECT_EQ(w->shownChart(), -1) << "an empty area until an entry is chosen";
    EXPECT_FALSE(w->saveButton()->isEnabled());
    w->refreshButton()->click();
    EXPECT_EQ(w->shownChart(), -1) << "refresh without an entry does nothing";

    // `typeDate` enters the dates as digits without separators.
    typeDate(w->startEdit(), u"01032026"_s);
    typeDate(w->endEdit(), u"31032026"_s);
    clickEntry(w, 7);
    ASSERT_EQ(w->shownChart(), 7);
    EXPECT_EQ(line(chartOf(w, 7))->count(), 4);
    EXPECT_TRUE(w->saveButton()->isEnabled());

    // New dates redraw nothing by themselves; refresh, or choosing the entry again, does.
    typeDate(w->endEdit(), u"14032026"_s);
    EXPECT_EQ(line(chartOf(w, 7))->count(), 4);
    w->refreshButton()->click();
    // With the end on 14 March only the 1 March point remains.
    EXPECT_EQ(line(chartOf(w, 7))->count(), 1);
    typeDate(w->endEdit(), u"31032026"_s);
    clickEntry(w, 7);
    EXPECT_EQ(line(chartOf(w, 7))->count(), 4);

    // The arrow keys choose too; each page keeps its own chart.
    clickEntry(w, 1);
    EXPECT_EQ(legendLabels(chartOf(w, 1)), (QStringList{"Benzin", "LPG", "Mazot"}));
    // Down moves the tree's current item, which shows chart 2 without a click.
    QTest::keyClick(w->tree(), Qt::Key_Down);
    EXPECT_EQ(w->shownChart(), 2);
    EXPECT_EQ(sliceLabels(chartOf(w, 2)).value(0), u"06 ABC 12: 2.720,25"_s);
    // Page 7 still holds the chart built earlier for it, not rebuilt.
    EXPECT_EQ(line(chartOf(w, 7))->count(), 4);
    EXPECT_EQ(boxes.shown().size(), 0);

    QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    app::test::flushDeletes();
    // The close button closes the window through the registry, which forgets it once it is
    // deleted.
    EXPECT_FALSE(app::WindowRegistry::instance().isOpen(u"FrmGrafik"_s));
}

// What a clerk types into the period's boxes is the period the chart is built for: the long and
// the short ways, over the whole shown date and, after Tab, into the next box. An impossible day is
// refused with a message, whether the box is left or the chart built from it, and the chart keeps
// the period shown; an emptied box builds nothing and says why.
TEST(ChartsWindow, TheChartCoversTheTypedPeriod)
{
    Program p;
    app::MessageScript boxes;
    // Entries on each side of the 2020–2027 bounds, to show the period's ends are neither widened
    // nor narrowed.
    for (const QDate& d : {QDate(2019, 12, 31), QDate(2020, 1, 1), QDate(2027, 12, 31), QDate(2028, 1, 1)})
        p.db().exec(u"INSERT INTO AracYakit (AracID, PersonelID, AlTarih, YakitTur, Miktar, Tutar) VALUES (1, 1, :d, 'Mazot', 10, 450)"_s,
                    {{u"d"_s, d}});
    FrmGrafik* w = p.open();
    ASSERT_NE(w, nullptr);
    clickEntry(w, 0);
    auto labels = [w] {
        QStringList out;
        for (const data::ChartPoint& pt : w->content(0).points) out << pt.label;
        return out;
    };

    const struct {
        const char *start, *end;
        QDate from, to;
        const char *first, *last;
    } periods[] = {
        {"01.01.2020", "31.12.2027", QDate(2020, 1, 1), QDate(2027, 12, 31), "01.01.2020", "31.12.2027"},
        {"1.1.20", "1.1.28", QDate(2020, 1, 1), QDate(2028, 1, 1), "01.01.2020", "01.01.2028"},
        {"31.12.2027", "31122027", QDate(2027, 12, 31), QDate(2027, 12, 31), "31.12.2027", "31.12.2027"},
        {"31.12.19", "1.1.2020", QDate(2019, 12, 31), QDate(2020, 1, 1), "31.12.2019", "01.01.2020"},
    };
    for (const auto& r : periods) {
        SCOPED_TRACE(r.start);
        // Tab moves the focus only inside the active window.
        QApplication::setActiveWindow(w->window());
        support::retype(w->startEdit(), QString::fromLatin1(r.start));
        QTest::keyClick(w->startEdit(), Qt::Key_Tab);
        ASSERT_TRUE(w->endEdit()->hasFocus());
        // Tab into the end box selected its whole text, so the typed characters replace the old
        // date.
        QTest::keyClicks(w->endEdit(), QString::fromLatin1(r.end)); // over the whole date Tab selected
        QTest::keyClick(w->endEdit(), Qt::Key_Tab);
        // After leaving, both boxes show their date in full dd.MM.yyyy form.
        EXPECT_EQ(w->startEdit()->text(), r.from.toString(u"dd.MM.yyyy"_s));
        EXPECT_EQ(w->endEdit()->text(), r.to.toString(u"dd.MM.yyyy"_s));
        QTest::mouseClick(w->refreshButton(), Qt::LeftButton);
        EXPECT_EQ(w->content(0).start, r.from);
        EXPECT_EQ(w->content(0).end, r.to);
        const QStringList got = labels();
        ASSERT_FALSE(got.isEmpty());
        EXPECT_EQ(got.first(), QString::fromLatin1(r.first));
        EXPECT_EQ(got.last(), QString::fromLatin1(r.last));
    }
    EXPECT_EQ(boxes.shown().size(), 0);

    // A day the calendar lacks, left with Tab: refused with the box's caption, the period kept.
    QApplication::setActiveWindow(w->window());
    // February has no 31st, so the date is impossible.
    support::retype(w->startEdit(), u"31.02.2027"_s);
    QTest::keyClick(w->startEdit(), Qt::Key_Tab);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].kind, app::BoxKind::Error);
    EXPECT_EQ(boxes.shown()[0].text, u"\"Dönem başlangıcı\" için girilen \"31.02.2027\" geçerli bir tarih değil.\n"
                                     "Tarihi gün.ay.yıl olarak yazın, örneğin 15.06.1985."_s);
    // The clerk stays in the box with the typed text selected; Escape brings back the date taken.
    EXPECT_TRUE(w->startEdit()->hasFocus());
    EXPECT_EQ(w->startEdit()->selectedText(), u"31.02.2027"_s);
    QTest::keyClick(w->startEdit(), Qt::Key_Escape);
    // The last accepted start, from the fourth period row, is 31.12.2019.
    EXPECT_EQ(w->startEdit()->text(), u"31.12.2019"_s);
    QTest::mouseClick(w->refreshButton(), Qt::LeftButton);
    EXPECT_EQ(w->content(0).start, QDate(2019, 12, 31));
    EXPECT_EQ(labels().first(), u"31.12.2019"_s);

    // The same day still in the box when the chart is built: refused, the chart stays as it was.
    support::retype(w->endEdit(), u"31.02.2027"_s);
    QTest::mouseClick(w->refreshButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(u"\"Dönem bitişi\" için girilen \"31.02.2027\""_s));
    EXPECT_EQ(w->endEdit()->text(), u"31.02.2027"_s);
    w->endEdit()->setFocus();
    QTest::keyClick(w->endEdit(), Qt::Key_Escape);
    // Escape gives back the last accepted end, 01.01.2020, and the built chart kept that end.
    EXPECT_EQ(w->endEdit()->text(), u"01.01.2020"_s);
    EXPECT_EQ(w->content(0).end, QDate(2020, 1, 1));

    // An emptied box: a word instead of a chart.
    support::retype(w->endEdit(), {});
    // Choosing an entry with an emptied box builds nothing: `content(1).number` stays -1 and chart
    // 0 stays shown.
    clickEntry(w, 1);
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[2].kind, app::BoxKind::Warning);
    EXPECT_EQ(boxes.shown()[2].text, u"Lütfen dönem başlangıcını ve bitişini girin."_s);
    EXPECT_EQ(w->content(1).number, -1) << "nothing built";
    EXPECT_EQ(w->shownChart(), 0);
}

TEST(ChartsWindow, TheShownChartIsSavedAsPngSvgOrPdf)
{
    Program p;
    app::MessageScript boxes;
    FrmGrafik* w = p.open();
    typeDate(w->startEdit(), u"01032026"_s);
    typeDate(w->endEdit(), u"31032026"_s);
    clickEntry(w, 0);
    // An empty name gives the folder path, to which each file name is appended.
    const QString dir = p.store.dir.file(QString());
    struct Case {
        const char* name;
        const char* written;
        // The first bytes every file of that format starts with, checked instead of the whole
        // file.
        QByteArray magic;
    } cases[] = {
        {"grafik.png", "grafik.png", "\x89PNG"},
        {"grafik.svg", "grafik.svg", "<?xml"},
        {"grafik.pdf", "grafik.pdf", "%PDF"},
        {"adsiz", "adsiz.png", "\x89PNG"},
    };
    for (const Case& c : cases) {
        // Each round answers one file dialog with the given path and records the dialog it
        // answered.
        app::DialogScript files;
        files.answerFile(dir + QString::fromLatin1(c.name));
        w->saveButton()->click();
        ASSERT_EQ(files.shown().size(), 1);
        EXPECT_EQ(files.shown()[0].caption, u"Grafiği Kaydet"_s);
        EXPECT_EQ(head(dir + QString::fromLatin1(c.written), c.magic.size()), c.magic) << c.name;
    }
    EXPECT_FALSE(QImage(dir + u"grafik.png"_s).isNull());
    EXPECT_EQ(boxes.shown().size(), 0);

    // Another kind of file is refused with a word, and nothing is written.
    app::DialogScript other;
    other.answerFile(dir + u"grafik.txt"_s);
    w->saveButton()->click();
    // The refusal is a warning box, and no file of the refused kind is made.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].kind, app::BoxKind::Warning);
    EXPECT_FALSE(QFile::exists(dir + u"grafik.txt"_s));

    // The chart's context menu offers the three kinds.
    EXPECT_EQ(w->chartView(0)->contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList offers;
    for (QAction* a : w->saveMenu()->actions()) offers << a->text();
    EXPECT_EQ(offers, (QStringList{"PNG olarak kaydet…", "SVG olarak kaydet…", "PDF olarak kaydet…"}));
}

// The window says what the command says when the disk is full, and the earlier file stays.
TEST(ChartsWindow, SavingOnAFullDiskSaysWhyAndKeepsTheOldFile)
{
    FullDisk disk;
    // Without a prepared full disk the test is skipped.
    SKIP_WITHOUT_FULL_DISK(disk);
    disk.put(u"grafik.png"_s, "eski");
    // The old file is written before the disk is filled, so it must survive the failed save.
    disk.fill();
    Program p;
    app::MessageScript boxes;
    FrmGrafik* w = p.open();
    clickEntry(w, 0);
    app::DialogScript files;
    files.answerFile(disk.file(u"grafik.png"_s));
    QTest::mouseClick(w->saveButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].kind, app::BoxKind::Error);
    const QString said = boxes.shown()[0].text;
    // The message opens with the target path and the reason on the next line.
    EXPECT_TRUE(said.startsWith(u"Grafik yazılamadı: %1\nDiskte yer kalmadı"_s.arg(disk.file(u"grafik.png"_s)))) << said.toStdString();
    EXPECT_EQ(head(disk.file(u"grafik.png"_s), 10), "eski");
    // The folder holds only the old file: no partial or temporary file is left.
    EXPECT_EQ(disk.files(), QStringList{u"grafik.png"_s});
}

TEST(ChartCommand, DrawsAChartHeadlessAndRefusesWhatItCannotDraw)
{
    Fleet f;
    const QString png = f.store.dir.file(u"c7.png"_s);
    // T1 and T2 give the period's start and end as dd.MM.yyyy.
    const Result ok = run({u"chart"_s, u"7"_s, u"--param"_s, u"T1=01.03.2026"_s, u"--param"_s, u"T2=31.03.2026"_s, u"--png"_s, png,
                           u"--database"_s, f.store.path});
    ASSERT_EQ(ok.rc, 0) << ok.err.toStdString();
    // The output names how many values were drawn: March's chart 7 has 4 points.
    EXPECT_TRUE(ok.out.contains(u"4 değer"_s)) << ok.out.toStdString();
    // The PNG is drawn at 1200 × 800 pixels.
    EXPECT_EQ(QImage(png).size(), QSize(1200, 800));
    for (const char* kind : {"svg", "pdf"}) {
        const QString file = f.store.dir.file(u"c1.%1"_s.arg(QString::fromLatin1(kind)));
        const Result r = run({u"chart"_s, u"1"_s, u"--%1"_s.arg(QString::fromLatin1(kind)), file, u"--database"_s, f.store.path});
        EXPECT_EQ(r.rc, 0) << kind << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(file)) << kind;
    }
    const Result list = run({u"chart"_s, u"--list"_s});
    // `--list` prints each chart's number, a tab and its entry name, starting from 0.
    EXPECT_TRUE(list.out.startsWith(u"0\tYakıt Tüketim Tutarı [Tarih Bazlı]\n"_s)) << list.out.toStdString();
    EXPECT_TRUE(run({u"chart"_s, u"--help"_s}).out.contains(u"--png|--svg|--pdf"_s));

    const QString out = f.store.dir.file(u"x.png"_s);
    struct Case {
        QStringList args;
        const char* message;
    };
    // Each case is a usage error: 8 and "iki" fall outside 0 to 7, T1 without T2 is refused, and
    // so is any parameter other than T1 and T2.
    const Case cases[] = {
        {{u"8"_s, u"--png"_s, out}, "0 ile 7"},
        {{u"iki"_s, u"--png"_s, out}, "0 ile 7"},
        {{u"--png"_s, out}, "Tek bir grafik"},
        {{u"1"_s}, "yalnız biri"},
        {{u"1"_s, u"--png"_s, out, u"--svg"_s, out}, "yalnız biri"},
        {{u"1"_s, u"--png"_s, u"--svg"_s}, "--png için bir dosya adı"},
        {{u"1"_s, u"--param"_s, u"T1=01.03.2026"_s, u"--png"_s, out}, "birlikte"},
        {{u"1"_s, u"--param"_s, u"T1=mart"_s, u"--param"_s, u"T2=31.03.2026"_s, u"--png"_s, out}, "tarih olmalı"},
        {{u"1"_s, u"--param"_s, u"FIRMA=Tirsa"_s, u"--png"_s, out}, "yalnızca T1 ve T2"},
    };
    for (const Case& c : cases) {
        const Result r = run(QStringList{u"chart"_s} + c.args + QStringList{u"--database"_s, f.store.path});
        // Usage errors exit with 2 and name the problem on the error output.
        EXPECT_EQ(r.rc, 2) << c.message;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.message << ": " << r.err.toStdString();
    }
    // None of the refused runs wrote the output file.
    EXPECT_FALSE(QFile::exists(out));
    const Result missing = run({u"chart"_s, u"1"_s, u"--png"_s, out, u"--database"_s, f.store.dir.file(u"yok.db"_s)});
    // A database that does not exist exits with 1, apart from the usage errors' 2, and writes
    // nothing.
    EXPECT_EQ(missing.rc, 1);
    EXPECT_FALSE(QFile::exists(out));
}

// Pictures of what a person sees, for looking at, not for comparing. Run on request:
//   TIRSA_SHOTS_DIR=/some/folder tirsa_charts_tests --gtest_also_run_disabled_tests --gtest_filter='*ChartScreens*'
TEST(ChartScreens, DISABLED_WriteTheWindowWithEachChart)
{
    // Without `TIRSA_SHOTS_DIR` the pictures go to the system temporary folder.
    const QString dir = qEnvironmentVariable("TIRSA_SHOTS_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    // Turkish translations are installed so the pictures show the texts a Turkish user sees.
    app::installTurkishTranslations(*qApp);
    Program p;
    FrmGrafik* w = p.open();
    ASSERT_TRUE(p.main->grab().save(dir + u"/grafik_bos.png"_s));
    typeDate(w->startEdit(), u"01032026"_s);
    typeDate(w->endEdit(), u"31032026"_s);
    for (int n = 0; n < data::kFleetChartCount; ++n) {
        clickEntry(w, n);
        // A short wait lets the chosen chart be laid out and painted before the window is grabbed.
        QTest::qWait(20);
        EXPECT_TRUE(p.main->grab().save(dir + u"/grafik_%1.png"_s.arg(n))) << n;
    }
}
