#include "ButtonDialog.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::app {

ButtonRow::ButtonRow(QWidget* owner)
    : m_owner(owner)
{
    addStretch(1);
}

QPushButton* ButtonRow::addButton(const QString& text, const QString& objectName, int place)
{
    auto* b = new QPushButton(text, m_owner);
    if (!objectName.isEmpty()) b->setObjectName(objectName);
    b->setAutoDefault(false);
    const qsizetype at = place < 0 || place > m_buttons.size() ? m_buttons.size() : place;
    m_buttons.insert(at, b);
    insertWidget(int(at) + 1, b); // after the stretch
    return b;
}

void ButtonRow::arrange(const QList<QPushButton*>& order)
{
    QList<QPushButton*> arranged;
    for (QPushButton* b : order)
        if (m_buttons.contains(b)) arranged << b;
    for (QPushButton* b : std::as_const(m_buttons))
        if (!arranged.contains(b)) arranged << b;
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

void ButtonDialog::setHeader(QWidget* header)
{
    header->setParent(this);
    m_layout->insertWidget(0, header);
}

} // namespace tirsa::app
