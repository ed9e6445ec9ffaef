/*
 * Tests the message-box and file, colour and font dialog wrappers through MessageScript and
 * DialogScript. Each script records every box or dialog requested while it lives and answers it
 * from a queue instead of showing it. A box or dialog that finds the queue empty counts as
 * unanswered, or cancelled for dialogs. installTurkishTranslations is checked for the standard
 * button captions and the number format. A script is current only within its own scope.
 */
#include "app/Messages.h"

#include "db/DbError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa::app;

namespace {
// Strips the & mnemonic signs, so "&Evet" compares equal to "Evet".
QString plain(QString s) { return s.remove(u'&'); }
} // namespace

TEST(Messages, StandardButtonsReadTurkish)
{
    ASSERT_TRUE(installTurkishTranslations(*qApp));
    QMessageBox box(QMessageBox::Question, u"Onay"_s, u"?"_s, QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
    EXPECT_EQ(plain(box.button(QMessageBox::Yes)->text()), u"Evet"_s);
    EXPECT_EQ(plain(box.button(QMessageBox::No)->text()), u"Hayır"_s);
    EXPECT_EQ(plain(box.button(QMessageBox::Ok)->text()), u"Tamam"_s);
    // Numbers follow the Turkish way whatever the machine's locale.
    EXPECT_EQ(QLocale().toString(7500.0, 'f', 2), u"7.500,00"_s);
}

TEST(Messages, ScriptAnswersInOrderAndRecordsEveryBox)
{
    MessageScript script;
    // Answers are used in order: confirm gets No and returns false, warningYesNo gets Yes and
    // returns true.
    script.answerNo().answerYes();

    EXPECT_FALSE(Messages::confirm(nullptr, u"Birinci ?"_s));
    EXPECT_TRUE(Messages::warningYesNo(nullptr, u"İkinci ?"_s));
    Messages::error(nullptr, u"Üçüncü"_s);
    Messages::information(nullptr, u"Dördüncü"_s, u"Başlık"_s);
    Messages::engineError(nullptr, tirsa::db::DbError(u"no such table: X"_s));

    ASSERT_EQ(script.shown().size(), 5);
    struct Expected {
        BoxKind kind;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };
    // Each kind carries its own default title. information takes its title from the caller, and
    // engineError puts a Turkish sentence before the engine's message in parentheses.
    const Expected expected[] = {
        {BoxKind::Confirmation, "Onay", "Birinci ?", QMessageBox::Yes | QMessageBox::No},
        {BoxKind::Warning, "Uyarı", "İkinci ?", QMessageBox::Yes | QMessageBox::No},
        {BoxKind::Error, "Hata", "Üçüncü", QMessageBox::Ok},
        {BoxKind::Information, "Başlık", "Dördüncü", QMessageBox::Ok},
        // The engine's English comes after a Turkish sentence.
        {BoxKind::Error, "Solvatrik - Tirsa", "Veritabanında X tablosu yok (no such table: X)", QMessageBox::Ok},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script.shown()[i].kind, expected[i].kind);
        EXPECT_EQ(script.shown()[i].title, expected[i].title);
        EXPECT_EQ(script.shown()[i].text, expected[i].text);
        EXPECT_EQ(script.shown()[i].buttons, expected[i].buttons);
    }
    // The three OK boxes needed no answer of their own but found the queue empty.
    EXPECT_EQ(script.pendingAnswers(), 0);
    // The error, information and engine-error boxes each counted as unanswered.
    EXPECT_EQ(script.unanswered(), 3);
}

TEST(Messages, ScriptEndsWithItsScope)
{
    {
        MessageScript script;
        // A script registers itself as current when it is constructed, and it is no longer current
        // after its scope ends.
        EXPECT_EQ(MessageScript::current(), &script);
    }
    EXPECT_EQ(MessageScript::current(), nullptr);
}

TEST(Dialogs, ScriptAnswersFilesColoursAndFonts)
{
    DialogScript script;
    QFont chosenFont(u"Liberation Sans"_s, 14);
    // Queue: a file, a cancel, red, a cancel, then the font. Each dialog call takes the next
    // entry.
    script.answerFile(u"/tmp/a.jpg"_s).cancel().answerColor(Qt::red).cancel().answerFont(chosenFont);

    EXPECT_EQ(Dialogs::openFileName(nullptr, u"Resim Aç"_s), u"/tmp/a.jpg"_s);
    // The save dialog gets the cancel and returns an empty name.
    EXPECT_TRUE(Dialogs::saveFileName(nullptr, u"Kaydet"_s).isEmpty());
    EXPECT_EQ(Dialogs::color(nullptr, Qt::white), std::optional<QColor>(QColor(Qt::red)));
    // The second colour dialog gets the cancel and returns an empty optional.
    EXPECT_FALSE(Dialogs::color(nullptr, Qt::white).has_value());
    EXPECT_EQ(Dialogs::font(nullptr, QFont()), std::optional<QFont>(chosenFont));
    // Queue used up: a further dialog counts as cancelled.
    EXPECT_TRUE(Dialogs::existingDirectory(nullptr, u"Klasör"_s).isEmpty());

    // Cancelled dialogs are recorded too, so there are six entries. Index 3 is the cancelled
    // colour dialog.
    ASSERT_EQ(script.shown().size(), 6);
    EXPECT_EQ(script.shown()[0].kind, DialogKind::OpenFile);
    EXPECT_EQ(script.shown()[0].caption, u"Resim Aç"_s);
    EXPECT_EQ(script.shown()[1].kind, DialogKind::SaveFile);
    EXPECT_EQ(script.shown()[2].kind, DialogKind::Color);
    EXPECT_EQ(script.shown()[4].kind, DialogKind::Font);
    EXPECT_EQ(script.shown()[5].kind, DialogKind::Directory);
}
