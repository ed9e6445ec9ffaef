// The chart library: the charts window's views and the chart files, over Qt Charts.

#include "charts/ChartDrawing.h"

#include <QChart>
#include <QChartView>

namespace tirsa::charts {

namespace {

class QtChartDrawing final : public ChartDrawing {
public:
    QWidget* newView(QWidget* parent) override
    {
        auto* view = new QChartView(parent);
        view->setRenderHint(QPainter::Antialiasing);
        return view;
    }

    void show(QWidget* view, const ChartContent& content) override
    {
        auto* chartView = qobject_cast<QChartView*>(view);
        if (!chartView) return;
        QChart* old = chartView->chart();
        chartView->setChart(makeFleetChart(content)); // the view lets go of the old chart
        delete old;
    }

    bool write(const ChartContent& content, const QString& path, ChartFile kind, QSize size, QString* reason) override
    {
        return drawFleetChart(content, path, kind, size, reason);
    }
};

} // namespace

} // namespace tirsa::charts

extern "C" Q_DECL_EXPORT tirsa::charts::ChartDrawing* tirsaCreateChartDrawing() { return new tirsa::charts::QtChartDrawing; }
