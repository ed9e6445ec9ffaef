#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QVariant>

#include <optional>

namespace tirsa {
using namespace Qt::StringLiterals;
}

class QApplication;
class QWidget;

namespace tirsa::db {
class DbError;
}

namespace tirsa::app {

// The program's title, shown on the task bar and on the standard error box.
inline const QString applicationTitle = u"Solvatrik - Tirsa"_s;

// Loads Qt's own Turkish texts so standard buttons read "Evet", "Hayır", "Tamam", and makes the
// Turkish locale the default for formatting numbers and dates. Returns whether the translation
// file was found. Calling it again changes nothing.
bool installTurkishTranslations(QApplication& app);

enum class BoxKind { Information, Warning, Error, Confirmation };

struct ShownBox {
    BoxKind kind;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// Every message box of the program goes through here, so a test can answer them without a
// window ever blocking (see MessageScript).
class Messages {
public:
    static void information(QWidget* parent, const QString& text, const QString& title = {});
    static void warning(QWidget* parent, const QString& text, const QString& title = {});
    static void error(QWidget* parent, const QString& text, const QString& title = {});
    // A question with Yes and No; true for Yes.
    static bool confirm(QWidget* parent, const QString& text, const QString& title = {});
    // The same question in a warning box (used where a user is about to lose data).
    static bool warningYesNo(QWidget* parent, const QString& text, const QString& title = {});

    // The standard error box for an error nobody handled: the engine's message as it is.
    static void engineError(QWidget* parent, const QString& message);
    static void engineError(QWidget* parent, const db::DbError& error);

    // The general form. An empty title gets the kind's usual caption; `buttonTexts` names buttons
    // by what they do where Yes and No would not say it.
    static QMessageBox::StandardButton show(BoxKind kind, QWidget* parent, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                            const QList<std::pair<QMessageBox::StandardButton, QString>>& buttonTexts = {});

    static QString defaultTitle(BoxKind kind);
};

// While one exists, message boxes are not shown: each takes the next queued answer (or, with the
// queue empty, its default button) and is recorded. Only one may exist at a time.
class MessageScript {
public:
    MessageScript();
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    MessageScript& answer(QMessageBox::StandardButton button);
    MessageScript& answerYes() { return answer(QMessageBox::Yes); }
    MessageScript& answerNo() { return answer(QMessageBox::No); }

    const QList<ShownBox>& shown() const { return m_shown; }
    int pendingAnswers() const { return int(m_answers.size()); }
    int unanswered() const { return m_unanswered; } // boxes that found the queue empty
    void clear();

    static MessageScript* current();

private:
    friend class Messages;
    QMessageBox::StandardButton take(const ShownBox& box, QMessageBox::StandardButton fallback);

    QList<QMessageBox::StandardButton> m_answers;
    QList<ShownBox> m_shown;
    int m_unanswered = 0;
};

enum class DialogKind { OpenFile, SaveFile, Directory, Color, Font };

struct ShownDialog {
    DialogKind kind;
    QString caption;
};

// File, colour and font dialogs; scriptable like Messages (see DialogScript).
class Dialogs {
public:
    // Empty when cancelled.
    static QString openFileName(QWidget* parent, const QString& caption, const QString& dir = {}, const QString& filter = {});
    static QString saveFileName(QWidget* parent, const QString& caption, const QString& dir = {}, const QString& filter = {});
    static QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir = {});
    // Empty when cancelled.
    static std::optional<QColor> color(QWidget* parent, const QColor& initial, const QString& caption = {});
    static std::optional<QFont> font(QWidget* parent, const QFont& initial, const QString& caption = {});
};

// While one exists, the dialogs above take queued answers instead of opening. A cancelled dialog
// is answered with cancel(); an empty queue also cancels.
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    DialogScript& answerFile(const QString& path);
    DialogScript& answerColor(const QColor& color);
    DialogScript& answerFont(const QFont& font);
    DialogScript& cancel();

    const QList<ShownDialog>& shown() const { return m_shown; }
    int pendingAnswers() const { return int(m_answers.size()); }

    static DialogScript* current();

private:
    friend class Dialogs;
    QVariant take(DialogKind kind, const QString& caption);

    QList<QVariant> m_answers;
    QList<ShownDialog> m_shown;
};

} // namespace tirsa::app
