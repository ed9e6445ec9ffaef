#pragma once

#include <QComboBox>
#include <QElapsedTimer>

namespace tirsa::input {

// The program's drop-down. Typing picks the first entry that begins with everything typed in a
// row, blanks included ("Abdullah S"), without regard to case the Turkish way ("iz" finds İzmir,
// "ı" finds Işık): the way the lists search. A pause longer than the platform's key interval
// starts a new search; a blank opens the list only when no search is under way. The same works
// in the open list, where it moves the highlight.
//
// An editable drop-down keeps free typing: what is typed stays, and the rest of the first entry
// that begins with it is put after it, selected, so the next key types over it, Backspace takes it
// away, and Enter or Tab keeps it. Qt's own completion is not used: it matches "is" with Isparta.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    // The entry whose text begins with `typed`, from the first on; -1 when none.
    int findTyped(const QString& typed) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the key adds to the search; empty when it is no part of one.
    QString searchText(const QKeyEvent* event) const;
    // The entry the search with `text` added arrives at; -1 when none.
    int search(const QString& text, int current);
    // Typing at the end of an editable drop-down's text: the key typed, then the rest of the
    // entry it arrives at. False when the key is no typing at the end.
    bool completeTyped(QKeyEvent* event);

    QString m_typed;
    QElapsedTimer m_lastKey;
    // An editable drop-down's text as typed, before the completion shown after it.
    QString m_typedText;
    QString m_shownText; // the text the last key typed left in the box, with any completion
};

} // namespace tirsa::input
