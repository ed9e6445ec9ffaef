#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace tirsa::support {

// Types into `w` as a keyboard would, Turkish letters included (QTest::keyClicks takes ASCII only).
inline void typeText(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Types a date the way a clerk does: Tab into the box (which selects what it shows), then the
// text. The box takes it when it is left.
inline void typeDate(QWidget* edit, const QString& digits)
{
    QApplication::setActiveWindow(edit->window());
    edit->clearFocus(); // the focus arrives anew, as after Tab from the input before
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, digits);
}

// Types over the whole of what a box shows, as a clerk who selects it all first (Ctrl+A); the box
// has the focus afterwards, so the key that leaves it is the test's to press.
inline void retype(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

// The entries of a drop-down, top to bottom.
inline QStringList comboItems(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// A click on a check box or radio button lands on its box, not in the empty room beside its text.
inline void clickBox(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }

} // namespace tirsa::support
