#include "ComboBox.h"

#include "db/TurkishText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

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

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    const QString text = isEditable() ? QString() : searchText(event);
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
