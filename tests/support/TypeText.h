#pragma once

#include <QString>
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

} // namespace tirsa::support
