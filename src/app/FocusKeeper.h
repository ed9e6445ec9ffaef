#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tirsa::app {

// When a window of the program that had the focus closes (a question, a record window, a
// preview), the window manager is meant to give the focus back to the window below it; it does not
// always, and a clerk working by keyboard is left typing into nothing. This hands the focus back
// to the open modal window, else the closed window's owner, else `main`, when nothing of the
// program has it shortly after.
class FocusKeeper : public QObject {
public:
    explicit FocusKeeper(QWidget* main);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void giveBack(QPointer<QWidget> owner);

    QPointer<QWidget> m_main;
};

} // namespace tirsa::app
