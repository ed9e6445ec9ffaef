#include "charts/ChartDrawing.h"

#include "db/DisplayFormat.h"
#include "db/JetDate.h"
#include "export/SafeWrite.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QIODevice>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPieSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tirsa::charts {

namespace {

// The slices' colours, one after another: neighbours always differ clearly.
const QColor kSliceColours[] = {{0xD6, 0x27, 0x28}, {0x1F, 0x77, 0xB4}, {0x2C, 0xA0, 0x2C}, {0xFF, 0x7F, 0x0E},
                                {0x94, 0x67, 0xBD}, {0x17, 0xBE, 0xCF}, {0xE3, 0x77, 0xC2}, {0x8C, 0x56, 0x4B},
                                {0xBC, 0xBD, 0x22}, {0x7F, 0x7F, 0x7F}, {0x39, 0x3B, 0x79}, {0xAD, 0x49, 0x4A}};

qint64 msecsOf(const QDate& d) { return QDateTime(d, QTime(0, 0)).toMSecsSinceEpoch(); }

// The value axis from 0 to a little above the largest value, with round steps.
QValueAxis* valueAxis(const QList<data::ChartPoint>& points)
{
    double top = 0;
    for (const data::ChartPoint& p : points) top = std::max(top, p.value);
    auto* axis = new QValueAxis;
    axis->setRange(0, top > 0 ? top * 1.1 : 1);
    axis->setLabelFormat(u"%.0f"_s);
    axis->applyNiceNumbers();
    // The labels are whole numbers: steps under one would print 0, 0, 0, 1, 1, 1.
    const double step = (axis->max() - axis->min()) / std::max(1, axis->tickCount() - 1);
    if (step < 1) {
        const int upper = std::max(1, int(std::ceil(axis->max())));
        axis->setRange(0, upper);
        axis->setTickCount(upper + 1);
    }
    return axis;
}

void dateLine(QChart* chart, const FleetChartDef& def, const ChartContent& c)
{
    auto* series = new QLineSeries;
    series->setName(def.series);
    series->setPointsVisible(false);
    for (const data::ChartPoint& p : c.points) series->append(double(msecsOf(db::JetDate::toDate(p.day))), p.value);
    chart->addSeries(series);

    auto* x = new QDateTimeAxis;
    x->setFormat(u"dd.MM.yyyy"_s);
    x->setLabelsAngle(-45);
    // The whole period, so an empty one still shows its days; a period turned round shows the points' days.
    QDate from = c.start, to = c.end;
    if (!(from < to)) {
        from = c.points.isEmpty() ? c.end : db::JetDate::toDate(c.points.first().day);
        to = from.addDays(1);
    }
    x->setRange(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)));
    x->setTickCount(std::clamp(int(from.daysTo(to)) + 1, 2, 11));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QValueAxis* y = valueAxis(c.points);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

// Qt's own point labels print numbers the C way (25.125); these marks print them the Turkish way
// and follow their points whenever the plot area moves.
void addValueMarks(QChart* chart, QLineSeries* series, const QList<data::ChartPoint>& points)
{
    QList<QGraphicsSimpleTextItem*> marks;
    for (const data::ChartPoint& p : points) {
        auto* mark = new QGraphicsSimpleTextItem(db::DisplayFormat::number(p.value, u"#,##0.###"_s), chart);
        mark->setData(0, kValueMark);
        mark->setZValue(10);
        marks << mark;
    }
    auto place = [chart, series, marks] {
        for (qsizetype i = 0; i < marks.size() && i < series->count(); ++i) {
            const QPointF at = chart->mapToPosition(series->at(int(i)), series);
            const QRectF box = marks[i]->boundingRect();
            marks[i]->setPos(at.x() - box.width() / 2, at.y() - box.height() - 2);
        }
    };
    QObject::connect(chart, &QChart::plotAreaChanged, chart, place);
    place();
}

// Chart 7 labels each point under its axis up to this many points. Past it the labels could only
// lie on each other at any window's width, and laying out thousands of them (each its own text
// document, each checked against all the others) took most of the drawing's time.
constexpr qsizetype kAxisLabels = 100;

void labelledLine(QChart* chart, const FleetChartDef& def, const ChartContent& c)
{
    auto* series = new QLineSeries;
    series->setName(def.series);
    series->setPointsVisible(true);
    QStringList labels;
    for (qsizetype i = 0; i < c.points.size(); ++i) {
        series->append(double(i), c.points[i].value);
        labels << c.points[i].label;
    }
    chart->addSeries(series);
    if (c.points.size() <= kAxisLabels) {
        auto* x = new QBarCategoryAxis;
        x->append(labels);
        x->setLabelsAngle(-90);
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
    } else {
        // Too many points for a label each: every step-th point is labelled, at its own place.
        auto* x = new QCategoryAxis;
        const qsizetype step = (c.points.size() + kAxisLabels - 1) / kAxisLabels;
        for (qsizetype i = 0; i < c.points.size(); i += step) x->append(labels[i], double(i));
        x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        x->setLabelsAngle(-90);
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        x->setRange(-0.5, double(c.points.size()) - 0.5);
    }
    QValueAxis* y = valueAxis(c.points);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    addValueMarks(chart, series, c.points);
}

// A pie of more slices than this has no legend, and only its slices of at least kLabelShare of the
// whole carry their label: a legend of hundreds of names shows only its first few dozen beside a
// shrunken pie, labels of thinner slices lie on each other, and laying out both took most of the
// drawing's time.
constexpr qsizetype kLegendSlices = 50;
constexpr double kLabelShare = 0.01;

void pie(QChart* chart, const FleetChartDef& def, const ChartContent& c)
{
    const bool crowded = c.points.size() > kLegendSlices;
    double whole = 0;
    for (const data::ChartPoint& p : c.points) whole += std::abs(p.value);
    auto* series = new QPieSeries;
    // The slices made first and handed over at once: the series works out every slice's angles
    // after each append, which over a thousand slices one by one is a million steps.
    QList<QPieSlice*> slices;
    slices.reserve(c.points.size());
    for (const data::ChartPoint& p : c.points) {
        auto* slice = new QPieSlice(p.label + u": "_s + chartValueText(def.values, p.value), p.value);
        slice->setLabelVisible(!crowded || std::abs(p.value) >= whole * kLabelShare);
        slice->setColor(kSliceColours[slices.size() % std::size(kSliceColours)]);
        slice->setBorderColor(Qt::white);
        slices << slice;
    }
    series->append(slices);
    if (crowded) chart->legend()->setVisible(false); // before the series: no markers laid out
    chart->addSeries(series);
    // The legend lists the slices by their names alone.
    const QList<QLegendMarker*> markers = chart->legend()->markers(series);
    for (qsizetype i = 0; i < markers.size() && i < c.points.size(); ++i) markers[i]->setLabel(c.points[i].label);
    chart->legend()->setAlignment(Qt::AlignRight);
}

} // namespace

QChart* makeFleetChart(const ChartContent& content)
{
    auto* chart = new QChart;
    chart->setLocale(db::DisplayFormat::turkish());
    chart->setLocalizeNumbers(true);
    chart->setTitle(QString());
    chart->setBackgroundRoundness(0);
    chart->setAnimationOptions(QChart::NoAnimation);
    if (content.number < 0 || content.number >= data::kFleetChartCount) return chart;
    const FleetChartDef& def = fleetChartDef(content.number);
    chart->legend()->setVisible(true);
    switch (def.shape) {
    case ChartShape::DateLine: dateLine(chart, def, content); break;
    case ChartShape::LabelledLine: labelledLine(chart, def, content); break;
    case ChartShape::Pie: pie(chart, def, content); break;
    }
    return chart;
}

bool drawFleetChart(const ChartContent& content, const QString& path, ChartFile kind, QSize size, QString* reason)
{
    // The chart is laid out in a scene of its own at the size asked for, then drawn on the target.
    QGraphicsScene scene;
    QChart* chart = makeFleetChart(content);
    scene.addItem(chart); // the scene owns it from here
    const QRectF area(QPointF(0, 0), QSizeF(size));
    chart->setGeometry(area);
    scene.setSceneRect(area);
    auto draw = [&](QPainter& p, const QRectF& target) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        scene.render(&p, target, area, Qt::KeepAspectRatio);
    };
    QString why;
    const bool ok = exporting::writeStreamed(
        path,
        [&](QIODevice& out) {
            switch (kind) {
            case ChartFile::Png: {
                QImage image(size, QImage::Format_ARGB32);
                image.fill(Qt::white);
                QPainter p(&image);
                draw(p, area);
                p.end();
                if (!image.save(&out, "PNG")) static_cast<exporting::SafeFile&>(out).fail(u"PNG kodlanamadı"_s);
                break;
            }
            case ChartFile::Svg: {
                QSvgGenerator svg;
                svg.setOutputDevice(&out);
                svg.setSize(size);
                svg.setViewBox(area);
                svg.setTitle(fleetChartDef(content.number).entry);
                QPainter p(&svg);
                draw(p, area);
                break;
            }
            case ChartFile::Pdf: {
                QPdfWriter pdf(&out);
                pdf.setTitle(fleetChartDef(content.number).entry);
                pdf.setCreator(u"Tirsa"_s);
                pdf.setPageSize(QPageSize(QPageSize::A4));
                pdf.setPageOrientation(QPageLayout::Landscape);
                pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
                pdf.setResolution(300);
                QPainter p(&pdf);
                draw(p, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())));
                break;
            }
            }
        },
        &why);
    if (!ok && reason) *reason = why;
    return ok;
}

} // namespace tirsa::charts
