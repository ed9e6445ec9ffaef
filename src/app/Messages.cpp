/*
 * Shows message boxes and file, colour and font dialogs through single entry points. Each entry
 * point first checks whether a MessageScript or DialogScript is active. When one is, nothing is
 * shown: the box or dialog is recorded, and the next queued answer is returned. At most one script
 * of each kind is active at a time, registered by its constructor in a file-level pointer and
 * cleared by its destructor. Installs the Turkish Qt translations, and at static initialisation
 * routes the date and time inputs' error boxes through Messages::error.
 */
#include "Messages.h"

#include "FontDialog.h"

#include "db/DbError.h"
#include "input/DateInput.h"
#include "report/FileDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {
// The active scripts, null when none is active; set and cleared only by the scripts' constructors
// and destructors.
MessageScript* g_messageScript = nullptr;
DialogScript* g_dialogScript = nullptr;

// A date or time box's refusal is one of the program's messages, scripted like the others.
[[maybe_unused]] const bool g_inputErrorsHere = [] {
    // Runs during this file's static initialisation, so every date or time box error goes through
    // Messages::error and any active script.
    input::setErrorBox([](QWidget* parent, const QString& text) { Messages::error(parent, text); });
    return true;
}();
} // namespace

bool installTurkishTranslations(QApplication& app)
{
    // The default locale is set on every call, even when the translator is already installed.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QString name = u"tirsa_qtbase_tr"_s;
    // The translator's object name marks it as installed, so a second call does not add another
    // one.
    if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly)) return true; // already there
    auto* translator = new QTranslator(&app);
    translator->setObjectName(name);
    if (!translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that fails to load is deleted, not installed.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

// ---- Messages ----

QString Messages::defaultTitle(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Information: return u"Bilgi"_s;
    case BoxKind::Warning: return u"Uyarı"_s;
    case BoxKind::Error: return u"Hata"_s;
    case BoxKind::Confirmation: return u"Onay"_s;
    }
    // Only a value outside the four kinds falls back to the application title.
    return applicationTitle;
}

QMessageBox::StandardButton Messages::show(BoxKind kind, QWidget* parent, const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                           const QList<std::pair<QMessageBox::StandardButton, QString>>& buttonTexts)
{
    const QString caption = title.isEmpty() ? defaultTitle(kind) : title;
    // With a script active, no box is shown; the script records the box and gives the answer.
    if (auto* script = MessageScript::current()) return script->take(ShownBox{kind, caption, text, buttons}, defaultButton);

    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case BoxKind::Information: icon = QMessageBox::Information; break;
    case BoxKind::Warning: icon = QMessageBox::Warning; break;
    case BoxKind::Error: icon = QMessageBox::Critical; break;
    case BoxKind::Confirmation: icon = QMessageBox::Question; break;
    }
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    for (const auto& [button, label] : buttonTexts)
        if (QAbstractButton* b = box.button(button)) b->setText(label);
    // exec returns the clicked standard button. Example: a Yes/No box closed by its title bar
    // gives a result outside `buttons`, so the answer is No. An Ok box closed that way gives its
    // default, Ok.
    const int result = box.exec();
    // Closing a Yes/No box by its title bar counts as the safe answer.
    if (result == 0 || !(buttons & QMessageBox::StandardButton(result)))
        return (buttons & QMessageBox::No) ? QMessageBox::No : defaultButton;
    return QMessageBox::StandardButton(result);
}

void Messages::information(QWidget* parent, const QString& text, const QString& title)
{
    show(BoxKind::Information, parent, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void Messages::warning(QWidget* parent, const QString& text, const QString& title)
{
    show(BoxKind::Warning, parent, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void Messages::error(QWidget* parent, const QString& text, const QString& title)
{
    show(BoxKind::Error, parent, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool Messages::confirm(QWidget* parent, const QString& text, const QString& title)
{
    return show(BoxKind::Confirmation, parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

bool Messages::warningYesNo(QWidget* parent, const QString& text, const QString& title)
{
    return show(BoxKind::Warning, parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

void Messages::engineError(QWidget* parent, const QString& message)
{
    // Engine errors always carry the application title, not "Hata".
    show(BoxKind::Error, parent, applicationTitle, message, QMessageBox::Ok, QMessageBox::Ok);
}

void Messages::engineError(QWidget* parent, const db::DbError& error) { engineError(parent, error.message()); }

// ---- MessageScript ----

MessageScript::MessageScript()
{
    // Only one MessageScript may be active at a time.
    Q_ASSERT(!g_messageScript);
    g_messageScript = this;
}

MessageScript::~MessageScript()
{
    // The pointer is cleared only when this script is still the one registered.
    if (g_messageScript == this) g_messageScript = nullptr;
}

MessageScript* MessageScript::current() { return g_messageScript; }

MessageScript& MessageScript::answer(QMessageBox::StandardButton button)
{
    m_answers.append(button);
    return *this;
}

void MessageScript::clear()
{
    m_answers.clear();
    m_shown.clear();
    m_unanswered = 0;
}

// Every box is recorded, answered or not. Answers are used in the order queued; when none is left,
// the box counts as unanswered and gets its default button.
QMessageBox::StandardButton MessageScript::take(const ShownBox& box, QMessageBox::StandardButton fallback)
{
    m_shown.append(box);
    if (m_answers.isEmpty()) {
        ++m_unanswered;
        return fallback;
    }
    return m_answers.takeFirst();
}

// ---- Dialogs ----

QString Dialogs::openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    // A queued cancel is an empty QVariant, which reads as an empty path, as a cancelled file
    // dialog would give.
    if (auto* script = DialogScript::current()) return script->take(DialogKind::OpenFile, caption).toString();
    return report::openFileName(parent, caption, dir, filter);
}

QString Dialogs::saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    if (auto* script = DialogScript::current()) return script->take(DialogKind::SaveFile, caption).toString();
    return report::saveFileName(parent, caption, dir, filter);
}

QString Dialogs::existingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    if (auto* script = DialogScript::current()) return script->take(DialogKind::Directory, caption).toString();
    return report::existingDirectory(parent, caption, dir);
}

std::optional<QColor> Dialogs::color(QWidget* parent, const QColor& initial, const QString& caption)
{
    if (auto* script = DialogScript::current()) {
        const QVariant v = script->take(DialogKind::Color, caption);
        // Anything that is not a valid colour, a cancel included, reads as cancelled.
        if (!v.canConvert<QColor>() || !v.value<QColor>().isValid()) return std::nullopt;
        return v.value<QColor>();
    }
    const QColor chosen = QColorDialog::getColor(initial, parent, caption);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

std::optional<QFont> Dialogs::font(QWidget* parent, const QFont& initial, const QString& caption)
{
    if (auto* script = DialogScript::current()) {
        const QVariant v = script->take(DialogKind::Font, caption);
        // Only a value of exactly QFont type counts as a chosen font; anything else reads as
        // cancelled.
        if (v.typeId() != QMetaType::QFont) return std::nullopt;
        return v.value<QFont>();
    }
    FontDialog dialog(initial, parent, caption);
    // Any result other than Accepted gives no font.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosenFont();
}

// ---- DialogScript ----

DialogScript::DialogScript()
{
    // Only one DialogScript may be active at a time.
    Q_ASSERT(!g_dialogScript);
    g_dialogScript = this;
}

DialogScript::~DialogScript()
{
    if (g_dialogScript == this) g_dialogScript = nullptr;
}

DialogScript* DialogScript::current() { return g_dialogScript; }

DialogScript& DialogScript::answerFile(const QString& path)
{
    m_answers.append(QVariant(path));
    return *this;
}

DialogScript& DialogScript::answerColor(const QColor& color)
{
    m_answers.append(QVariant::fromValue(color));
    return *this;
}

DialogScript& DialogScript::answerFont(const QFont& font)
{
    m_answers.append(QVariant::fromValue(font));
    return *this;
}

DialogScript& DialogScript::cancel()
{
    // An empty QVariant is what each Dialogs function reads as a cancelled dialog.
    m_answers.append(QVariant());
    return *this;
}

QVariant DialogScript::take(DialogKind kind, const QString& caption)
{
    m_shown.append(ShownDialog{kind, caption});
    // With no answer left the result is an empty QVariant, so the dialog reads as cancelled.
    if (m_answers.isEmpty()) return {};
    return m_answers.takeFirst();
}

} // namespace tirsa::app
