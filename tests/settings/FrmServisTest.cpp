#include "SettingsTestSupport.h"

#include "app/WheelToArrows.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "listview/ListModel.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace tirsa;
using namespace tirsa::settings;
using namespace tirsa::settings::test;

namespace {

QString pageTitle(QWidget* page)
{
    auto* title = page ? page->findChild<QLabel*>(u"PageTitle"_s) : nullptr;
    return title ? title->text() : QString();
}

QStringList treeTexts(QTreeWidget* tree)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) texts << (*it)->text(0);
    return texts;
}

QList<db::Dataset*> editedLists(data::Dm1& dm1) { return {&dm1.User, &dm1.Firma, &dm1.Sehir, &dm1.Ulke, &dm1.Departman, &dm1.Gorev}; }

} // namespace

// The menu entry opens the window modally with the tree in its order, expanded and focused, on
// the users page; Escape closes it and takes the lists it opened along.
TEST(SettingsWindow, OpensFromTheMenuOnTheUsersPageAndEscapeClosesIt)
{
    Program p;
    QAction* entry = p.main->action(u"FrmServis"_s);
    ASSERT_TRUE(entry && entry->isEnabled());
    const auto seen = whenOpen(u"FrmServis"_s, [&p](QDialog* d) {
        auto* w = qobject_cast<FrmServis*>(d);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), u"Servis"_s);
        EXPECT_TRUE(w->isModal());
        EXPECT_EQ(treeTexts(w->tree()),
                  QStringList({u"Kullanıcı tanımlamaları"_s, u"Firma tanımlamaları"_s, u"Genel ayarlar"_s, u"Saklama ve İmha"_s,
                               u"Sabit tanımlamalar"_s, u"Ülkeler"_s, u"Şehirler"_s, u"Departmanlar"_s, u"Görevler"_s}));
        EXPECT_TRUE(w->tree()->topLevelItem(3)->isExpanded());
        EXPECT_EQ(w->focusWidget(), w->tree());
        EXPECT_EQ(w->pages()->currentWidget(), w->page(u"Kullanıcı tanımlamaları"_s));
        for (db::Dataset* ds : editedLists(*p.dm1)) EXPECT_TRUE(ds->isOpen()) << ds->name().toStdString();
        EXPECT_TRUE(app::WheelToArrows::active());
        QTest::keyClick(w->tree(), Qt::Key_Escape);
    });
    entry->trigger();
    EXPECT_TRUE(*seen);
    app::test::flushDeletes();
    EXPECT_FALSE(app::WindowRegistry::instance().isOpen(u"FrmServis"_s));
    for (db::Dataset* ds : editedLists(*p.dm1)) EXPECT_FALSE(ds->isOpen()) << ds->name().toStdString();
    EXPECT_FALSE(app::WheelToArrows::active());
}

TEST(SettingsWindow, TreeEntriesChooseTheirPagesAndTheGroupKeepsThePageShown)
{
    Program p;
    FrmServis* w = p.openSettings();
    const struct {
        const char* entry;
        const char* title;
    } cases[] = {
        {"Firma tanımlamaları", "Firma Tanımlamaları"},
        {"Genel ayarlar", "Genel ayarlar"},
        {"Ülkeler", "Sabit tanımlamalar"},
        {"Şehirler", "Sabit tanımlamalar"},
        {"Görevler", "Sabit tanımlamalar"},
        {"Kullanıcı tanımlamaları", "Kullanıcı tanımlamaları"},
    };
    for (const auto& c : cases) {
        chooseInTree(w, QString::fromUtf8(c.entry));
        EXPECT_EQ(w->pages()->currentWidget(), w->page(QString::fromUtf8(c.entry))) << c.entry;
        EXPECT_EQ(pageTitle(w->pages()->currentWidget()), QString::fromUtf8(c.title)) << c.entry;
    }
    chooseInTree(w, u"Şehirler"_s);
    chooseInTree(w, u"Sabit tanımlamalar"_s);
    EXPECT_EQ(w->pages()->currentWidget(), w->page(u"Şehirler"_s));
    w->closeButton()->click();
}

// Typing moves the list to the first entry in list order that starts with what is typed, by
// Turkish letters and without regard to case; what matches nothing, or only blanks, leaves it.
TEST(SettingsWindow, SearchMovesTheListAsOneTypesAndNeverFilters)
{
    Program p;
    FrmServis* w = p.openSettings();
    chooseInTree(w, u"Şehirler"_s);
    ServisListPage* page = w->listPage(u"Şehirler"_s);
    db::Dataset& cities = page->dataset();
    const int all = cities.recordCount();
    const struct {
        const char* typed; // after clearing the box
        const char* city;  // where the list stands then
    } cases[] = {
        {"ka", "Kars"}, // 36 comes before Kastamonu, Kayseri, Kahramanmaraş
        {"kax", "Kars"},  {"is", "İstanbul"}, {"ıs", "Isparta"}, {"İZM", "İzmir"},
        {"   ", "İzmir"}, {"xyz", "İzmir"},   {" a", "İzmir"}, // the blank counts: no city starts with it
    };
    for (const auto& c : cases) {
        page->searchBox()->clear();
        app::test::typeText(page->searchBox(), QString::fromUtf8(c.typed));
        EXPECT_EQ(cities.text(u"Sehir"_s), QString::fromUtf8(c.city)) << c.typed;
        EXPECT_EQ(page->grid()->currentPos(), cities.recNo()) << c.typed;
        EXPECT_EQ(cities.recordCount(), all) << c.typed;
    }
    w->closeButton()->click();
}

TEST(SettingsWindow, ToolbarMovesThroughTheList)
{
    Program p;
    FrmServis* w = p.openSettings();
    ServisListPage* page = w->listPage(u"Ülkeler"_s);
    db::Dataset& ds = page->dataset();
    ASSERT_GT(ds.recordCount(), 2);
    const struct {
        Command command;
        int pos;
    } steps[] = {{Command::Last, ds.recordCount() - 1}, {Command::Prior, ds.recordCount() - 2}, {Command::First, 0}, {Command::Next, 1}};
    for (const auto& s : steps) {
        click(page, s.command);
        EXPECT_EQ(ds.recNo(), s.pos);
        EXPECT_EQ(page->grid()->currentPos(), s.pos);
    }
    for (Command c : {Command::New, Command::Edit, Command::Delete}) EXPECT_FALSE(page->button(c)->toolTip().isEmpty());
    w->closeButton()->click();
}

// The four fixed lists share one kind of entry dialog: typed, saved with Enter; left in any other
// way nothing is added.
TEST(SettingsWindow, EntryDialogsSaveWithEnterAndLeavingAddsNothing)
{
    Program p;
    FrmServis* w = p.openSettings();
    const struct {
        const char* entry;
        const char* dialog;
        const char* title;
        const char* field;
    } pages[] = {
        {"Şehirler", "DlgServis_ST", "Şehir tanımlamaları", "Sehir"},
        {"Ülkeler", "DlgServis_UT", "Ülke bilgileri", "Ulke"},
        {"Departmanlar", "DlgServis_DT", "Departman bilgileri", "Departman"},
        {"Görevler", "DlgServis_GT", "Görev tanımlamaları", "Gorev"},
    };
    enum class Leave { Kapat, CloseBox, Escape };
    for (const auto& c : pages) {
        ServisListPage* page = w->listPage(QString::fromUtf8(c.entry));
        db::Dataset& ds = page->dataset();
        const QString field = QString::fromLatin1(c.field);
        const auto count = [&] { return p.scalar(u"Select count(*) From %1"_s.arg(field)).toInt(); };
        const int before = count();
        for (Leave leave : {Leave::Kapat, Leave::CloseBox, Leave::Escape}) {
            const auto seen = whenOpen(QString::fromLatin1(c.dialog), [&](QDialog* d) {
                typeInto(d, field, u"Vazgeçilen"_s);
                if (leave == Leave::Kapat) qobject_cast<DlgServis*>(d)->closeButton()->click();
                if (leave == Leave::CloseBox) d->close();
                if (leave == Leave::Escape) QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
            });
            click(page, Command::New);
            EXPECT_TRUE(*seen) << c.entry;
            EXPECT_EQ(count(), before) << c.entry << " " << int(leave);
            EXPECT_EQ(ds.state(), db::Dataset::State::Browse) << c.entry;
        }
        const auto saved = whenOpen(QString::fromLatin1(c.dialog), [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.title));
            typeInto(d, field, u"Yeni Kayıt Ç"_s);
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(d->isVisible()) << c.entry;
        });
        click(page, Command::New);
        EXPECT_TRUE(*saved);
        EXPECT_EQ(count(), before + 1) << c.entry;
        EXPECT_EQ(ds.text(field), u"Yeni Kayıt Ç"_s) << c.entry; // the list stands on the new entry
        app::test::flushDeletes();
    }
    w->closeButton()->click();
}

// "Düzenle" (or a double-click) edits the current entry, and on an empty list starts a new one;
// "Sil" asks first.
TEST(SettingsWindow, EditChangesTheEntryOrStartsOneAndDeleteAsks)
{
    Program p;
    p.db().exec(u"Delete From Departman"_s);
    FrmServis* w = p.openSettings();
    chooseInTree(w, u"Departmanlar"_s);
    ServisListPage* page = w->listPage(u"Departmanlar"_s);
    db::Dataset& ds = page->dataset();
    ASSERT_TRUE(ds.isEmpty());

    auto first = whenOpen(u"DlgServis_DT"_s, [](QDialog* d) {
        typeInto(d, u"Departman"_s, u"Muhasebe"_s);
        qobject_cast<DlgServis*>(d)->saveButton()->click();
    });
    click(page, Command::Edit);
    ASSERT_TRUE(*first);
    EXPECT_EQ(p.scalar(u"Select Departman From Departman"_s).toString(), u"Muhasebe"_s);

    app::test::flushDeletes();
    auto renamed = whenOpen(u"DlgServis_DT"_s, [](QDialog* d) {
        auto* box = d->findChild<QLineEdit*>(u"inDepartman"_s);
        EXPECT_EQ(box->text(), u"Muhasebe"_s);
        typeInto(d, u"Departman"_s, u"Mali İşler"_s);
        QTest::keyClick(box, Qt::Key_Enter);
    });
    QTreeView* view = page->grid()->view();
    const QRect row = view->visualRect(view->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(*renamed);
    EXPECT_EQ(p.scalar(u"Select Departman From Departman"_s).toString(), u"Mali İşler"_s);
    EXPECT_EQ(p.scalar(u"Select count(*) From Departman"_s).toInt(), 1);

    app::MessageScript script;
    script.answerNo().answerYes();
    click(page, Command::Delete);
    EXPECT_EQ(p.scalar(u"Select count(*) From Departman"_s).toInt(), 1);
    click(page, Command::Delete);
    EXPECT_EQ(p.scalar(u"Select count(*) From Departman"_s).toInt(), 0);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].text, u"Kaydı silmek istediğinize eminmisiniz ?"_s);
    click(page, Command::Delete); // an empty list asks nothing
    EXPECT_EQ(script.shown().size(), 2);
    w->closeButton()->click();
}

// The lists of the settings pages are driven from the keyboard: Insert adds, Enter and F2 edit,
// Delete deletes after the question, and Tab reaches the toolbar's buttons.
TEST(SettingsWindow, KeysOfTheListAddEditAndDelete)
{
    Program p;
    p.db().exec(u"Delete From Departman"_s);
    FrmServis* w = p.openSettings();
    chooseInTree(w, u"Departmanlar"_s);
    ServisListPage* page = w->listPage(u"Departmanlar"_s);
    QTreeView* view = page->grid()->view();
    const auto stored = [&] { return p.scalar(u"Select Departman From Departman"_s).toString(); };
    const struct {
        Qt::Key key;
        const char* typed;
        const char* stored;
    } steps[] = {
        {Qt::Key_Insert, "Muhasebe", "Muhasebe"},
        {Qt::Key_Return, " Birimi", "Muhasebe Birimi"},
        {Qt::Key_F2, " A", "Muhasebe Birimi A"},
    };
    for (const auto& s : steps) {
        view->setFocus();
        QTest::keyClick(view, s.key);
        const auto seen = whenOpen(u"DlgServis_DT"_s, [&](QDialog* d) {
            QWidget* box = d->focusWidget();
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_End);
            app::test::typeText(box, QString::fromUtf8(s.typed));
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTRY_VERIFY(*seen);
        EXPECT_EQ(stored(), QString::fromUtf8(s.stored)) << s.key;
        EXPECT_EQ(p.scalar(u"Select count(*) From Departman"_s).toInt(), 1);
        app::test::flushDeletes();
    }

    app::MessageScript script;
    script.answerYes();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    QTRY_COMPARE(p.scalar(u"Select count(*) From Departman"_s).toInt(), 0);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, u"Kaydı silmek istediğinize eminmisiniz ?"_s);

    // Tab from the list walks on to the toolbar's buttons.
    QList<QWidget*> reached;
    view->setFocus();
    for (int i = 0; i < 20 && w->focusWidget(); ++i) {
        QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
        reached << w->focusWidget();
    }
    for (Command c : {Command::New, Command::Edit, Command::Delete}) EXPECT_TRUE(reached.contains(page->button(c))) << int(c);
    w->closeButton()->click();
}

// Companies are entered in the company record window; the vehicle window's company list, open
// beneath, shows them once the settings window closes.
// The company window opens with the focus in the name: what the clerk types lands there, and a
// Space does not press "Kaydet".
TEST(SettingsWindow, TheCompanyWindowOpensWithTheFocusInTheName)
{
    Program p;
    FrmServis* w = p.openSettings();
    ServisListPage* page = w->listPage(u"Firma tanımlamaları"_s);
    const auto companies = [&] { return p.scalar(u"Select count(*) From Firma"_s).toInt(); };
    const int before = companies();
    const auto seen = whenOpen(u"FrmFirmaKayit"_s, [](QDialog* d) {
        QWidget* at = d->focusWidget();
        ASSERT_NE(at, nullptr);
        app::test::typeText(at, u"Ak Gida"_s);
        EXPECT_EQ(d->findChild<QLineEdit*>(u"inFirma"_s)->text(), u"Ak Gida"_s);
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(at, Qt::Key_Escape);
    });
    click(page, Command::New);
    ASSERT_TRUE(*seen);
    EXPECT_EQ(companies(), before);
    w->closeButton()->click();
}

TEST(SettingsWindow, CompaniesAreEnteredInTheCompanyWindowAndTheVehiclesSeeThem)
{
    Program p;
    p.dm2->AracFirma.open();
    const int before = p.dm2->AracFirma.recordCount();
    FrmServis* w = p.openSettings();
    ServisListPage* page = w->listPage(u"Firma tanımlamaları"_s);
    const auto seen = whenOpen(u"FrmFirmaKayit"_s, [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), u"Firma Kayıt Formu"_s);
        typeInto(d, u"Firma"_s, u"Deniz Lojistik"_s);
        d->findChild<QPushButton*>(u"btnKaydet"_s)->click();
    });
    click(page, Command::New);
    ASSERT_TRUE(*seen);
    EXPECT_EQ(page->dataset().text(u"Firma"_s), u"Deniz Lojistik"_s);
    EXPECT_EQ(p.dm2->AracFirma.recordCount(), before);
    w->closeButton()->click();
    EXPECT_EQ(p.dm2->AracFirma.recordCount(), before + 1);
    EXPECT_TRUE(p.dm2->AracFirma.locate(u"Firma"_s, u"Deniz Lojistik"_s));
    p.dm2->AracFirma.close();
}

// The personnel list keeps the reference lists open for its own use; the users list is the
// settings window's alone.
TEST(SettingsWindow, ClosingLeavesTheListsThePersonnelWindowKeepsOpen)
{
    Program p;
    p.main->action(u"FrmPersonel"_s)->trigger();
    ASSERT_TRUE(app::WindowRegistry::instance().isOpen(u"FrmPersonel"_s));
    FrmServis* w = p.openSettings();
    QTest::keyClick(w->tree(), Qt::Key_Escape);
    app::test::flushDeletes();
    EXPECT_FALSE(app::WindowRegistry::instance().isOpen(u"FrmServis"_s));
    EXPECT_FALSE(p.dm1->User.isOpen());
    for (db::Dataset* ds : {&p.dm1->Firma, &p.dm1->Sehir, &p.dm1->Ulke, &p.dm1->Departman, &p.dm1->Gorev})
        EXPECT_TRUE(ds->isOpen()) << ds->name().toStdString();
}

// The status line of a list in the window reads whole: the selection's hint is not cut off.
TEST(SettingsWindow, TheListsSelectionHintIsReadWhole)
{
    Program p;
    FrmServis* w = p.openSettings();
    ServisListPage* page = w->listPage(u"Ülkeler"_s);
    chooseInTree(w, u"Ülkeler"_s);
    QCoreApplication::processEvents();
    auto* view = page->grid()->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(page->grid()->model()->index(1, 0)).center());
    QCoreApplication::processEvents();
    auto* hint = page->grid()->findChild<QLabel*>(u"StatusPanel1"_s);
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->text().endsWith(u"(Kayıt seçmek için CTRL yada SHIFT tuşunu kullanın)"_s)) << hint->text().toStdString();
    EXPECT_GE(hint->contentsRect().width(), hint->fontMetrics().horizontalAdvance(hint->text())) << "the hint is cut";
    w->closeButton()->click();
}
