/*
 * Loads the chart library on the first call of chartDrawing and keeps the drawing it creates for
 * the program's life. writeFleetChart passes its work to that drawing, or fails with the
 * missing-library text when there is none.
 */
#include "ChartDrawing.h"

#include "modules/Modules.h"

namespace tirsa::charts {

ChartDrawing* chartDrawing()
{
    static ChartDrawing* const drawing = [] {
        const auto create = reinterpret_cast<CreateChartDrawing>(modules::moduleFunction(kChartLibrary, kCreateChartDrawing));
        return create ? create() : nullptr;
    }();
    return drawing;
}

bool writeFleetChart(const ChartContent& content, const QString& path, ChartFile kind, QSize size, QString* reason)
{
    ChartDrawing* drawing = chartDrawing();
    if (!drawing) {
        if (reason) *reason = modules::missingModuleText(kChartLibrary);
        return false;
    }
    return drawing->write(content, path, kind, size, reason);
}

} // namespace tirsa::charts
