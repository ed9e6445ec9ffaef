#pragma once

#include <QObject>

namespace tirsa::app {

// While at least one of these exists, every mouse-wheel turn in the program, in every window and
// modal dialog, moves the focused control one step like an arrow key: away from the user is
// arrow up, towards the user arrow down (one row in a grid, one item in an open drop-down list).
// The windows that want this keep one for as long as they live.
class WheelToArrows {
public:
    WheelToArrows();
    ~WheelToArrows();
    WheelToArrows(const WheelToArrows&) = delete;
    WheelToArrows& operator=(const WheelToArrows&) = delete;

    static bool active();
};

} // namespace tirsa::app
