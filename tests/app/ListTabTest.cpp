#include "AppTestSupport.h"
#include "support/TypeText.h"

#include "app/ListTab.h"
#include "app/Messages.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "listview/ListGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::app;
using namespace tirsa::app::defs;
using tirsa::app::test::flushDeletes;

namespace {

// The lines of owner records in one table, a list over all of them, and a section whose owner
// is whatever `owner` holds.
struct TabFixture {
    TempDir dir;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Dataset> lines;
    qint64 owner = 7;
    bool codeFirst = false;                     // the read-only code is the editor's first input
    QStringList offered{u"Avans"_s, u"Ceza"_s}; // the texts the kind's drop-down offers

    TabFixture()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        db = std::make_unique<db::Database>(dir.file(u"satir.db"_s));
        db->exec(u"Create Table Satir (ID COUNTER CONSTRAINT PKEY Primary Key, SahipID Integer NOT NULL, Ad Text(30), Tur Text(20), "
                 "Kod Integer)"_s);
        db->exec(u"INSERT INTO Satir (SahipID, Ad, Tur, Kod) VALUES (3, 'Birinci', 'Avans', 1)"_s);
        lines = std::make_unique<db::Dataset>(*db, u"Satir"_s, u"SELECT * FROM Satir"_s);
        lines->open();
    }

    std::unique_ptr<ListSection> section()
    {
        ListTabDef def;
        def.title = u"          Satırlar"_s;
        def.dataset = u"Satir"_s;
        def.parentKey = u"SahipID"_s;
        def.columns = {col(u"Ad"_s, u"Ad"_s, 150), col(u"Kod"_s, u"Kod"_s, 60).right()};
        def.guardMessage = u"Önce sahibini kaydedin."_s;
        def.parentKeyAgainOnEdit = true;
        def.editor = {u"DlgSatir"_s,
                      u"Satır"_s,
                      u"   Satır Bilgileri"_s,
                      {text(u"Adı"_s, u"Ad"_s), text(u"Türü"_s, u"Tur"_s).offering(offered), number(u"Kod"_s, u"Kod"_s).readOnly()}};
        if (codeFirst) def.editor.fields = {def.editor.fields[2], def.editor.fields[1], def.editor.fields[0]};
        def.editor.beforePost = [](db::Dataset& ds) { ds.setValue(u"Kod"_s, ds.text(u"Ad"_s).size()); };
        def.startValues = [](db::Dataset& ds) { ds.setValue(u"Tur"_s, u"Avans"_s); };
        auto s = std::make_unique<ListSection>(
            def, [this](const QString& name) { return name == "Satir"_L1 ? lines.get() : nullptr; }, [this] { return owner; });
        s->resize(500, 300);
        s->show();
        return s;
    }

    int count(const QString& where) { return db->scalar(u"SELECT COUNT(*) FROM Satir WHERE "_s + where).toInt(); }
};

} // namespace

TEST(ListTab, ANewLineBelongsToItsOwnerAndSavesThroughTheDefsSteps)
{
    TabFixture f;
    auto s = f.section();
    QSignalSpy changed(s.get(), &ListSection::lineChanged);

    // No owner yet: the guard message, nothing started.
    f.owner = 0;
    MessageScript boxes;
    s->button(u"Yeni Kayıt"_s)->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"Önce sahibini kaydedin."_s);
    EXPECT_EQ(s->editor(), nullptr);
    EXPECT_EQ(f.lines->state(), db::Dataset::State::Browse);

    f.owner = 7;
    s->button(u"Yeni Kayıt"_s)->click();
    ListEditor* e = s->editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(f.lines->state(), db::Dataset::State::Insert);
    EXPECT_EQ(f.lines->asInt(u"SahipID"_s), 7);
    // The start value shows in the text box under the offered texts; the code is read-only.
    // The form keeps writing what is typed in its text box, now inside the drop-down.
    auto* kind = qobject_cast<QComboBox*>(e->form().input(u"Tur"_s)->parentWidget());
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->count(), 2);
    EXPECT_EQ(kind->currentText(), u"Avans"_s);
    auto* code = qobject_cast<QLineEdit*>(e->form().input(u"Kod"_s));
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->isReadOnly());

    auto* name = qobject_cast<QLineEdit*>(e->form().input(u"Ad"_s));
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, u"Yeni satir"_s);
    e->saveButton()->click();
    flushDeletes();
    EXPECT_EQ(s->editor(), nullptr);
    EXPECT_EQ(f.count(u"SahipID = 7 AND Ad = 'Yeni satir' AND Tur = 'Avans' AND Kod = 10"_s), 1);
    EXPECT_EQ(s->grid()->dataset()->recordCount(), 2);
    EXPECT_GT(changed.count(), 0);
}

TEST(ListTab, EditorsOpenFromTheListAndCancelWhenClosed)
{
    TabFixture f;
    auto s = f.section();
    // Closing a new line's editor leaves nothing behind.
    ListEditor* e = s->newLine();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(f.lines->state(), db::Dataset::State::Insert);
    EXPECT_TRUE(e->isModal() || e->windowModality() == Qt::ApplicationModal);
    QTest::keyClick(e, Qt::Key_Escape);
    flushDeletes();
    EXPECT_EQ(f.lines->state(), db::Dataset::State::Browse);
    EXPECT_EQ(f.lines->recordCount(), 1);
    EXPECT_EQ(s->editor(), nullptr);

    // Enter in the list edits the current line, which is written to the owner again; "Kapat"
    // drops both that and a changed value.
    s->grid()->setCurrentPos(0);
    QTest::keyClick(s->grid()->view(), Qt::Key_Return);
    ASSERT_NE(s->editor(), nullptr);
    EXPECT_EQ(f.lines->state(), db::Dataset::State::Edit);
    EXPECT_EQ(f.lines->asInt(u"SahipID"_s), 7);
    QTest::keyClicks(s->editor()->form().input(u"Ad"_s), u" yeni"_s);
    s->editor()->closeButton()->click();
    flushDeletes();
    EXPECT_EQ(f.count(u"SahipID = 3 AND Ad = 'Birinci'"_s), 1);

    // Saved, the line moves to the owner.
    ASSERT_NE(s->editLine(), nullptr);
    s->editor()->saveButton()->click();
    flushDeletes();
    EXPECT_EQ(f.count(u"SahipID = 7 AND Ad = 'Birinci'"_s), 1);
}

// The list of a tab is driven from the keyboard as every list is: Insert adds a line, F2 edits it,
// Delete deletes it after the question; Tab reaches the buttons.
TEST(ListTab, KeysOfTheListAddEditAndDelete)
{
    TabFixture f;
    auto s = f.section();
    QTreeView* view = s->grid()->view();
    const struct {
        Qt::Key key;
        const char* typed;
        const char* where;
    } steps[] = {
        {Qt::Key_Insert, "Tusla", "SahipID = 7 AND Ad = 'Tusla'"},
        {Qt::Key_F2, " girildi", "SahipID = 7 AND Ad = 'Tusla girildi'"},
    };
    for (const auto& step : steps) {
        view->setFocus();
        QTest::keyClick(view, step.key);
        ListEditor* e = s->editor();
        ASSERT_NE(e, nullptr) << step.typed;
        QWidget* name = e->form().input(u"Ad"_s);
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClicks(name, QString::fromUtf8(step.typed));
        e->saveButton()->click();
        flushDeletes();
        EXPECT_EQ(f.count(QString::fromUtf8(step.where)), 1) << step.typed;
    }
    EXPECT_EQ(f.count(u"1 = 1"_s), 2);

    MessageScript boxes;
    boxes.answerNo().answerYes();
    for (int left : {2, 1}) {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Delete);
        EXPECT_EQ(f.count(u"1 = 1"_s), left);
    }
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, u"Kaydı silmek istediğinize eminmisiniz ?"_s);

    QList<QWidget*> reached;
    view->setFocus();
    for (int i = 0; i < 10 && s->focusWidget(); ++i) {
        QTest::keyClick(s->focusWidget(), Qt::Key_Tab);
        reached << s->focusWidget();
    }
    for (const char* caption : {"Yeni Kayıt", "Düzenle", "Sil"})
        EXPECT_TRUE(reached.contains(s->button(QString::fromUtf8(caption)))) << caption;
}

// The editor opens on its first input one types into, and Tab walks the inputs in their order,
// the drop-down of offered texts among them.
TEST(ListTab, EditorStartsOnItsFirstWritableInputAndTabWalksDown)
{
    TabFixture f;
    f.codeFirst = true; // the code, the kind's drop-down, the name
    auto s = f.section();
    QPointer<ListEditor> e = s->newLine();
    ASSERT_NE(e, nullptr);
    QApplication::setActiveWindow(e);
    EXPECT_TRUE(QTest::qWaitForWindowActive(e));
    auto* kind = qobject_cast<QComboBox*>(e->form().input(u"Tur"_s)->parentWidget());
    ASSERT_NE(kind, nullptr);
    QWidget* name = e->form().input(u"Ad"_s);
    const auto inKind = [&] { return e->focusWidget() == kind || kind->isAncestorOf(e->focusWidget()); };
    EXPECT_TRUE(inKind()) << (e->focusWidget() ? e->focusWidget()->objectName().toStdString() : "-");
    QTest::keyClick(e->focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e->focusWidget(), u"Ceza"_s);
    QTest::keyClick(e->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(e->focusWidget(), name) << (e->focusWidget() ? e->focusWidget()->objectName().toStdString() : "-");
    QTest::keyClicks(e->focusWidget(), u"Tusla"_s);
    QTest::keyClick(e->focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(inKind());
    e->saveButton()->click();
    flushDeletes();
    EXPECT_EQ(f.count(u"Ad = 'Tusla' AND Tur = 'Ceza'"_s), 1);
}

// Typing into the drop-down of offered texts puts the rest of the first text that begins with what
// is typed after it, matched the Turkish way and with blanks; what matches none stays as typed.
TEST(ListTab, TypingIntoOfferedTextsCompletesTheTurkishWayAndKeepsFreeText)
{
    struct Case {
        const char* name;
        const char* typed; // \b is Backspace
        const char* shown; // the text in the box, the completion selected after what was typed
        const char* selected;
        const char* saved;
    };
    const Case cases[] = {
        {"i finds İ, not I", "iz", "İzin", "in", "İzin"},
        {"ı finds I", "ı", "Işık", "şık", "Işık"},
        {"upper case", "İŞ", "İş Avansı", " Avansı", "İş Avansı"},
        {"a blank is part of what is typed", "iş a", "İş Avansı", "vansı", "İş Avansı"},
        {"a whole text takes its spelling", "ceza", "Ceza", "", "Ceza"},
        {"a letter matching nothing leaves the typing as it is", "izx", "izx", "", "izx"},
        {"typing on after a text", "cezalar", "cezalar", "", "cezalar"},
        {"Backspace takes the completion away", "ce\b", "ce", "", "ce"},
        {"the second Backspace a letter", "ce\b\b", "c", "", "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TabFixture f;
        f.offered = {u"Avans"_s, u"Ceza"_s, u"Işık"_s, u"İzin"_s, u"İş Avansı"_s};
        auto s = f.section();
        QPointer<ListEditor> e = s->newLine();
        ASSERT_NE(e, nullptr);
        QApplication::setActiveWindow(e);
        auto* kind = qobject_cast<QComboBox*>(e->form().input(u"Tur"_s)->parentWidget());
        ASSERT_NE(kind, nullptr);
        kind->setFocus();
        QTest::keyClick(kind, Qt::Key_A, Qt::ControlModifier);
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            if (ch == u'\b')
                QTest::keyClick(kind, Qt::Key_Backspace);
            else
                support::typeText(kind, QString(ch));
        }
        EXPECT_EQ(kind->lineEdit()->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(kind->lineEdit()->selectedText(), QString::fromUtf8(c.selected));
        QTest::keyClick(kind, Qt::Key_Tab);
        e->saveButton()->click();
        flushDeletes();
        EXPECT_EQ(f.db->scalar(u"SELECT Tur FROM Satir WHERE SahipID = 7"_s).toString(), QString::fromUtf8(c.saved));
    }
}
