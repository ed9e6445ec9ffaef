/*
 * Saves a PNG of each settings tree page into the folder that shotsDir returns, and for each page
 * with a list, also one of its entry dialog opened with Edit; the test is disabled and only writes
 * files.
 */
#include "SettingsTestSupport.h"

#include "settings/BackupPage.h"

#include <gtest/gtest.h>

using namespace tirsa;
using namespace tirsa::settings;
using namespace tirsa::settings::test;

// Pictures of every page and entry dialog, for a person to look at; nothing is compared. Run on
// request:
//   TIRSA_SHOTS_DIR=/some/folder tirsa_settings_tests --gtest_also_run_disabled_tests --gtest_filter='*Screens*'
TEST(SettingsScreens, DISABLED_EveryPageAndEntryDialog)
{
    const QString dir = app::test::shotsDir();
    const auto shot = [&dir](QWidget* w, const QString& name) {
        // Pending events are run first so the page's latest layout is in the grab.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(dir + u"/settings_"_s + name + u".png"_s)) << name.toStdString();
    };
    Program p(8);
    FrmServis* w = p.openSettings();
    int n = 0;
    // n counts every tree item, so the file names follow the tree's order even for pages without a
    // list.
    for (QTreeWidgetItemIterator it(w->tree()); *it; ++it, ++n) {
        const QString entry = (*it)->text(0);
        chooseInTree(w, entry);
        shot(w, u"page%1"_s.arg(n));
        ServisListPage* page = w->listPage(entry);
        if (!page) continue;
        const auto seen = whenOpen(page->def().dialogClass, [&](QDialog* d) {
            if (auto* entryDialog = qobject_cast<DlgServis*>(d); entryDialog && entryDialog->secretBox())
                app::test::typeText(entryDialog->secretBox(), u"şifre"_s);
            shot(d, u"page%1_dialog"_s.arg(n));
        });
        page->run(Command::Edit);
        EXPECT_TRUE(*seen) << entry.toStdString();
        app::test::flushDeletes();
    }
    w->closeButton()->click();
}
