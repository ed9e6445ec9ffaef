#pragma once

#include "app/AppTestSupport.h"
#include "support/TempDir.h"

#include "settings/DlgServis.h"
#include "settings/FrmServis.h"
#include "settings/ServisListPage.h"
#include "settings/SettingsWindows.h"

#include "app/Messages.h"
#include "app/Session.h"
#include "app/WindowRegistry.h"
#include "db/Dataset.h"
#include "listview/ListGrid.h"
#include "personnel/PersonnelWindows.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tirsa::settings::test {

using namespace Qt::StringLiterals;
using Command = ServisListPage::Command;

// The program with the settings window (and the personnel list) registered, its settings file in
// a folder of its own, nobody logged in.
struct Program : app::test::ProgramFixture {
    TempDir home;

    explicit Program(int persons = 0)
        : ProgramFixture(
              {persons, 1, 5},
              [] {
                  registerSettingsWindows();
                  personnel::registerPersonnelWindows();
              },
              QSize(1200, 800))
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.file(u"config"_s));
        setSetting(u"backup/folder"_s, backupFolder());
        app::setLoggedIn(false);
        app::setLoggedInUserId(0);
    }

    QString backupFolder() const { return home.file(u"TirsaYedek"_s); }
    static void setSetting(const QString& key, const QVariant& value)
    {
        QSettings s(u"Solvatrik"_s, u"Tirsa"_s);
        s.setValue(key, value);
    }

    // The settings window, shown as the menu shows it but without waiting for it to close.
    FrmServis* openSettings()
    {
        auto* w = new FrmServis(*dm1, dm2.get(), main.get());
        w->setAttribute(Qt::WA_DeleteOnClose);
        app::WindowRegistry::instance().set(u"FrmServis"_s, w);
        w->show();
        return w;
    }
};

using app::test::whenOpen;

// Types into an entry dialog's input of `field` as a person does.
inline void typeInto(QDialog* d, const QString& field, const QString& text)
{
    auto* box = d->findChild<QLineEdit*>(u"in"_s + field);
    ASSERT_NE(box, nullptr) << field.toStdString();
    box->setFocus();
    box->selectAll();
    app::test::typeText(box, text);
}

// Clicks a tree entry.
inline void chooseInTree(FrmServis* w, const QString& text)
{
    const QList<QTreeWidgetItem*> found = w->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    QTreeWidget* tree = w->tree();
    tree->scrollToItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
}

inline void click(ServisListPage* page, Command c) { page->button(c)->click(); }

} // namespace tirsa::settings::test
