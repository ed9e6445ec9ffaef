#pragma once

#include "FleetChart.h"

class QChart;
class QWidget;

// Drawing the charts over Qt Charts. The program reaches it only through the library tirsa_chart
// (ChartDrawing below), loaded when the first chart is shown or written, so its start does not
// load Qt Charts; tests and benchmarks link the drawing itself (tirsa_chart_drawing).
namespace tirsa::charts {

// A new chart for `content`; the caller owns it. Chart 7's value marks are text items of the chart
// whose data(0) is kValueMark.
inline constexpr int kValueMark = 7;
QChart* makeFleetChart(const ChartContent& content);

// writeFleetChart's work, done in the library.
bool drawFleetChart(const ChartContent& content, const QString& path, ChartFile kind, QSize size, QString* reason);

// What the charts window and the chart command ask of the library.
class ChartDrawing {
public:
    virtual ~ChartDrawing() = default;
    // An empty chart view (a QChartView).
    virtual QWidget* newView(QWidget* parent) = 0;
    // Shows a new chart of `content` in `view` (from newView), dropping the one it showed.
    virtual void show(QWidget* view, const ChartContent& content) = 0;
    virtual bool write(const ChartContent& content, const QString& path, ChartFile kind, QSize size, QString* reason) = 0;
};

using CreateChartDrawing = ChartDrawing* (*)();
inline constexpr char kChartLibrary[] = "tirsa_chart";
inline constexpr char kCreateChartDrawing[] = "tirsaCreateChartDrawing";

// The library's drawing, made once; null when the library is missing.
ChartDrawing* chartDrawing();

} // namespace tirsa::charts
