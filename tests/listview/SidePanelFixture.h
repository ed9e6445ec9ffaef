#pragma once

#include "GridFixture.h"
#include "support/TypeText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace tirsa::listview::test {

// The grid fixture opened and shown with its side panel on the given tab. Its rows are the grid
// fixture's and two more (one with empty fields, one with characters that mean something to SQL),
// or only persons of the given names.
struct SidePanelFixture : GridFixture {
    explicit SidePanelFixture(int tab, const QStringList& names = {})
        : GridFixture(names.isEmpty())
    {
        if (names.isEmpty()) {
            db->exec(u"INSERT INTO Kisi (AdSoyad) VALUES ('Boş')"_s);
            db->exec(u"INSERT INTO Kisi (AdSoyad, Firma, Maas) VALUES (:a, :f, 50)"_s, {{"a", u"*"_s}, {"f", u"%5 ' OR 1=1 --\\"_s}});
        }
        for (const QString& name : names) db->exec(u"INSERT INTO Kisi (AdSoyad) VALUES (:a)"_s, {{"a", name}});
        ds->open();
        window.show();
        QTest::mouseClick(grid->button(ListGrid::Button::Filter), Qt::LeftButton);
        QTabBar* bar = grid->sideTabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }

    template <typename W>
    W* child(const QString& name) const
    {
        return grid->sidePanel()->findChild<W*>(name);
    }

    // Picks an operator by its position with the keyboard, as a person does.
    static void chooseItem(QComboBox* combo, int index)
    {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
    }

    static void typeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        tirsa::support::typeText(box, text);
    }
};

} // namespace tirsa::listview::test
