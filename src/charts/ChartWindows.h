#pragma once

namespace tirsa::charts {

// Makes the charts window known to the main menu ("Grafikler"). Calling it again changes nothing.
void registerChartWindows();

} // namespace tirsa::charts
