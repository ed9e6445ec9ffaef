/*
 * Tests the list-window and record-window patterns against a temporary database. ListFixture
 * builds a small table, a list dataset for the grid and a shared dataset for record windows, and
 * points WindowRegistry at its MDI area. The tests drive windows with key clicks, commands and
 * synthesized wheel events. MessageScript records each message box and answers it from a queue, so
 * confirmations never block. flushDeletes runs pending deferred deletions, so that closed windows,
 * and the datasets they own, are really gone before the assertions that follow.
 */
#include "AppTestSupport.h"

#include "app/DeleteRecord.h"
#include "app/ListWindow.h"
#include "app/Messages.h"
#include "app/RecordWindow.h"
#include "app/WheelToArrows.h"
#include "app/WindowRegistry.h"

#include "db/Dataset.h"
#include "db/DbError.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::app;
using tirsa::app::test::flushDeletes;

namespace {

// The exact confirmation text that deleteCurrentRecord shows. Comparisons need it character for
// character, including the space before the question mark.
const QString kQuestion = u"Kaydı silmek istediğinize eminmisiniz ?"_s;

// A table of records, a list query over it, the shared dataset a record window edits, and a
// frame for the list window.
struct ListFixture {
    // Members are destroyed in reverse order. The area and its windows go first, then the shared
    // dataset, the list dataset and the database, and the temporary directory holding the database
    // file goes last.
    TempDir dir;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Dataset> list;
    std::unique_ptr<db::Dataset> shared;
    QMdiArea area;
    // Counts calls of the factory given to setSharedDataset, that is, how many record windows the
    // list window asked for.
    int recordWindowsMade = 0;
    // A QPointer turns null once its window is deleted, which lets a test check that a closed
    // record window was freed.
    QPointer<RecordWindow> lastRecordWindow;

    // Defaults to 3 rows. Passing 0 gives an empty table for the empty-list cases.
    explicit ListFixture(int rows = 3)
    {
        // Without this, closing the last visible window could make the application quit in the
        // middle of a test.
        QApplication::setQuitOnLastWindowClosed(false);
        db = std::make_unique<db::Database>(dir.file(u"kayit.db"_s));
        // Ad is NOT NULL, which the record-window tests use to make a save fail with a database
        // error. Not1 is free.
        db->exec(u"Create Table Kayit (ID COUNTER CONSTRAINT PKEY Primary Key, Ad Text(30) NOT NULL, Not1 Text(30))"_s);
        // Rows are named "Kayıt 1" to "Kayıt N" in insertion order. With 3 rows, grid position 1
        // is "Kayıt 2".
        for (int i = 0; i < rows; ++i) db->exec(u"INSERT INTO Kayit (Ad) VALUES (:a)"_s, {{"a", u"Kayıt %1"_s.arg(i + 1)}});
        // The grid's query selects only ID and Ad, while the shared dataset reads every column of
        // the same table.
        list = std::make_unique<db::Dataset>(*db, u"Liste"_s, u"SELECT ID, Ad FROM Kayit"_s);
        shared = std::make_unique<db::Dataset>(*db, u"Kayit"_s, u"SELECT * FROM Kayit"_s);
        // After a delete the shared dataset's rule reloads the list, as the record rules do.
        shared->on(db::Dataset::Event::AfterDelete, [this](db::Dataset&) { list->requery(); });
        area.resize(900, 600);
        area.show();
        // Focus checks such as QApplication::focusWidget in the wheel test need an active
        // top-level window.
        QApplication::setActiveWindow(&area);
        WindowRegistry::instance().setMdiArea(&area);
    }

    ~ListFixture()
    {
        // Subwindows are closed and their deletions flushed while the datasets and database still
        // exist, since the members are destroyed only after this body.
        for (QMdiSubWindow* s : area.subWindowList()) s->close();
        flushDeletes();
    }

    // Returns the registry's window for windowClass, built by the lambda. qobject_cast yields null
    // if that window is not a ListWindow.
    ListWindow* open(const QString& windowClass = u"FrmVizitePer"_s)
    {
        auto* w = qobject_cast<ListWindow*>(WindowRegistry::instance().showChild(windowClass, [this, windowClass] {
            ListWindowDef def;
            def.windowClass = windowClass;
            def.caption = u"Kayıtlar"_s;
            def.title = u"           Kayıtlar"_s;
            def.columns = {{u"Ad"_s, u"Ad"_s, 150}};
            auto* lw = new ListWindow(def, list.get());
            // The shared dataset is also one of the window's datasets. The keys test expects it to
            // be closed together with the window on Escape.
            lw->setWindowDatasets({shared.get()});
            lw->setSharedDataset(shared.get(), u"FrmKayitTest"_s, [this](QWidget* parent) {
                ++recordWindowsMade;
                auto* rw = new RecordWindow(*shared, u"FrmKayitTest"_s, parent);
                lastRecordWindow = rw;
                // Closed as soon as it is up, the way a user might.
                QTimer::singleShot(0, rw, [rw] { rw->reject(); });
                return rw;
            });
            return lw;
        }));
        return w;
    }

    // Counts rows in the table itself rather than through either dataset, so deletes and inserts
    // are checked where they are stored.
    int rowsInTable() { return db->scalar(u"SELECT COUNT(*) FROM Kayit"_s).toInt(); }
};

// Sends a vertical wheel event synchronously at the centre of target. 120 is one notch in Qt's
// angle-delta units; negative turns towards the user.
void turnWheel(QWidget* target, int delta)
{
    const QPointF pos(target->width() / 2.0, target->height() / 2.0);
    // The pixel delta is empty and the angle delta is (0, delta), so only the angle carries the
    // step.
    QWheelEvent e(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &e);
}

} // namespace

// Each case builds its own fixture, so row counts and hooks never carry over from one case to the
// next.
TEST(DeleteCurrentRecord, AsksDeletesAndReportsARefusal)
{
    struct Case {
        const char* name;
        int rows;
        QMessageBox::StandardButton answer;
        bool refuse;
        bool deleted;
        QStringList boxes;
    };
    // The refused case expects two boxes: the question, then the DbError message after a fixed
    // prefix.
    const Case cases[] = {
        {"empty list asks nothing", 0, QMessageBox::Yes, false, false, {}},
        {"No keeps the row", 2, QMessageBox::No, false, false, {kQuestion}},
        {"Yes deletes", 2, QMessageBox::Yes, false, true, {kQuestion}},
        {"refused delete", 2, QMessageBox::Yes, true, false, {kQuestion, u" Dikkat bu kaydı silemezsiniz !!! kayıt kilitli"_s}},
    };
    for (const Case& c : cases) {
        ListFixture f(c.rows);
        f.shared->open();
        // A BeforeDelete hook that throws makes the delete fail after the user has already
        // answered Yes.
        if (c.refuse) f.shared->on(db::Dataset::Event::BeforeDelete, [](db::Dataset&) { throw db::DbError(u"kayıt kilitli"_s); });
        MessageScript script;
        // Only one answer is queued, because the error box after a refusal needs none.
        script.answer(c.answer);
        EXPECT_EQ(deleteCurrentRecord(*f.shared), c.deleted) << c.name;
        QStringList texts;
        for (const ShownBox& b : script.shown()) texts << b.text;
        EXPECT_EQ(texts, c.boxes) << c.name;
        if (!script.shown().isEmpty()) {
            EXPECT_EQ(script.shown().first().kind, BoxKind::Warning);
            EXPECT_EQ(script.shown().first().buttons, QMessageBox::Yes | QMessageBox::No);
        }
        if (c.refuse) EXPECT_EQ(script.shown().last().kind, BoxKind::Error);
        // Worked example: with 2 rows, Yes leaves 1, while No or a refusal leaves 2. The empty
        // case stays at 0 - 0 = 0.
        EXPECT_EQ(f.rowsInTable(), c.rows - (c.deleted ? 1 : 0)) << c.name;
    }
}

TEST(ListWindowPattern, KeysOfAStandardListWindow)
{
    ListFixture f;
    ListWindow* w = f.open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(f.list->isOpen());
    EXPECT_TRUE(f.shared->isOpen());

    // Delete asks even while the focus is in a text box of the window; No leaves the row.
    auto* edit = new QLineEdit(w);
    {
        MessageScript script;
        script.answerNo();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Exactly one box shows that the key reached the window's Delete handling even though the
        // focus is in a child edit.
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown().first().text, kQuestion);
    }
    EXPECT_EQ(f.rowsInTable(), 3);

    // The shared dataset follows the grid's row; Delete on it removes that row.
    w->grid()->setCurrentPos(1);
    EXPECT_EQ(f.shared->text(u"Ad"_s), u"Kayıt 2"_s);
    {
        MessageScript script;
        script.answerYes();
        QTest::keyClick(w->grid()->view(), Qt::Key_Delete);
    }
    EXPECT_EQ(f.rowsInTable(), 2);
    EXPECT_EQ(f.db->scalar(u"SELECT COUNT(*) FROM Kayit WHERE Ad = 'Kayıt 2'"_s).toInt(), 0);
    // The grid dropped to 2 rows because the AfterDelete rule requeried the list dataset.
    EXPECT_EQ(w->grid()->model()->leafCount(), 2);

    // Insert, Enter and F2 open the record window, one after the other; each is gone when closed.
    QTest::keyClick(w->grid()->view(), Qt::Key_Insert);
    // Lets the factory's zero-delay reject close this record window before the next key is sent.
    QCoreApplication::processEvents();
    QTest::keyClick(w->grid()->view(), Qt::Key_Insert);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.recordWindowsMade, 2);
    EXPECT_EQ(f.shared->state(), db::Dataset::State::Browse); // closing cancelled the insert
    QTest::keyClick(w->grid()->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.recordWindowsMade, 3);
    QTest::keyClick(w->grid()->view(), Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.recordWindowsMade, 4);
    // Deferred deletions must run before the QPointer can turn null.
    flushDeletes();
    EXPECT_TRUE(f.lastRecordWindow.isNull());

    // Escape closes the window and its datasets.
    QTest::keyClick(w->grid()->view(), Qt::Key_Escape);
    flushDeletes();
    // Escape removed the window from the registry, and both datasets it held were closed with it.
    EXPECT_FALSE(WindowRegistry::instance().isOpen(u"FrmVizitePer"_s));
    EXPECT_FALSE(f.list->isOpen());
    EXPECT_FALSE(f.shared->isOpen());
}

// With 0 rows, Edit, Delete and Return must neither open a record window nor show a box.
TEST(ListWindowPattern, EditAndDeleteOnAnEmptyListDoNothing)
{
    ListFixture f(0);
    ListWindow* w = f.open();
    MessageScript script;
    w->runCommand(ListCommand::Edit);
    w->runCommand(ListCommand::Delete);
    QTest::keyClick(w->grid()->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.recordWindowsMade, 0);
    EXPECT_TRUE(script.shown().isEmpty());
    // Captions are compared with their padding spaces and the & mnemonic sign.
    EXPECT_EQ(w->toolButton(ListCommand::New)->text(), u"   &Yeni Kayıt   "_s);
    EXPECT_EQ(w->toolButton(ListCommand::Edit)->toolTip(), u"Güncelle"_s);
    EXPECT_EQ(w->toolButton(ListCommand::Close)->toolTip(), u"İptal"_s);
}

TEST(ListWindowPattern, TheWheelMovesOneRowWhileAHookedWindowExists)
{
    ListFixture f(5);
    ListWindow* w = f.open();
    QTreeView* view = w->grid()->view();
    w->grid()->setCurrentPos(0);
    view->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), view);
    // The wheel hook is active while this list window exists, and it turns inactive once the
    // window closes.
    EXPECT_TRUE(WheelToArrows::active());

    turnWheel(view->viewport(), -120); // towards the user
    // One notch towards the user moves the current row from 0 to 1.
    EXPECT_EQ(w->grid()->currentPos(), 1);
    turnWheel(view->viewport(), -120);
    turnWheel(view->viewport(), 120); // away from the user
    // Two moves, down to 2 and back up to 1, show that each notch moves exactly one row.
    EXPECT_EQ(w->grid()->currentPos(), 1);

    // An open drop-down list in another window moves one item too.
    QComboBox combo;
    combo.addItems({"bir", "iki", "üç"});
    combo.show();
    // The popup's list view gets the wheel event, and its current row goes from 0 to 1.
    combo.showPopup();
    turnWheel(combo.view()->viewport(), -120);
    EXPECT_EQ(combo.view()->currentIndex().row(), 1);
    combo.hidePopup();

    // Escape closes the only list window, which should switch the hook off.
    QTest::keyClick(view, Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(WheelToArrows::active());
}

TEST(RecordWindowPattern, ADatabaseErrorKeepsTheWindowOpenWithTheValues)
{
    ListFixture f;
    f.shared->open();
    // append puts the dataset in Insert state. Ad is left null, so posting must fail on the NOT
    // NULL column.
    f.shared->append();
    f.shared->setValue(u"Not1"_s, u"yazılan"_s);
    RecordWindow rw(*f.shared, u"FrmKayitTest"_s);
    rw.show();
    {
        MessageScript script;
        // One Error box is shown, and the window, the Insert state and the typed Not1 value all
        // survive the failure.
        EXPECT_FALSE(rw.save()); // Ad is required
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown().first().kind, BoxKind::Error);
    }
    EXPECT_TRUE(rw.isVisible());
    EXPECT_EQ(f.shared->state(), db::Dataset::State::Insert);
    EXPECT_EQ(f.shared->text(u"Not1"_s), u"yazılan"_s);

    f.shared->setValue(u"Ad"_s, u"Yeni"_s);
    EXPECT_TRUE(rw.save());
    EXPECT_FALSE(rw.isVisible());
    // 3 fixture rows plus the new one gives 4.
    EXPECT_EQ(f.rowsInTable(), 4);
}

TEST(RecordWindowPattern, EscapeDiscardsUnsavedChanges)
{
    ListFixture f;
    f.shared->open();
    // edit puts the current row, "Kayıt 1", into Edit state before the window exists.
    f.shared->edit();
    f.shared->setValue(u"Ad"_s, u"Değişti"_s);
    RecordWindow rw(*f.shared, u"FrmKayitTest"_s);
    auto* edit = new QLineEdit(rw.body());
    rw.show();
    // Escape from a child edit in the body cancels the edit: the state returns to Browse and the
    // old value is back both in the dataset and in the table.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(rw.isVisible());
    EXPECT_EQ(f.shared->state(), db::Dataset::State::Browse);
    EXPECT_EQ(f.shared->text(u"Ad"_s), u"Kayıt 1"_s);
    EXPECT_EQ(f.db->scalar(u"SELECT Ad FROM Kayit WHERE ID = 1"_s).toString(), u"Kayıt 1"_s);
}

namespace {

// A record window with its own steps: beforeSave refuses while told to and otherwise sets a
// derived field; afterSave notes what the shared dataset shows by then.
class StepsWindow : public RecordWindow {
public:
    using RecordWindow::RecordWindow;
    // While true, beforeSave returns false and the save stops before posting.
    bool refuse = false;
    // Filled by afterSave with the record count it saw, for example "4 satır".
    QStringList seen;

protected:
    // Returning false aborts the save. Otherwise Not1 is derived from Ad before the post writes
    // the row.
    bool beforeSave() override
    {
        if (refuse) return false;
        shared().setValue(u"Not1"_s, shared().text(u"Ad"_s) + u" (türetilen)"_s);
        return true;
    }
    // Runs after the post, so recordCount includes the newly saved row.
    void afterSave() override { seen << u"%1 satır"_s.arg(shared().recordCount()); }
};

} // namespace

TEST(RecordWindowPattern, ASubclassStepsRunAroundThePost)
{
    ListFixture f;
    f.shared->open();
    f.shared->append();
    f.shared->setValue(u"Ad"_s, u"Yeni"_s);
    StepsWindow rw(*f.shared, u"FrmKayitTest"_s);
    rw.show();

    // Refused before the post: nothing written, the window stays with the row being inserted.
    rw.refuse = true;
    // A refused save leaves the window visible, keeps the Insert state, writes nothing and never
    // reaches afterSave.
    rw.saveButton()->click();
    EXPECT_TRUE(rw.isVisible());
    EXPECT_EQ(f.shared->state(), db::Dataset::State::Insert);
    EXPECT_EQ(f.rowsInTable(), 3);
    EXPECT_TRUE(rw.seen.isEmpty());

    rw.refuse = false;
    rw.saveButton()->click();
    EXPECT_FALSE(rw.isVisible());
    // The derived value is "Yeni (türetilen)", which was written by the same post as Ad.
    EXPECT_EQ(f.db->scalar(u"SELECT Not1 FROM Kayit WHERE Ad = 'Yeni'"_s).toString(), u"Yeni (türetilen)"_s);
    // afterSave ran on the shared dataset read again, the new row among its rows.
    EXPECT_EQ(rw.seen, (QStringList{u"4 satır"_s}));
}

TEST(RecordWindowPattern, TheQuestionAfterTheSaveAndAButtonOfItsOwn)
{
    // Both answers run against a fresh fixture, so the second pass does not see the first pass's
    // save.
    for (const bool yes : {true, false}) {
        ListFixture f;
        f.shared->open();
        f.shared->edit();
        RecordWindow rw(*f.shared, u"FrmKayitTest"_s);
        int printed = 0;
        // The question is asked after the save. The callback runs only on Yes, which the printed
        // counter checks.
        rw.setSaveQuestion(u"Görüntülemek istermisiniz ?"_s, [&] { ++printed; });
        // A button of the window's own, left of "Kapat" and "Kaydet", "Kaydet" last.
        QPushButton* view = rw.buttonRow()->addButton(u"Görüntüle"_s, u"btnGoruntule"_s, 0);
        // arrange sets the order of the buttons in the row, and the next line checks it.
        rw.buttonRow()->arrange({view, rw.closeButton(), rw.saveButton()});
        EXPECT_EQ(rw.buttonRow()->buttons(), (QList<QPushButton*>{view, rw.closeButton(), rw.saveButton()}));
        rw.show();
        // Positions are compared only after show, once the layout has placed the buttons.
        EXPECT_LT(view->x(), rw.closeButton()->x());
        EXPECT_LT(rw.closeButton()->x(), rw.saveButton()->x());

        MessageScript script;
        yes ? script.answerYes() : script.answerNo();
        rw.saveButton()->click();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown().first().text, u"Görüntülemek istermisiniz ?"_s);
        EXPECT_EQ(printed, yes ? 1 : 0);
        EXPECT_FALSE(rw.isVisible()); // saved either way
    }
}

TEST(ListWindowPattern, AWindowOverItsOwnQueryFreesItWithItself)
{
    ListFixture f;
    // The window takes this query over through the move below. shown keeps the raw pointer for the
    // identity check.
    auto query = std::make_unique<db::Dataset>(*f.db, u"KayitQ"_s, u"SELECT ID, Ad FROM Kayit"_s);
    db::Dataset* shown = query.get();
    // The callback does nothing. Only the subscription's liveness matters: it stops being active
    // once the dataset it watches is destroyed.
    db::Dataset::Subscription watch = shown->subscribe(db::Dataset::Event::AfterOpen, [](db::Dataset&) {});
    auto* w = qobject_cast<ListWindow*>(WindowRegistry::instance().showChild(u"FrmVizitePer"_s, [&] {
        ListWindowDef def;
        def.windowClass = u"FrmVizitePer"_s;
        def.columns = {{u"Ad"_s, u"Ad"_s, 150}};
        return new ListWindow(def, std::move(query));
    }));
    ASSERT_NE(w, nullptr);
    // The window lists the very dataset it received, and the grid shows its 3 rows.
    EXPECT_EQ(w->listDataset(), shown);
    EXPECT_EQ(w->grid()->model()->leafCount(), 3);
    QTest::keyClick(w->grid()->view(), Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(WindowRegistry::instance().isOpen(u"FrmVizitePer"_s));
    // An inactive subscription shows that closing the window destroyed the query it owned.
    EXPECT_FALSE(watch.active()); // the query went with the window
}
