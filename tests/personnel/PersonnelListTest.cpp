/*
 * Drives the personnel list window end to end through the Program fixture. It covers opening from
 * the menu, the toolbar and menus, code proposals for new persons, deleting after the
 * confirmation, keys, grouping, printing, and in-place row updates after a save. Grid positions
 * come from the model's posAtOrdinal and leafOrdinal and move the list dataset personelQ. The
 * window keeps personelQ in step with the shared Dm1.Personel dataset that the record window
 * edits. MessageScript answers message boxes, and whenRecordWindowOpens runs a callback while the
 * record window is open. The last tests slow the reading with SlowReading, so keys, saves, closes
 * and searches arrive while the list is still loading.
 */
#include "PersonnelTestSupport.h"

#include "app/PhotoBox.h"
#include "personnel/PersonnelPrintouts.h"

#include "app/FieldForm.h"
#include "app/Messages.h"
#include "db/Dataset.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"
#include "listview/SearchPanel.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::personnel;
using namespace tirsa::personnel::test;
using app::MessageScript;

namespace {

// Inserts one person per code with fixed placeholder names. An empty list inserts nothing, which
// the "empty table" case relies on.
void insertCodes(Program& p, const QStringList& codes)
{
    for (const QString& c : codes)
        p.db().exec(u"INSERT INTO Personel (PersonelKod, Adi, Soyadi, AdSoyad) VALUES (:k, 'Ad', 'Soyad', 'Ad Soyad')"_s, {{u"k"_s, c}});
}

// Decodes the stored Resim bytes as JPEG. When decodeJpeg yields nothing, a null QImage is
// returned, so persons without a usable picture are compared against a null image.
QImage storedPicture(Program& p, qint64 id)
{
    const QByteArray bytes = p.scalar(u"SELECT Resim FROM Personel WHERE ID=:id"_s, {{u"id"_s, id}}).toByteArray();
    auto image = app::decodeJpeg(bytes);
    return image ? *image : QImage();
}

} // namespace

TEST(PersonnelList, MenuEntryOpensOneMaximisedWindowWithItsToolbar)
{
    Program p(3);
    ASSERT_TRUE(p.main->action(u"FrmPersonel"_s)->isEnabled());
    FrmPersonel* w = p.openList();
    ASSERT_NE(w, nullptr);
    // A second openList hands back the same window instead of opening another, and the MDI area
    // holds one subwindow.
    EXPECT_EQ(p.openList(), w);
    EXPECT_EQ(p.main->mdiArea()->subWindowList().size(), 1);
    for (db::Dataset* ds : {&p.dm1->Sehir, &p.dm1->Ulke, &p.dm1->Firma, &p.dm1->Departman, &p.dm1->Gorev, &p.dm1->Personel})
        EXPECT_TRUE(ds->isOpen()) << ds->name().toStdString();
    EXPECT_EQ(w->personelQ().recordCount(), 3);

    QStringList texts;
    for (QAction* a : w->toolbar()->actions())
        if (auto* b = qobject_cast<QToolButton*>(w->toolbar()->widgetForAction(a))) texts << b->text();
    EXPECT_EQ(texts.mid(0, 4), (QStringList{"   &Yeni Kayıt   ", "&Düzenle", "&Sil", "Ya&zdır"}));
    EXPECT_EQ(texts.last(), u"Kapat"_s);
    EXPECT_EQ(texts.size(), 9); // four picture buttons between "Ya&zdır" and "Kapat"

    QStringList printEntries;
    for (QAction* a : w->printMenu()->actions()) printEntries << (a->isSeparator() ? u"-"_s : a->text());
    EXPECT_EQ(printEntries, (QStringList{"Personel sicil kartı", "-", "Fotoğraflı liste"}));

    QStringList context;
    for (QAction* a : w->grid()->contextMenu()->actions())
        if (!a->isSeparator()) context << a->text();
    EXPECT_EQ(context.mid(0, 3), (QStringList{"&Yeni Kayıt", "&Düzenle", "&Sil"}));

    // Escape closes the window and the datasets it opened.
    QTest::keyClick(w->grid()->view(), Qt::Key_Escape);
    // Runs pending deferred deletions, so the closed window is really gone before the registry,
    // the targets and the datasets are checked.
    app::test::flushDeletes();
    EXPECT_FALSE(app::WindowRegistry::instance().isOpen(u"FrmPersonel"_s));
    // Closing the window also clears its entry in dm1's targets.
    EXPECT_EQ(p.dm1->targets().personnelList, nullptr);
    for (db::Dataset* ds : {&p.dm1->Sehir, &p.dm1->Ulke, &p.dm1->Firma, &p.dm1->Departman, &p.dm1->Gorev, &p.dm1->Personel})
        EXPECT_FALSE(ds->isOpen()) << ds->name().toStdString();
}

TEST(PersonnelList, NewPersonProposesTheNextCode)
{
    struct Case {
        const char* name;
        QStringList codes;
        QString proposed;
    };
    // Expected proposals: an empty table gives 1. Codes 7, 12 and 003 give one more than the
    // largest, 13, with 003 counting as 3. A non-numeric code A5 among them makes the proposal 0,
    // and so does 40000, which lies beyond 16 bits.
    const Case cases[] = {
        {"empty table", {}, "1"},
        {"7, 12 and 003", {"7", "12", "003"}, "13"},
        {"one code A5 among numbers", {"7", "A5", "12"}, "0"},
        {"beyond 16 bits", {"7", "40000"}, "0"},
    };
    for (const Case& c : cases) {
        // A fresh Program per case, so each case sees only its own codes. The "empty table"
        // expectation of 1 shows that a default Program starts with no persons.
        Program p;
        insertCodes(p, c.codes);
        // The proposal is checked twice: directly on the database, and as the text the new record
        // window shows in PersonelKod.
        EXPECT_EQ(QString::number(nextPersonnelCode(p.db())), c.proposed) << c.name;
        FrmPersonel* w = p.openList();
        QString shown;
        QVariant sabika, hepatitResult, photoCount;
        // Runs while the new record window is open and captures the fresh row's defaults. Sabika
        // must start at 0, not null, while the document fields stay null.
        auto seen = whenRecordWindowOpens([&](FrmPersonelKayit* rw) {
            shown = rw->form().shownText(u"PersonelKod"_s);
            sabika = p.dm1->Personel.value(u"Sabika"_s);
            hepatitResult = p.dm1->Personel.value(u"Evrak_HepatitB_Sonuc"_s);
            photoCount = p.dm1->Personel.value(u"Evrak_Resim_Sayi"_s);
        });
        w->runCommand(app::ListCommand::New);
        // seen becomes true only if the record window opened at all, so the captured values below
        // are meaningful.
        EXPECT_TRUE(*seen) << c.name;
        EXPECT_EQ(shown, c.proposed) << c.name;
        EXPECT_EQ(sabika.toInt(), 0) << c.name;
        EXPECT_FALSE(sabika.isNull()) << c.name;
        EXPECT_TRUE(hepatitResult.isNull()) << c.name;
        EXPECT_TRUE(photoCount.isNull()) << c.name;
        // "Kapa&t" dropped the new row.
        EXPECT_EQ(p.scalar(u"SELECT COUNT(*) FROM Personel"_s).toInt(), c.codes.size()) << c.name;
        EXPECT_EQ(p.dm1->Personel.state(), db::Dataset::State::Browse) << c.name;
    }
}

TEST(PersonnelList, EmptyTableEditAndDeleteDoNothing)
{
    Program p;
    FrmPersonel* w = p.openList();
    MessageScript boxes;
    auto seen = whenRecordWindowOpens([](FrmPersonelKayit*) {});
    // With no rows, Edit, Delete, Return and a double click on row 0 must neither open the record
    // window nor show any message box.
    w->runCommand(app::ListCommand::Edit);
    w->runCommand(app::ListCommand::Delete);
    QTest::keyClick(w->grid()->view(), Qt::Key_Return);
    // Lets any queued handling of the key run before the next step, so a delayed open would still
    // be caught.
    QCoreApplication::processEvents();
    Q_EMIT w->grid()->rowDoubleClicked(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(*seen);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(PersonnelList, ListsEveryPersonWithNamesOrBlanks)
{
    Program p(6);
    // Person 2 loses the company; person 3's working state is empty; person 4 works.
    const qint64 firm = p.scalar(u"SELECT FirmaID FROM Personel WHERE ID=2"_s).toLongLong();
    // Other persons of that company are detached first so the company row can be deleted. Only
    // person 2 is left pointing at a Firma row that no longer exists.
    p.db().exec(u"UPDATE Personel SET FirmaID=NULL WHERE ID<>2 AND FirmaID=:f"_s, {{u"f"_s, firm}});
    p.db().exec(u"DELETE FROM Firma WHERE ID=:f"_s, {{u"f"_s, firm}});
    p.db().exec(u"UPDATE Personel SET CalismaDurum=NULL WHERE ID=3"_s);
    p.db().exec(u"UPDATE Personel SET CalismaDurum=1 WHERE ID=4"_s);

    FrmPersonel* w = p.openList();
    db::Dataset& q = w->personelQ();
    ASSERT_EQ(q.recordCount(), 6);
    struct Expect {
        qint64 id;
        const char* field;
        QString value;
    };
    // Person 2 stays in the list with an empty FIRMAADI, since recordCount is still 6. A null
    // CalismaDurum reads "Çalışmıyor" and 1 reads "Çalışıyor".
    const Expect expects[] = {
        {2, "FIRMAADI", QString()},
        {3, "CALISMADURUMX", u"Çalışmıyor"_s},
        {4, "CALISMADURUMX", u"Çalışıyor"_s},
    };
    for (const Expect& e : expects) {
        ASSERT_TRUE(q.locate(u"ID"_s, e.id));
        EXPECT_EQ(q.text(QString::fromLatin1(e.field)), e.value) << e.id;
    }
    ASSERT_TRUE(q.locate(u"ID"_s, 1));
    EXPECT_FALSE(q.text(u"GOREVADI"_s).isEmpty());

    // The grid shows the captions given, in order.
    listview::ListModel* m = w->grid()->model();
    // Column 0 and column 13 check the first caption and a late one, compared exactly as given.
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"Personel Kodu"_s);
    EXPECT_EQ(m->headerData(13, Qt::Horizontal, Qt::DisplayRole).toString(), u"Çalısma Durumu"_s);
}

TEST(PersonnelList, RowFollowingSideTextsAndThePictureButtons)
{
    Program p(6); // the demo gives the first five persons a photograph
    // A distinct picture for the person with the highest ID.
    QImage red(60, 80, QImage::Format_RGB32);
    red.fill(QColor(220, 30, 30));
    p.db().exec(u"UPDATE Personel SET Resim=:r WHERE ID=6"_s, {{u"r"_s, app::encodeJpeg(red, 90)}});

    FrmPersonel* w = p.openList();
    // Moving the grid to position 0 moves personelQ and Dm1.Personel to the same person, and the
    // side texts and photo box follow.
    w->grid()->setCurrentPos(0);
    const qint64 firstId = w->personelQ().asInt(u"ID"_s);
    EXPECT_EQ(p.dm1->Personel.asInt(u"ID"_s), firstId);
    EXPECT_EQ(w->sideText(0), w->personelQ().text(u"AdSoyad"_s));
    EXPECT_EQ(w->sideText(1), w->personelQ().text(u"DEPARTMANADI"_s));
    EXPECT_EQ(w->sideText(2), w->personelQ().text(u"GOREVADI"_s));
    EXPECT_EQ(w->photoBox()->image(), storedPicture(p, firstId));

    // Last: the photograph of the highest ID; the grid and the side texts stay.
    const QString name = w->sideText(0);
    // Buttons 0 to 3 act as first, previous, next and last on Dm1.Personel alone. The ID checks
    // after each click show the order: 3 gives 6, 1 gives 5, 0 gives 1, 2 gives 2. The grid's
    // current position and the side texts stay where they were.
    w->moveButton(3)->click();
    EXPECT_EQ(p.dm1->Personel.asInt(u"ID"_s), 6);
    EXPECT_EQ(w->photoBox()->image(), storedPicture(p, 6));
    EXPECT_EQ(w->grid()->currentPos(), 0);
    EXPECT_EQ(w->sideText(0), name);
    // Previous and first move on from there.
    w->moveButton(1)->click();
    EXPECT_EQ(p.dm1->Personel.asInt(u"ID"_s), 5);
    w->moveButton(0)->click();
    EXPECT_EQ(p.dm1->Personel.asInt(u"ID"_s), 1);
    w->moveButton(2)->click();
    EXPECT_EQ(p.dm1->Personel.asInt(u"ID"_s), 2);

    // Another row of the grid brings the photograph back in step.
    const int pos = w->grid()->model()->posAtOrdinal(2);
    w->grid()->setCurrentPos(pos);
    const qint64 id = w->personelQ().asInt(u"ID"_s);
    EXPECT_EQ(p.dm1->Personel.asInt(u"ID"_s), id);
    EXPECT_EQ(w->photoBox()->image(), storedPicture(p, id));
    EXPECT_EQ(w->sideText(0), w->personelQ().text(u"AdSoyad"_s));
}

TEST(PersonnelList, DeleteRemovesThePersonWithEverythingKeptForThem)
{
    Program p(4);
    FrmPersonel* w = p.openList();
    // Ordinal 1 picks the second person shown, whatever its ID.
    const int pos = w->grid()->model()->posAtOrdinal(1);
    w->grid()->setCurrentPos(pos);
    const qint64 id = w->personelQ().asInt(u"ID"_s);
    const db::Params byId{{u"id"_s, id}};
    // The leave line makes sure the person has at least one dependent row. The dependent count
    // also adds the person's Vize rows.
    p.db().exec(u"INSERT INTO PerIzin (PersonelID, BasTarih, BitTarih, GunSayi) VALUES (:id, 46000, 46002, 3)"_s, byId);
    const QString dependent =
        u"SELECT (SELECT COUNT(*) FROM PerIzin WHERE PersonelID=:id) + (SELECT COUNT(*) FROM Vize WHERE PersonelID=:id)"_s;
    ASSERT_GT(p.scalar(dependent, byId).toInt(), 0);
    // The navigation buttons moved Dm1.Personel elsewhere: the list's row is what counts.
    w->moveButton(3)->click();

    {
        // The first pass answers No: the question must be shown exactly once and nobody is
        // deleted. The second pass answers Yes.
        MessageScript boxes;
        boxes.answerNo();
        w->runCommand(app::ListCommand::Delete);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, u"Kaydı silmek istediğinize eminmisiniz ?"_s);
    }
    EXPECT_EQ(p.scalar(u"SELECT COUNT(*) FROM Personel"_s).toInt(), 4);
    {
        MessageScript boxes;
        boxes.answerYes();
        w->runCommand(app::ListCommand::Delete);
    }
    // The person chosen in the list is deleted, not the one the buttons moved Dm1.Personel to.
    // Their PerIzin and Vize rows go with them, and the list drops to 3 rows.
    EXPECT_EQ(p.scalar(u"SELECT COUNT(*) FROM Personel WHERE ID=:id"_s, byId).toInt(), 0);
    EXPECT_EQ(p.scalar(dependent, byId).toInt(), 0);
    EXPECT_EQ(w->personelQ().recordCount(), 3);
    EXPECT_EQ(p.scalar(u"SELECT COUNT(*) FROM Personel"_s).toInt(), 3);
}

TEST(PersonnelList, GroupRowsCountTheirPersons)
{
    Program p(8);
    FrmPersonel* w = p.openList();
    w->grid()->groupBy(u"DEPARTMANADI"_s);
    listview::ListModel* m = w->grid()->model();
    ASSERT_GT(m->rowCount(), 0);
    // After grouping, row 0 is a group row whose text joins the group's caption and value with the
    // number of persons in it.
    const QString groupRow = m->index(0, 0).data().toString();
    EXPECT_TRUE(groupRow.startsWith(u"Departman Adı : "_s)) << groupRow.toStdString();
    EXPECT_TRUE(groupRow.contains(u"Kayıt Sayısı : "_s)) << groupRow.toStdString();
}

// Delete in the list deletes the person after the question, as the hint line promises; in a
// text box of the window it deletes text.
TEST(PersonnelList, DeleteInTheListDeletesAfterTheQuestion)
{
    Program p(3);
    FrmPersonel* w = p.openList();
    QTreeView* view = w->grid()->view();
    const auto persons = [&] { return p.scalar(u"SELECT COUNT(*) FROM Personel"_s).toInt(); };

    // A plain line edit inside the window. Delete there removes the character after the cursor, so
    // "metin" becomes "etin", and asks nothing. The window's delete handling is therefore tied to
    // the list view.
    auto* box = new QLineEdit(w);
    box->setText(u"metin"_s);
    box->setCursorPosition(0);
    {
        MessageScript boxes;
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
    EXPECT_EQ(box->text(), u"etin"_s);

    // Answering No keeps all 3 persons, then answering Yes removes one and leaves 2. Each key
    // press shows the question once.
    for (const auto& [answerYes, left] : {std::pair{false, 3}, std::pair{true, 2}}) {
        MessageScript boxes;
        answerYes ? boxes.answerYes() : boxes.answerNo();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Delete);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, u"Kaydı silmek istediğinize eminmisiniz ?"_s);
        EXPECT_EQ(persons(), left);
    }
}

TEST(PersonnelList, KeysEditAndStartANewPerson)
{
    Program p(3);
    FrmPersonel* w = p.openList();
    w->grid()->setCurrentPos(w->grid()->model()->posAtOrdinal(1));
    const qint64 id = w->personelQ().asInt(u"ID"_s);

    // Start values that the callback must overwrite, so the checks fail if it never runs.
    db::Dataset::State stateSeen = db::Dataset::State::Inactive;
    qint64 idSeen = -1;
    auto seen = whenRecordWindowOpens([&](FrmPersonelKayit*) {
        stateSeen = p.dm1->Personel.state();
        idSeen = p.dm1->Personel.asInt(u"ID"_s);
    });
    // Return opens the highlighted person's record with Dm1.Personel in Edit on that person's ID.
    QTest::keyClick(w->grid()->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(*seen);
    EXPECT_EQ(stateSeen, db::Dataset::State::Edit);
    EXPECT_EQ(idSeen, id);

    // Insert starts a new person; Escape in the record window drops it.
    bool closedByEscape = false;
    // Escape in the name box closes the record window and drops the inserted row. The count
    // therefore stays 3 and the dataset goes back to Browse.
    seen = whenRecordWindowOpens([&](FrmPersonelKayit* rw) {
        stateSeen = p.dm1->Personel.state();
        rw->form().enter(u"Adi"_s, u"Kaçak"_s);
        QTest::keyClick(rw->form().input(u"Adi"_s), Qt::Key_Escape);
        closedByEscape = !rw->isVisible();
    });
    QTest::keyClick(w->grid()->view(), Qt::Key_Insert);
    QCoreApplication::processEvents();
    EXPECT_TRUE(*seen);
    EXPECT_EQ(stateSeen, db::Dataset::State::Insert);
    EXPECT_TRUE(closedByEscape);
    EXPECT_EQ(p.dm1->Personel.state(), db::Dataset::State::Browse);
    EXPECT_EQ(p.scalar(u"SELECT COUNT(*) FROM Personel"_s).toInt(), 3);
    // Deferred deletions run first so the registry no longer lists the closed record window.
    app::test::flushDeletes();
    EXPECT_FALSE(app::WindowRegistry::instance().isOpen(u"FrmPersonelKayit"_s));
}

// The list window's "Ya&zdır" entries print the registry card of the selected person and the photo list.
TEST(PersonnelListPrint, RegistryCardOfTheSelectedPersonAndThePhotoList)
{
    Program p(5);
    FrmPersonel* w = p.openList();
    ASSERT_NE(w, nullptr);
    std::vector<report::Report> shown;
    // Swaps the viewer for one that records each report, and keeps the previous viewer to put back
    // after the triggers.
    const ReportViewer previous = setReportViewer([&](report::Report& r, QWidget*) { shown.push_back(r); });
    // Position 2 moves Dm1.Personel as well, and its ID is the one the registry card must carry.
    w->grid()->setCurrentPos(2);
    const qint64 selected = p.dm1->Personel.asInt("ID");
    QList<QAction*> entries;
    for (QAction* a : w->reportMenu()->actions())
        if (!a->isSeparator()) entries << a;
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0]->isEnabled());
    entries[0]->trigger();
    entries[1]->trigger();
    setReportViewer(previous);
    ASSERT_EQ(shown.size(), 2u);
    // The card holds one row, for the selected person; the photo list holds all five persons.
    ASSERT_EQ(shown[0].data.rows.size(), 1);
    EXPECT_EQ(shown[0].data.value(0, "ID").toLongLong(), selected);
    EXPECT_EQ(shown[1].data.rows.size(), 5);
}

namespace {

// The list's first names in the order it shows them.
QStringList shownNames(FrmPersonel* w)
{
    // leafCount counts person rows only, so group rows are skipped. Each ordinal goes through
    // posAtOrdinal to a position for cellText.
    const listview::ListModel* m = w->grid()->model();
    const int column = m->columnOfField(u"Adi"_s);
    QStringList names;
    for (int ord = 0; ord < m->leafCount(); ++ord) names << m->cellText(m->posAtOrdinal(ord), column);
    return names;
}

void clickHeader(FrmPersonel* w, const QString& caption)
{
    QTreeView* view = w->grid()->view();
    QHeaderView* header = view->header();
    // Finds the column by its shown caption and clicks the middle of its header section, in
    // viewport coordinates, as a user would. An unknown caption records a failure instead of
    // clicking.
    for (int c = 0; c < w->grid()->model()->columnCount(); ++c) {
        if (w->grid()->model()->headerData(c, Qt::Horizontal).toString() != caption) continue;
        const int x = header->sectionViewportPosition(c) + header->sectionSize(c) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        return;
    }
    ADD_FAILURE() << "no column " << caption.toStdString();
}

// Types over a text box as a clerk does: the old text selected and typed over.
void typeOver(QWidget* input, const QString& text)
{
    // Ctrl+A selects the old text, so the typed text replaces it instead of being appended.
    input->setFocus();
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    support::typeText(input, text);
}

} // namespace

// "Kaydet" puts the saved person's row in its place in the list without reading the list or the
// persons again: the list keeps its sort, groups and highlighted row; a new person appears in
// the sorted place, a deleted one goes.
TEST(PersonnelList, KaydetPutsThePersonsRowInPlaceWithoutReadingTheListAgain)
{
    Program p(6);
    // Six first names in alphabetical order, given to the persons in ID order, so a sort by "Adı"
    // must show exactly this list.
    const QStringList first{u"Ahmet"_s, u"Cemil"_s, u"Deniz"_s, u"Ece"_s, u"Kemal"_s, u"Zeki"_s};
    const db::ResultSet ids = p.db().query(u"SELECT ID FROM Personel ORDER BY ID"_s);
    ASSERT_EQ(ids.rows.size(), first.size());
    for (int i = 0; i < first.size(); ++i)
        p.db().exec(u"UPDATE Personel SET Adi = :a, Soyadi = 'Kaya', AdSoyad = :s WHERE ID = :id"_s,
                    {{u"a"_s, first[i]}, {u"s"_s, first[i] + u" Kaya"_s}, {u"id"_s, ids.rows[i][0]}});
    FrmPersonel* w = p.openList();
    QTreeView* view = w->grid()->view();
    // Counts AfterOpen on both the list dataset and Dm1.Personel. Any reread would raise reads
    // above 0 and fail the last check.
    int reads = 0;
    auto listReads = w->personelQ().subscribe(db::Dataset::Event::AfterOpen, [&](db::Dataset&) { ++reads; });
    auto personReads = p.dm1->Personel.subscribe(db::Dataset::Event::AfterOpen, [&](db::Dataset&) { ++reads; });
    clickHeader(w, u"Adı"_s);
    ASSERT_EQ(shownNames(w), first);

    // "Cemil", the second row, renamed.
    view->setFocus();
    // Home then Down highlights the second row, Cemil.
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Down);
    auto seen = whenRecordWindowOpens([](FrmPersonelKayit* rw) {
        typeOver(rw->form().input(u"Adi"_s), u"Yusuf"_s);
        QTest::mouseClick(rw->saveButton(), Qt::LeftButton);
    });
    QTest::keyClick(view, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(*seen);
    // Renamed to Yusuf, the row moves from ordinal 1 to ordinal 4, between Kemal and Zeki, and
    // stays highlighted there.
    EXPECT_EQ(shownNames(w), (QStringList{u"Ahmet"_s, u"Deniz"_s, u"Ece"_s, u"Kemal"_s, u"Yusuf"_s, u"Zeki"_s}));
    EXPECT_EQ(w->grid()->model()->sortField(), u"Adi"_s);
    EXPECT_EQ(w->personelQ().text(u"Adi"_s), u"Yusuf"_s);
    EXPECT_EQ(w->grid()->model()->leafOrdinal(view->currentIndex()), 4);
    EXPECT_EQ(w->sideText(0), u"Yusuf Kaya"_s) << "the full name made at the save is read with the row";
    EXPECT_EQ(p.scalar(u"SELECT COUNT(*) FROM Personel WHERE Adi = 'Yusuf'"_s).toInt(), 1);

    // A new person, in the sorted place and highlighted.
    seen = whenRecordWindowOpens([](FrmPersonelKayit* rw) {
        typeOver(rw->form().input(u"Adi"_s), u"Bora"_s);
        typeOver(rw->form().input(u"Soyadi"_s), u"Tan"_s);
        QTest::mouseClick(rw->saveButton(), Qt::LeftButton);
    });
    // Insert opens a new record. Bora sorts in at ordinal 1, after Ahmet, and is highlighted.
    QTest::keyClick(view, Qt::Key_Insert);
    QCoreApplication::processEvents();
    ASSERT_TRUE(*seen);
    EXPECT_EQ(shownNames(w), (QStringList{u"Ahmet"_s, u"Bora"_s, u"Deniz"_s, u"Ece"_s, u"Kemal"_s, u"Yusuf"_s, u"Zeki"_s}));
    EXPECT_EQ(w->personelQ().text(u"Adi"_s), u"Bora"_s);
    EXPECT_EQ(w->grid()->model()->leafOrdinal(view->currentIndex()), 1);

    // Grouped by company, the highlighted person deleted: the groups stay, the person goes.
    w->grid()->groupBy(u"FIRMAADI"_s);
    {
        MessageScript boxes;
        boxes.answerYes();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Delete);
        EXPECT_EQ(boxes.shown().size(), 1);
    }
    EXPECT_EQ(p.scalar(u"SELECT COUNT(*) FROM Personel WHERE Adi = 'Bora'"_s).toInt(), 0);
    // Sorted before comparing, because within groups the order follows the group first.
    QStringList left = shownNames(w);
    left.sort();
    EXPECT_EQ(left, (QStringList{u"Ahmet"_s, u"Deniz"_s, u"Ece"_s, u"Kemal"_s, u"Yusuf"_s, u"Zeki"_s}));
    EXPECT_EQ(w->grid()->model()->groupFields(), QStringList{u"FIRMAADI"_s});
    EXPECT_TRUE(w->grid()->model()->isGroup(w->grid()->model()->index(0, 0)));
    EXPECT_EQ(reads, 0) << "the list or the persons were read again";
}

namespace {

// The persons' keys in the order the list shows them.
QList<qint64> shownIds(FrmPersonel* w)
{
    // valueAt reads the ID at each grid position, so the IDs come in display order.
    const listview::ListModel* m = w->grid()->model();
    QList<qint64> ids;
    for (int ord = 0; ord < m->leafCount(); ++ord) ids << w->personelQ().valueAt(m->posAtOrdinal(ord), u"ID"_s).toLongLong();
    return ids;
}

// All stored IDs, in ascending order.
QList<qint64> storedIds(Program& p)
{
    QList<qint64> ids;
    for (const QVariantList& row : p.db().query(u"SELECT ID FROM Personel ORDER BY ID"_s).rows) ids << row[0].toLongLong();
    return ids;
}

// Takes its argument by value and returns it sorted, leaving the caller's list untouched.
QList<qint64> sorted(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The list read a small part per turn of the event loop, so that it is still loading while the
// test's keys and clicks arrive.
struct SlowReading {
    // The constructor sets the reading pace to 100, 0.
    SlowReading() { app::ListWindow::setReadingPace(100, 0); }
    // The destructor sets 300, 25 at scope end, so the slow pace lasts only as long as the object.
    ~SlowReading() { app::ListWindow::setReadingPace(300, 25); }
};

// Pumps events until loading ends, capped at 20 seconds, so a reading that never ends fails the
// checks instead of hanging the run.
void waitUntilRead(FrmPersonel* w)
{
    QElapsedTimer clock;
    clock.start();
    while (w->personelQ().isLoading() && clock.elapsed() < 20'000) QCoreApplication::processEvents();
}

} // namespace

// A long list shows its first rows at once and reads the rest between the clerk's keys; a sort
// asked for meanwhile waits for the rest, and every person is in the list once.
TEST(PersonnelList, ALongListIsShownAtOnceAndSortedWhileStillReadingHoldsEveryPersonOnce)
{
    // 3000 persons are more than one batch, so the list is still loading when openList returns.
    Program p(3000);
    SlowReading slow;
    const QList<qint64> stored = storedIds(p);
    FrmPersonel* w = p.openList();
    ASSERT_TRUE(w->personelQ().isLoading());
    // The first batch shows at least 100 rows and fewer than all, while the wait text stands in
    // the status bar.
    const int first = w->grid()->model()->leafCount();
    EXPECT_GE(first, 100);
    EXPECT_LT(first, stored.size());
    EXPECT_EQ(w->grid()->statusText(2).trimmed(), u"Lütfen bekleyiniz..."_s);

    // A few turns of the event loop bring more rows, in the statement's order.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_GT(w->grid()->model()->leafCount(), first);
    // Before any sort, the rows shown are a prefix of the stored IDs in the same ascending order.
    EXPECT_EQ(shownIds(w), stored.mid(0, w->grid()->model()->leafCount()));

    // A sort needs every row, so the header click finishes the reading first. Afterwards the shown
    // IDs, sorted, equal the stored IDs with none twice. The status bar shows the full count and
    // the query time in place of the wait text.
    clickHeader(w, u"Adı"_s);
    EXPECT_FALSE(w->personelQ().isLoading());
    EXPECT_EQ(w->grid()->model()->sortField(), u"Adi"_s);
    EXPECT_EQ(sorted(shownIds(w)), stored);
    EXPECT_EQ(w->grid()->statusText(0).trimmed(), u"Kayıt sayısı : %1"_s.arg(stored.size()));
    EXPECT_TRUE(w->grid()->statusText(2).contains(u"Sorgu süresi"_s));
}

// "Kaydet" in a person's record while the list is still being read: the saved row shows its new
// values, a new person comes in once, and no person is lost or shown twice.
TEST(PersonnelList, KaydetWhileTheListIsStillReadingLandsInItOnce)
{
    Program p(4000);
    SlowReading slow;
    FrmPersonel* w = p.openList();
    ASSERT_TRUE(w->personelQ().isLoading());
    QTreeView* view = w->grid()->view();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Down);
    // Read after Home and Down, so renamed is the second person shown.
    const qint64 renamed = w->personelQ().value(u"ID"_s).toLongLong();

    bool loadingAtSave = false;
    auto seen = whenRecordWindowOpens([&](FrmPersonelKayit* rw) {
        loadingAtSave = w->personelQ().isLoading();
        typeOver(rw->form().input(u"Adi"_s), u"Yusuf"_s);
        QTest::mouseClick(rw->saveButton(), Qt::LeftButton);
    });
    QTest::keyClick(view, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(*seen);
    // Confirms the save happened during loading. Otherwise the test would not cover a save racing
    // the reading.
    EXPECT_TRUE(loadingAtSave) << "the save came after the list was read";
    EXPECT_EQ(w->personelQ().text(u"Adi"_s), u"Yusuf"_s);

    seen = whenRecordWindowOpens([&](FrmPersonelKayit* rw) {
        loadingAtSave = w->personelQ().isLoading();
        typeOver(rw->form().input(u"Adi"_s), u"Bora"_s);
        typeOver(rw->form().input(u"Soyadi"_s), u"Tan"_s);
        QTest::mouseClick(rw->saveButton(), Qt::LeftButton);
    });
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Insert);
    QCoreApplication::processEvents();
    ASSERT_TRUE(*seen);
    EXPECT_TRUE(loadingAtSave) << "the new person came after the list was read";

    // The whole list can be compared only after the reading ends. Rows read after the save must
    // not repeat the renamed or the added person.
    waitUntilRead(w);
    ASSERT_FALSE(w->personelQ().isLoading());
    const QList<qint64> stored = storedIds(p);
    // Equality with the stored IDs means no loss, no duplicate, and the ascending ID order, since
    // no sort was set.
    EXPECT_EQ(shownIds(w), stored) << "every person once, in the list's order";
    const qint64 added = p.scalar(u"SELECT ID FROM Personel WHERE Adi = 'Bora' AND Soyadi = 'Tan'"_s).toLongLong();
    ASSERT_GT(added, 0);
    ASSERT_TRUE(w->personelQ().locate(u"ID"_s, renamed));
    EXPECT_EQ(w->personelQ().text(u"Adi"_s), u"Yusuf"_s);
    ASSERT_TRUE(w->personelQ().locate(u"ID"_s, added));
    EXPECT_EQ(w->personelQ().text(u"AdSoyad"_s), u"Bora Tan"_s);
}

// Closing the list while it is still being read ends the reading; it opens again whole.
TEST(PersonnelList, ClosedWhileStillReadingEndsTheReadingAndOpensAgain)
{
    Program p(3000);
    SlowReading slow;
    FrmPersonel* w = p.openList();
    ASSERT_TRUE(w->personelQ().isLoading());
    // Escape while loading closes the window. The extra event-loop turns give any leftover reading
    // step a chance to run, and it must not reopen or keep loading Dm1.Personel.
    QTest::keyClick(w->grid()->view(), Qt::Key_Escape);
    app::test::flushDeletes();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(app::WindowRegistry::instance().isOpen(u"FrmPersonel"_s));
    EXPECT_FALSE(p.dm1->Personel.isOpen());
    EXPECT_FALSE(p.dm1->Personel.isLoading());

    // Reopening reads all persons again, in ascending ID order.
    w = p.openList();
    waitUntilRead(w);
    EXPECT_EQ(shownIds(w), storedIds(p));
}

// A name typed in the search box while the list is still being read is looked for among all the
// persons, also those not read yet.
TEST(PersonnelList, ASearchTypedWhileStillReadingFindsAPersonNotYetShown)
{
    Program p(3000);
    SlowReading slow;
    const qint64 last = p.scalar(u"SELECT MAX(ID) FROM Personel"_s).toLongLong();
    // The person with the highest ID gets a unique name, which puts it among the last read.
    p.db().exec(u"UPDATE Personel SET Adi = 'Zülfikar', AdSoyad = 'Zülfikar Sonuncu' WHERE ID = :id"_s, {{u"id"_s, last}});
    FrmPersonel* w = p.openList();
    ASSERT_TRUE(w->personelQ().isLoading());
    // The filter button opens the search panel. The column list is then walked from Home with Down
    // until it shows "Adı", bounded by the count.
    QTest::mouseClick(w->grid()->button(listview::ListGrid::Button::Filter), Qt::LeftButton);
    listview::SearchPanel* search = w->grid()->searchPanel();
    ASSERT_NE(search, nullptr);
    QComboBox* columns = search->columnList();
    columns->setFocus();
    QTest::keyClick(columns, Qt::Key_Home);
    while (columns->currentText() != u"Adı"_s && columns->currentIndex() + 1 < columns->count()) QTest::keyClick(columns, Qt::Key_Down);
    ASSERT_EQ(columns->currentText(), u"Adı"_s);
    search->searchBox()->setFocus();
    // Typing the prefix makes the reading finish and moves personelQ to that person, while the
    // list still shows every person.
    support::typeText(search->searchBox(), u"Zülfi"_s);
    EXPECT_FALSE(w->personelQ().isLoading());
    EXPECT_EQ(w->personelQ().value(u"ID"_s).toLongLong(), last);
    EXPECT_EQ(shownIds(w), storedIds(p));
}
