/*
 * Opens the font dialog through Dialogs::font with an italic 9-point DejaVu Sans font. A
 * zero-delay timer runs inside the dialog's modal loop. It collects every button, label and
 * group-box caption, ticks bold and strike-out, types 14 as the size and presses "Tamam". The test
 * then checks that the returned font carries the italic it was given, the two ticked effects and
 * the new size, and that no caption holds an English word.
 */
#include "app/FontDialog.h"
#include "app/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tirsa;

// "Font Ayarları" asks in Turkish only, and what is ticked and typed there is the font chosen.
TEST(FontDialog, AsksInTurkishAndGivesTheFontChosen)
{
    QWidget parent;
    parent.show();
    QStringList shown;
    bool seen = false;
    // The timer fires only once Dialogs::font has entered its modal loop, so the active modal
    // widget is the dialog; if it is anything else, `seen` stays false and the assertion after the
    // call fails.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<app::FontDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        seen = true;
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) shown << b->text();
        for (QLabel* l : d->findChildren<QLabel*>()) shown << l->text();
        for (QGroupBox* g : d->findChildren<QGroupBox*>()) shown << g->title();
        // The click lands 6 pixels in from the left edge at half the widget's height, where the
        // box itself is drawn.
        QTest::mouseClick(d->boldBox(), Qt::LeftButton, {}, QPoint(6, d->boldBox()->height() / 2));
        QTest::mouseClick(d->strikeOutBox(), Qt::LeftButton, {}, QPoint(6, d->strikeOutBox()->height() / 2));
        QSpinBox* size = d->sizeBox();
        size->setFocus();
        // Ctrl+A selects the 9 already in the box, so "14" replaces it instead of being added to
        // it.
        QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(size, u"14"_s);
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == u"Tamam"_s) QTest::mouseClick(b, Qt::LeftButton);
    });
    QFont initial(u"DejaVu Sans"_s, 9);
    // Italic is set here and never touched in the dialog, so the italic check shows the dialog
    // keeps what it was not told to change.
    initial.setItalic(true);
    const std::optional<QFont> chosen = app::Dialogs::font(&parent, initial, u"Font Ayarları"_s);
    ASSERT_TRUE(seen);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_TRUE(chosen->bold());
    EXPECT_TRUE(chosen->italic());
    EXPECT_TRUE(chosen->strikeOut());
    EXPECT_FALSE(chosen->underline());
    EXPECT_EQ(chosen->pointSize(), 14);
    // Each caption loses its '&' before the search, so "&Bold" would still be caught; "&Kalın"
    // becomes "Kalın", which holds none of these words.
    for (const char* english : {"Bold", "Regular", "Italic", "Strikeout", "Underline", "Effects", "Size", "Cancel", "OK"})
        for (const QString& text : shown)
            EXPECT_FALSE(QString(text).remove(u'&').contains(QString::fromLatin1(english))) << text.toStdString();
    EXPECT_TRUE(shown.contains(u"&Kalın"_s));
    EXPECT_TRUE(shown.contains(u"Vazgeç"_s));
}
