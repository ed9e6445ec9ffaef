/*
 * Builds the salary-control criteria panel on the base FrmKontrol: a day list, a label that shows
 * today's date and month/year inputs. choices() turns the list indices into 1-based day and month
 * numbers and sends them with the year and criterion(). enableInputs lets the criterion index
 * decide which inputs are enabled: 1 enables the day list, 2 enables month and year, and 0 enables
 * none. Changing any input or criterion calls select(). When month and year are set to today's
 * values, signals are blocked, so only one select() runs.
 */
#include "FrmMaasKontrol.h"

#include "db/DisplayFormat.h"
#include "input/ComboBox.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::control {

namespace {

// The items are "1" to last, so index n-1 holds the number n, and choices() adds 1 to get it back;
// with last = 12, index 11 is "12".
QComboBox* numberList(int last, const QString& name, QWidget* parent)
{
    auto* box = new input::ComboBox(parent);
    box->setObjectName(name);
    for (int n = 1; n <= last; ++n) box->addItem(QString::number(n));
    box->setMaxVisibleItems(12);
    return box;
}

} // namespace

FrmMaasKontrol::FrmMaasKontrol(const ControlListDef& list, db::Database& db, QWidget* parent)
    : FrmKontrol(list, db, parent)
{
    QWidget* panel = criteriaPanel();
    m_day = numberList(31, u"cbGun"_s, panel);
    criteriaGrid()->addWidget(m_day, 1, 1);

    const QDate today = QDate::currentDate();
    auto* dateCaption = new QLabel(u"Tarih"_s, panel);
    // The date is formatted once, here, in the Turkish display format (5 March 2007 shows as
    // "05.03.2007"), and it is not refreshed while the form stays open.
    m_date = new QLabel(db::DisplayFormat::turkish().toString(today, u"dd.MM.yyyy"_s), panel);
    m_date->setObjectName(u"lblTarih"_s);
    m_date->setFrameShape(QFrame::StyledPanel);
    m_date->setTextFormat(Qt::PlainText);
    dateCaption->setBuddy(m_date);

    auto* period = new QLabel(u"Dönem Seçimi"_s, panel);
    QFont bold = period->font();
    bold.setBold(true);
    period->setFont(bold);
    m_month = numberList(12, u"cbAy"_s, panel);
    m_year = new QSpinBox(panel);
    m_year->setObjectName(u"seYil"_s);
    m_year->setRange(1990, 2500);
    m_year->setAlignment(Qt::AlignRight);
    // The width fits five digit widths plus 40 pixels, which is room for a four-digit year in the
    // 1990–2500 range.
    m_year->setMaximumWidth(m_year->fontMetrics().horizontalAdvance(u"00000"_s) + 40);
    auto* monthCaption = new QLabel(u"Ay"_s, panel);
    monthCaption->setBuddy(m_month);
    auto* yearCaption = new QLabel(u"Yıl"_s, panel);
    yearCaption->setBuddy(m_year);

    auto* inputs = new QGridLayout;
    inputs->setContentsMargins(0, 8, 0, 0);
    inputs->addWidget(dateCaption, 0, 0);
    inputs->addWidget(m_date, 0, 1, 1, 3);
    inputs->addWidget(period, 1, 0, 1, 4);
    inputs->addWidget(monthCaption, 2, 0);
    inputs->addWidget(m_month, 2, 1);
    inputs->addWidget(yearCaption, 2, 2);
    inputs->addWidget(m_year, 2, 3);
    // Column 4 takes all spare width, so the inputs stay packed at the left.
    inputs->setColumnStretch(4, 1);
    panelBody()->addLayout(inputs);

    {
        // The blockers keep these presets from raising change signals while the form is being
        // built.
        const QSignalBlocker a(m_month), b(m_year);
        m_month->setCurrentIndex(today.month() - 1);
        m_year->setValue(today.year());
    }
    // The form starts with criterion 0, so all three inputs start disabled.
    enableInputs(0);

    connect(m_day, &QComboBox::currentIndexChanged, this, [this] { select(); });
    connect(m_month, &QComboBox::currentIndexChanged, this, [this] { select(); });
    connect(m_year, &QSpinBox::valueChanged, this, [this] { select(); });
}

db::Params FrmMaasKontrol::choices() const
{
    return {{u"Secim"_s, criterion()},
            {u"Gun"_s, m_day->currentIndex() + 1},
            {u"Ay"_s, m_month->currentIndex() + 1},
            {u"Yil"_s, m_year->value()}};
}

void FrmMaasKontrol::enableInputs(int index)
{
    m_day->setEnabled(index == 1);
    m_month->setEnabled(index == 2);
    m_year->setEnabled(index == 2);
}

void FrmMaasKontrol::criterionChosen(int index)
{
    enableInputs(index);
    if (index == 0) {
        // Back to today's salaries: the period shown for "Tüm personeller." is this month again.
        const QDate today = QDate::currentDate();
        // Without the blockers, the reset would raise two change signals and select twice before
        // the select() below runs.
        const QSignalBlocker a(m_month), b(m_year);
        m_month->setCurrentIndex(today.month() - 1);
        m_year->setValue(today.year());
    }
    select();
}

} // namespace tirsa::control
