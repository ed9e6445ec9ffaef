/*
 * Builds the dialogs that have their inputs above a row of buttons pressed to the right edge.
 * ButtonRow keeps its buttons in m_buttons in the same left-to-right order as the layout, after a
 * leading stretch. ButtonDialog creates "Kaydet" and "Kapat" in its constructor, before any
 * subclass fills body(). showEvent then rewires Tab so that it runs through the inputs before the
 * buttons, and moves focus off a button onto the first editable input.
 */
#include "ButtonDialog.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::app {

ButtonRow::ButtonRow(QWidget* owner)
    : m_owner(owner)
{
    // The stretch takes layout index 0, so the button at position i of m_buttons sits at layout
    // index i + 1.
    addStretch(1);
}

QPushButton* ButtonRow::addButton(const QString& text, const QString& objectName, int place)
{
    auto* b = new QPushButton(text, m_owner);
    if (!objectName.isEmpty()) b->setObjectName(objectName);
    b->setAutoDefault(false);
    // A place out of range appends; with two buttons, place -1 or 5 both give at = 2.
    const qsizetype at = place < 0 || place > m_buttons.size() ? m_buttons.size() : place;
    m_buttons.insert(at, b);
    insertWidget(int(at) + 1, b); // after the stretch
    return b;
}

// Named buttons that are not in this row are dropped.
void ButtonRow::arrange(const QList<QPushButton*>& order)
{
    QList<QPushButton*> arranged;
    for (QPushButton* b : order)
        if (m_buttons.contains(b)) arranged << b;
    for (QPushButton* b : std::as_const(m_buttons))
        if (!arranged.contains(b)) arranged << b;
    // removeWidget only detaches the buttons from the layout; addWidget then appends each one
    // after the stretch, which stays first.
    for (QPushButton* b : std::as_const(m_buttons)) removeWidget(b);
    m_buttons = arranged;
    for (QPushButton* b : std::as_const(m_buttons)) addWidget(b);
}

void colourButton(QPushButton* button, const QColor& background)
{
    QPalette p = button->palette();
    p.setColor(QPalette::Button, background);
    p.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(p);
    button->setAutoFillBackground(true);
}

ButtonDialog::ButtonDialog(QWidget* parent)
    : QDialog(parent)
{
    m_body = new QWidget(this);
    m_row = new ButtonRow(this);
    m_save = m_row->addButton(u"Kaydet"_s, u"btnKaydet"_s);
    m_close = m_row->addButton(u"Kapat"_s, u"btnKapat"_s);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_body, 1);
    m_layout->addLayout(m_row);
}

namespace {

bool takesTab(const QWidget* w) { return w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->isHidden(); }

// Where typing starts: a box that is only shown, or the tab bar, is passed by.
bool isInput(const QWidget* w)
{
    // A tab widget hands its focus to its tab bar.
    if (w->focusProxy() || qobject_cast<const QTabBar*>(w)) return false;
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
    return true;
}

} // namespace

void ButtonDialog::showEvent(QShowEvent* event)
{
    // Tab runs through the inputs, then the buttons left to right as they stand on the screen.
    const QList<QPushButton*>& buttons = m_row->buttons();
    QWidget* last = nullptr;
    // The counter stops the walk if the chain never comes back to the dialog.
    int left = 100000; // the focus chain is a ring through the whole window
    for (QWidget* w = nextInFocusChain(); w && w != this && left-- > 0; w = w->nextInFocusChain()) {
        // After the loop, last is the last tab-taking descendant that is not a button, in
        // focus-chain order.
        if (isAncestorOf(w) && !buttons.contains(w) && takesTab(w)) last = w;
    }
    // Chaining each button after the one before makes Tab go from the last input into the buttons,
    // left to right.
    for (QPushButton* b : buttons) {
        if (last) setTabOrder(last, b);
        last = b;
    }

    QWidget* focused = focusWidget();
    // Focus is moved only when nothing has it, a button has it, or it rests on a read-only box or
    // a tab bar.
    if (!focused || buttons.contains(focused) || !isInput(focused)) {
        left = 100000;
        for (QWidget* w = nextInFocusChain(); w && w != this && left-- > 0; w = w->nextInFocusChain()) {
            // isVisibleTo skips inputs hidden inside the dialog, such as those on a tab page that
            // is not shown.
            if (isAncestorOf(w) && !buttons.contains(w) && takesTab(w) && w->isVisibleTo(this) && isInput(w)) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    QDialog::showEvent(event);
}

void ButtonDialog::setHeader(QWidget* header)
{
    // Index 0 puts the header above the body.
    header->setParent(this);
    m_layout->insertWidget(0, header);
}

} // namespace tirsa::app
