// Preloaded into a program (LD_PRELOAD) by the start-up benchmark: ends the process the moment
// its first dialog is shown, so the process's run time is the time to that dialog. Nothing of the
// program is changed; a bare Qt program gets the same probe for the comparison.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <unistd.h>

namespace {

class FirstDialog : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            watched->inherits("QDialog"))
            _exit(0); // no tear-down: that is no part of the start
        return false;
    }
};

void installProbe() { QCoreApplication::instance()->installEventFilter(new FirstDialog(QCoreApplication::instance())); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
