/*
 * Adds a days spin box (0 to 3650, starting at 10), its caption and a wrapped hint to the base
 * panel. Each value change calls select(), and choices() sends the value as the single "Gun"
 * parameter.
 */
#include "FrmYaklasanlar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::control {

FrmYaklasanlar::FrmYaklasanlar(const ControlListDef& list, db::Database& db, QWidget* parent)
    : FrmKontrol(list, db, parent)
{
    m_days = new QSpinBox(criteriaPanel());
    m_days->setObjectName(u"seGun"_s);
    // The range starts at 0, so the list can be limited to dates that have already run out or fall
    // due today.
    m_days->setRange(0, 3650);
    m_days->setValue(10);
    m_days->setAlignment(Qt::AlignRight);
    auto* caption = new QLabel(u"Kaç gün içinde"_s, criteriaPanel());
    caption->setBuddy(m_days);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 8, 0, 0);
    row->addWidget(caption);
    row->addWidget(m_days, 1);
    panelBody()->addLayout(row);
    auto* hint = new QLabel(u"Süresi dolmuş olanlar ve bugün ödenecek maaşlar da listelenir."_s, criteriaPanel());
    hint->setWordWrap(true);
    panelBody()->addWidget(hint);

    connect(m_days, &QSpinBox::valueChanged, this, [this] { select(); });
}

db::Params FrmYaklasanlar::choices() const { return {{u"Gun"_s, m_days->value()}}; }

} // namespace tirsa::control
