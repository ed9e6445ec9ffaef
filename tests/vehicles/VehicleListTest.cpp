/*
 * Drives the vehicle list window FrmAraclar through a test Program. It covers opening from the
 * menu, the toolbar, the columns and the side panel, the photograph, and the keys and double-click
 * that open the record window. It also covers delete with its dependent entries, printing, and
 * filtering on hidden toll-tag columns. Each test builds its own Program and adds vehicles
 * straight to the database before opening the list. Opening the list opens Dm1.Araclar and
 * Dm2.AracFirma, and closing the window closes them again. MessageScript and RecordWatch stand in
 * for message boxes and record windows, so no modal dialog blocks a test.
 */
#include "VehicleTestSupport.h"

#include "app/PhotoTestSupport.h"
#include "support/TypeText.h"

#include "app/Messages.h"
#include "app/PhotoBox.h"
#include "db/Dataset.h"
#include "listview/FilterPanel.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::vehicles;
using namespace tirsa::vehicles::test;
using app::MessageScript;

namespace {

// Collects each toolbar button's text, or its tooltip when hints is set. Actions whose widget is
// not a QToolButton are skipped, while buttons without text add empty strings.
QStringList toolbarTexts(const FrmAraclar* w, bool hints = false)
{
    QStringList out;
    for (QAction* a : w->toolbar()->actions())
        if (auto* b = qobject_cast<QToolButton*>(w->toolbar()->widgetForAction(a))) out << (hints ? b->toolTip() : b->text());
    return out;
}

// The number of leaf rows in the grid's model, which the tests use as the count of listed
// vehicles.
int vehicleRows(const FrmAraclar* w) { return w->grid()->model()->leafCount(); }

} // namespace

TEST(VehicleList, MenuEntryOpensTheFleetNewestFirstWithItsToolbarAndPanel)
{
    Program p;
    const qint64 older = p.addVehicle(u"06 ABC 12"_s, u"Transit"_s);
    const qint64 newer = p.addVehicle(u"34 XY 987"_s, u"Doblo"_s);
    ASSERT_TRUE(p.main->action(u"FrmAraclar"_s)->isEnabled());
    FrmAraclar* w = p.openList();
    ASSERT_NE(w, nullptr);
    // Asking for the list a second time returns the same window instead of opening another.
    EXPECT_EQ(p.openList(), w) << "one window";
    EXPECT_EQ(w->windowTitle(), u"Araç Tanımlamaları"_s);
    EXPECT_TRUE(p.dm1->Araclar.isOpen());
    EXPECT_TRUE(p.dm2->AracFirma.isOpen());

    EXPECT_EQ(toolbarTexts(w),
              (QStringList{"   &Yeni Kayıt   ", "&Düzenle", "&Sil", "Ya&zdır", "Araç İst. Rapor", "", "", "", "", "Kapat"}));
    EXPECT_EQ(toolbarTexts(w, true).mid(0, 3), (QStringList{"Yeni Kayıt", "Güncelle", "Sil"}));
    EXPECT_EQ(toolbarTexts(w, true).last(), u"İptal"_s);
    EXPECT_TRUE(w->statisticsButton()->isEnabled());

    QStringList captions, hidden;
    // Column captions go into two lists, visible and hidden, each kept in model order.
    for (int c = 0; c < w->grid()->model()->columnCount(); ++c)
        (w->grid()->view()->isColumnHidden(c) ? hidden : captions)
            << w->grid()->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(captions, (QStringList{"Araç No", "Marka", "Model", "Model Yılı", "Plaka", "Trafik Sig. Tar.", "Kasko Sig. Tarihi",
                                     "Muayene Tarihi", "Çevre Pulu Tar."}));
    EXPECT_EQ(hidden, (QStringList{"OGSNo", "OGSTur", "OGSSifre", "OGSSinif", "OGSBanka", "OGSHesap", "SONRAKIBAKIMTARIH"}));
    QStringList context;
    for (QAction* a : w->grid()->contextMenu()->actions())
        if (!a->isSeparator()) context << a->text();
    EXPECT_EQ(context.mid(0, 3), (QStringList{"&Yeni Kayıt", "&Düzenle", "&Sil"}));
    EXPECT_FALSE(w->grid()->button(listview::ListGrid::Button::Cross)->isEnabled());

    // Newest first; the panel follows the row, also when the arrows move it.
    ASSERT_EQ(vehicleRows(w), 2);
    // The list is sorted newest first, so right after opening, the current record is the second
    // vehicle added.
    EXPECT_EQ(p.dm1->Araclar.asInt(u"ID"_s), newer);
    EXPECT_EQ(w->sideText(0), u"34 XY 987"_s);
    EXPECT_EQ(w->sideText(2), u"Doblo"_s);
    // With two vehicles, moveButton(3) takes the current row from 0 to 1, and the side panel
    // follows it to the older vehicle.
    w->moveButton(3)->click();
    EXPECT_EQ(p.dm1->Araclar.asInt(u"ID"_s), older);
    EXPECT_EQ(w->grid()->currentPos(), 1);
    // Side fields 0 to 3 show plate, brand, model and year. Ford and 2020 come from addVehicle,
    // which was given only a plate and a model.
    EXPECT_EQ((QStringList{w->sideText(0), w->sideText(1), w->sideText(2), w->sideText(3)}),
              (QStringList{"06 ABC 12", "Ford", "Transit", "2020"}));
    // moveButton(0) brings the current row back to the first vehicle.
    w->moveButton(0)->click();
    EXPECT_EQ(w->sideText(0), u"34 XY 987"_s);
    const QLabel* hints = nullptr;
    for (const QLabel* l : w->findChildren<QLabel*>())
        if (l->text().contains(u"Insert"_s)) hints = l;
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->text(), u" [ Insert ] - Yeni Kayıt\n [Delete] - Sil"_s);

    // Escape closes it with what it opened.
    QTest::keyClick(w->grid()->view(), Qt::Key_Escape);
    // Closing deletes the window later, so pending deletes are flushed before checking that the
    // registry entry, both datasets and the data module's pointer are cleared.
    app::test::flushDeletes();
    EXPECT_FALSE(app::WindowRegistry::instance().isOpen(u"FrmAraclar"_s));
    EXPECT_FALSE(p.dm1->Araclar.isOpen());
    EXPECT_FALSE(p.dm2->AracFirma.isOpen());
    EXPECT_EQ(p.dm1->targets().vehicleList, nullptr);
}

TEST(VehicleList, PhotographFollowsTheRowAndABrokenOneKeepsThePrevious)
{
    Program p;
    const qint64 red = p.addVehicle(u"06 R 1"_s);
    const qint64 none = p.addVehicle(u"06 N 2"_s);
    const qint64 broken = p.addVehicle(u"06 B 3"_s);
    // The three vehicles are one with a red JPEG, one with no picture, and one whose stored bytes
    // are not an image.
    p.db().exec(u"UPDATE Araclar SET Resim=:r WHERE ID=:id"_s,
                {{u"r"_s, app::test::encoded(app::test::samplePicture({40, 30}, Qt::red), "JPEG")}, {u"id"_s, red}});
    p.db().exec(u"UPDATE Araclar SET Resim=:r WHERE ID=:id"_s, {{u"r"_s, QByteArray("no picture")}, {u"id"_s, broken}});
    FrmAraclar* w = p.openList();
    // Finds a vehicle's row in the dataset by its ID, or returns -1 if it is not there.
    auto rowOf = [&](qint64 id) {
        for (int i = 0; i < p.dm1->Araclar.recordCount(); ++i)
            if (p.dm1->Araclar.valueAt(i, u"ID"_s).toLongLong() == id) return i;
        return -1;
    };
    w->grid()->setCurrentPos(rowOf(red));
    ASSERT_TRUE(w->photoBox()->hasPicture());
    // Pixel (5,5) must be mostly red, which proves the stored JPEG was decoded and shown.
    EXPECT_EQ(w->photoBox()->image().pixelColor(5, 5).red() > 200, true);
    w->grid()->setCurrentPos(rowOf(broken));
    EXPECT_TRUE(w->photoBox()->hasPicture()) << "an unreadable picture leaves the previous one";
    w->grid()->setCurrentPos(rowOf(none));
    // A vehicle without a picture clears the box, unlike the unreadable one.
    EXPECT_FALSE(w->photoBox()->hasPicture());
}

TEST(VehicleList, KeysAndDoubleClickRunTheCommands)
{
    Program p;
    p.addVehicle(u"06 ABC 12"_s);
    FrmAraclar* w = p.openList();
    // Each case pairs an action with the state Dm1.Araclar must be in while the record window is
    // open. That state is Insert for the Insert key, and Edit for Enter and for double-click.
    struct Case {
        const char* name;
        std::function<void()> act;
        db::Dataset::State state; // of Dm1.Araclar inside the record window
    };
    const Case cases[] = {
        {"Insert", [&] { QTest::keyClick(w->grid()->view(), Qt::Key_Insert); }, db::Dataset::State::Insert},
        {"Enter", [&] { QTest::keyClick(w->grid()->view(), Qt::Key_Return); }, db::Dataset::State::Edit},
        {"double-click", [&] { Q_EMIT w->grid()->rowDoubleClicked(0); }, db::Dataset::State::Edit},
    };
    for (const Case& c : cases) {
        db::Dataset::State seen = db::Dataset::State::Inactive;
        // The callback runs when the record window appears, so the dataset's state is captured
        // while the window is still open.
        RecordWatch watch([&](FrmAraclarKayit* rw) {
            seen = p.dm1->Araclar.state();
            EXPECT_EQ(rw->windowTitle(), u"Araç Bilgileri"_s);
        });
        c.act();
        // A key opens the window once it has been delivered.
        for (int i = 0; i < 5 && !watch.seen(); ++i) QCoreApplication::processEvents();
        EXPECT_TRUE(watch.seen()) << c.name;
        EXPECT_EQ(seen, c.state) << c.name;
        // Once the record window is gone, the dataset is back in Browse and no vehicle has been
        // added or lost.
        EXPECT_EQ(p.dm1->Araclar.state(), db::Dataset::State::Browse) << c.name;
        EXPECT_EQ(p.count(u"SELECT COUNT(*) FROM Araclar"_s), 1) << c.name;
    }

    // Delete asks; No leaves the vehicle.
    MessageScript boxes;
    boxes.answerNo();
    QTest::keyClick(w->grid()->view(), Qt::Key_Delete);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"Kaydı silmek istediğinize eminmisiniz ?"_s);
    EXPECT_EQ(p.count(u"SELECT COUNT(*) FROM Araclar"_s), 1);
}

TEST(VehicleList, EditAndDeleteOnAnEmptyListDoNothing)
{
    Program p;
    FrmAraclar* w = p.openList();
    MessageScript boxes;
    RecordWatch watch([](FrmAraclarKayit*) {});
    // On an empty list, Edit and Delete must open no record window and show no confirmation.
    w->runCommand(app::ListCommand::Edit);
    w->runCommand(app::ListCommand::Delete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(watch.seen());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(VehicleList, DeletingAVehicleTakesAllItsEntriesWithIt)
{
    Program p;
    const qint64 person = p.addPerson(u"Ali Veli"_s);
    const qint64 gone = p.addVehicle(u"06 SIL 1"_s);
    const qint64 kept = p.addVehicle(u"06 KAL 2"_s);
    // Both vehicles get one movement, one fuel, one maintenance and one toll-tag entry, so
    // deleting one can be checked against the other.
    for (qint64 v : {gone, kept}) {
        p.addMovement(v, person, day(2026, 1, 5), 1000, day(2026, 1, 6), 1200);
        p.db().exec(u"INSERT INTO AracYakit (AracID, PersonelID, AlTarih, YakitTur, Miktar, Tutar) VALUES (:v, :p, :d, 'LPG', 30, 700)"_s,
                    {{u"v"_s, v}, {u"p"_s, person}, {u"d"_s, day(2026, 1, 7)}});
        p.db().exec(u"INSERT INTO AracBakim (AracID, BakimTarih, BakimFirma) VALUES (:v, :d, 'Usta')"_s,
                    {{u"v"_s, v}, {u"d"_s, day(2026, 1, 8)}});
        p.db().exec(u"INSERT INTO OGSHAREKET (ARACID, PERSONELID, TARIH, YATAN_BAKIYE) VALUES (:v, :p, :d, 100)"_s,
                    {{u"v"_s, v}, {u"p"_s, person}, {u"d"_s, day(2026, 1, 9)}});
    }
    FrmAraclar* w = p.openList();
    ASSERT_TRUE(p.dm1->Araclar.locate(u"ID"_s, gone));
    MessageScript boxes;
    // Yes is scripted for the confirmation, so the delete goes ahead.
    boxes.answerYes();
    w->toolButton(app::ListCommand::Delete)->click();
    EXPECT_EQ(vehicleRows(w), 1);
    const struct {
        const char* table;
        const char* key;
    } tables[] = {{"AracHareket", "AracID"}, {"AracYakit", "AracID"}, {"AracBakim", "AracID"}, {"OGSHAREKET", "ARACID"}};
    for (const auto& t : tables) {
        // Table and column names cannot be bound as parameters, so they are put in with arg, while
        // the vehicle id is bound as :v.
        const QString sql = u"SELECT COUNT(*) FROM %1 WHERE %2=:v"_s.arg(QString::fromLatin1(t.table), QString::fromLatin1(t.key));
        // The deleted vehicle has no rows left in any of the four tables, and the other vehicle
        // keeps its one row in each.
        EXPECT_EQ(p.count(sql, {{u"v"_s, gone}}), 0) << t.table;
        EXPECT_EQ(p.count(sql, {{u"v"_s, kept}}), 1) << t.table;
    }
}

TEST(VehicleList, PrintShowsTheVehicleListOfAllVehicles)
{
    Program p;
    p.addVehicle(u"06 A 1"_s);
    p.addVehicle(u"06 B 2"_s);
    FrmAraclar* w = p.openList();
    // CapturedReports collects the reports that would be shown, so printing opens no preview here.
    CapturedReports reports;
    w->printButton()->click();
    ASSERT_EQ(reports.shown.size(), 1);
    EXPECT_EQ(reports.shown[0].title, u"Araç Listesi"_s);
    EXPECT_EQ(reports.shown[0].data.rows.size(), 2);
}

// The toll-tag columns are not on the screen, but the filter offers them: a vehicle is found by its
// tag's number, bank or holder kind typed into the filter panel.
TEST(VehicleList, TheFilterFindsVehiclesByTheirHiddenTollTagColumns)
{
    // A case names a column by its filter caption, gives the operator and the typed value, and
    // lists the plates expected afterwards in sorted order.
    struct Case {
        const char* column; // its caption in the filter panel
        const char* op;
        const char* value;
        QStringList plates;
    };
    const Case cases[] = {
        {"OGSNo", "Eşit", "OGS-200", {u"34 XY 987"_s}},
        {"OGSBanka", "Başlayan", "ziraat", {u"06 ABC 12"_s, u"35 İZ 35"_s}},
        {"OGSTur", "Eşit", "1", {u"06 ABC 12"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // A fresh Program for each case keeps one filter from carrying into the next.
        Program p;
        const struct {
            const char* plate;
            const char* tag;
            const char* bank;
            int holder;
        } vehicles[] = {{"06 ABC 12", "OGS-100", "Ziraat Kızılay", 1},
                        {"34 XY 987", "OGS-200", "Garanti", 0},
                        {"35 İZ 35", "OGS-300", "ZİRAAT Alsancak", 0}};
        for (const auto& v : vehicles) {
            const qint64 id = p.addVehicle(QString::fromUtf8(v.plate));
            p.db().exec(u"UPDATE Araclar SET OGSNo = :n, OGSBanka = :b, OGSTur = :t WHERE ID = :id"_s,
                        {{u"n"_s, QString::fromUtf8(v.tag)}, {u"b"_s, QString::fromUtf8(v.bank)}, {u"t"_s, v.holder}, {u"id"_s, id}});
        }
        FrmAraclar* w = p.openList();
        ASSERT_NE(w, nullptr);
        listview::ListGrid* grid = w->grid();
        QTest::mouseClick(grid->button(listview::ListGrid::Button::Filter), Qt::LeftButton);
        QTabBar* bar = grid->sideTabs()->tabBar();
        // Clicks the side panel's second tab, and the filter rows are then looked up inside the
        // panel.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());

        // The filter's row of the column: its caption beside it, its field as the operator's hint.
        int row = -1;
        // Filter rows are numbered from 1 in their widget names, as in FCombo1 and EditBox1. The
        // operator combo's tooltip holds the column, and that is how the row is found.
        for (int i = 0; i < grid->filterPanel()->rowCount(); ++i)
            if (auto* op = grid->sidePanel()->findChild<QComboBox*>(u"FCombo%1"_s.arg(i + 1));
                op && op->toolTip() == QString::fromUtf8(c.column))
                row = i + 1;
        ASSERT_GT(row, 0) << "the filter does not offer the column";
        auto* op = grid->sidePanel()->findChild<QComboBox*>(u"FCombo%1"_s.arg(row));
        const int index = op->findText(QString::fromUtf8(c.op));
        ASSERT_GE(index, 0);
        op->setFocus();
        // The operator is chosen with keys, Home and then Down index times, just as a user would
        // pick it.
        QTest::keyClick(op, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(op, Qt::Key_Down);
        auto* value = grid->sidePanel()->findChild<QLineEdit*>(u"EditBox%1"_s.arg(row));
        ASSERT_NE(value, nullptr);
        value->setFocus();
        support::typeText(value, QString::fromUtf8(c.value));
        QTest::mouseClick(grid->sidePanel()->findChild<QPushButton*>(u"FiltreleButton"_s), Qt::LeftButton);

        QStringList plates;
        // Each listed row is made current, so the dataset's PlakaNo gives that row's plate.
        for (int r = 0; r < vehicleRows(w); ++r) {
            grid->setCurrentPos(r);
            plates << p.dm1->Araclar.text(u"PlakaNo"_s);
        }
        plates.sort();
        EXPECT_EQ(plates, c.plates);
        // Status section 3 names the column the filter is on.
        EXPECT_EQ(grid->statusText(3), u"Filtre Açık : "_s + QString::fromUtf8(c.column));
        // Filtering on the toll-tag number does not bring its column onto the screen.
        EXPECT_TRUE(grid->view()->isColumnHidden(grid->model()->columnCount() - 7)) << "the tag's number stays off the screen";
    }
}
