#pragma once

#include "data/FleetCharts.h"

#include <QDate>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The eight fleet charts as a table, and the one builder that turns a chart's points into a Qt
// chart, for the window and for the files alike.
namespace tirsa::charts {

enum class ChartShape {
    DateLine,     // a line over a date axis, no point marks
    Pie,          // flat pie, labelled slices listed in the legend
    LabelledLine, // a line whose points follow one another, each marked with its label and value
};

enum class ChartValues { Money, Litres };

struct FleetChartDef {
    QString entry; // the tree entry
    ChartShape shape;
    QString series; // the line's title in the legend
    ChartValues values;
};

const FleetChartDef& fleetChartDef(int number); // 0 to 7
QStringList fleetChartEntries();

// A value as the chart shows it: money with two decimals, litres with up to three and "Litre".
QString chartValueText(ChartValues values, double value);

// What a chart shows: its number, the period it was built for and its points.
struct ChartContent {
    int number = -1;
    QDate start, end;
    QList<data::ChartPoint> points;
};

enum class ChartFile { Png, Svg, Pdf };

// The file kind a name asks for by its extension; nothing for another extension.
std::optional<ChartFile> chartFileOf(const QString& path);

// Draws the chart at `size` (pixels; the PDF gets an A4 landscape page) into `path`, written
// beside it and renamed when complete. On failure returns false with the reason in `reason` (also
// when the library that draws charts is missing).
bool writeFleetChart(const ChartContent& content, const QString& path, ChartFile kind, QSize size = {1200, 800}, QString* reason = nullptr);

} // namespace tirsa::charts
