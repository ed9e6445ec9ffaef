#include "ComboBox.h"

#include "db/TurkishText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace tirsa::input {

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent)
{
    view()->installEventFilter(this);
}

int ComboBox::findTyped(const QString& typed) const
{
    const QString key = db::TurkishText::foldKey(typed);
    for (int i = 0; i < count(); ++i)
        if (db::TurkishText::foldKey(itemText(i)).startsWith(key)) return i;
    return -1;
}

QString ComboBox::searchText(const QKeyEvent* event) const
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint()) return {};
    const bool going = !m_typed.isEmpty() && m_lastKey.isValid() && m_lastKey.elapsed() < QApplication::keyboardInputInterval();
    // A blank at the start of a search is the key that opens the list.
    if (text.at(0).isSpace() && !going) return {};
    return text;
}

int ComboBox::search(const QString& text, int current)
{
    if (!m_lastKey.isValid() || m_lastKey.elapsed() >= QApplication::keyboardInputInterval()) m_typed.clear();
    m_lastKey.start();
    m_typed += text;
    const int found = findTyped(m_typed);
    if (found >= 0) return found;
    // The same letter again and again walks through the entries that begin with it.
    if (m_typed.size() > 1 && m_typed.count(m_typed.at(0)) == m_typed.size()) {
        const QString key = db::TurkishText::foldKey(m_typed.left(1));
        for (int step = 1; step <= count(); ++step) {
            const int i = (current + step) % count();
            if (db::TurkishText::foldKey(itemText(i)).startsWith(key)) return i;
        }
    }
    return -1;
}

bool ComboBox::completeTyped(QKeyEvent* event)
{
    QLineEdit* line = lineEdit();
    if (!line || line->isReadOnly()) return false;
    if (completer()) setCompleter(nullptr);
    const QString now = line->text();
    // Still what the last key left: the text as typed is known, whatever case the entry shows.
    const bool ours = !m_shownText.isNull() && now == m_shownText;
    const bool completing =
        ours && line->hasSelectedText() && line->selectionEnd() == now.size() && line->selectionStart() == m_typedText.size();
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (event->key() == Qt::Key_Backspace && completing) {
        // Backspace takes the completion away and leaves the text as it was typed.
        line->selectAll();
        line->insert(m_typedText);
        m_shownText = line->text();
        event->accept();
        return true;
    }
    const QString key = event->text();
    if (key.isEmpty() || !key.at(0).isPrint()) return false;
    const int end = line->hasSelectedText() ? line->selectionEnd() : line->cursorPosition();
    if (end != now.size()) return false; // typing inside the text completes nothing
    const QString kept = ours ? m_typedText : QString();
    QComboBox::keyPressEvent(event); // the box types the key, over a completion shown
    const QString typed = ours && line->text().startsWith(now.left(kept.size())) ? kept + line->text().mid(kept.size()) : line->text();
    m_typedText = typed;
    const int found = typed.isEmpty() ? -1 : findTyped(typed);
    const QString entry = found >= 0 ? itemText(found) : QString();
    // The entry's own spelling once it matches ("iz" shows İzmir), the typed text again once none does.
    const QString want =
        found >= 0 && db::TurkishText::foldKey(entry.left(typed.size())) == db::TurkishText::foldKey(typed) ? entry : typed;
    if (line->text() != want) {
        line->selectAll();
        line->insert(want); // as typing does, so whoever follows the edits hears of it
    }
    const QString result = line->text();
    if (result.size() > typed.size()) line->setSelection(typed.size(), result.size() - typed.size());
    m_shownText = result;
    return true;
}

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    if (isEditable()) {
        if (!completeTyped(event)) QComboBox::keyPressEvent(event);
        return;
    }
    const QString text = searchText(event);
    if (text.isEmpty()) {
        QComboBox::keyPressEvent(event);
        return;
    }
    const int found = search(text, currentIndex());
    if (found >= 0 && found != currentIndex()) {
        setCurrentIndex(found);
        Q_EMIT activated(found);
    }
    event->accept();
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // The open list: the search moves the highlight; Enter takes it as usual.
    if (watched == view() && event->type() == QEvent::KeyPress && !isEditable()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = searchText(key);
        if (!text.isEmpty()) {
            const int found = search(text, view()->currentIndex().row());
            if (found >= 0) view()->setCurrentIndex(model()->index(found, modelColumn(), rootModelIndex()));
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace tirsa::input
