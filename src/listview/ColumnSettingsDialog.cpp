/*
 * Edits one ColumnSetting, held by reference, in a modal dialog, so the setting must outlive the
 * dialog. The constructor fills each input from the setting and picks the presets and the kind of
 * value input by whether the column offers totals or holds "DateTime" values. Picking a preset
 * copies its text into the format box, and the operator shows the second value input only for
 * "Arasında". chooseFont writes into the setting at once, while accept checks pending dates, the
 * size and the condition before it writes anything else back.
 */
#include "ColumnSettingsDialog.h"

#include "GridServices.h"
#include "input/ComboBox.h"
#include "input/DateInput.h"
#include "report/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::listview {

namespace {

// "Hizalama" entries in list order, with the alignment each stands for.
struct AlignmentDef {
    const char* text;
    int value;
};
// List order is not value order: the first entry stands for 1. The constructor and accept()
// therefore go by item data, never by index.
const AlignmentDef kAlignments[] = {{"Sağa dayalı", 1}, {"Sola dayalı", 0}, {"Ortada", 2}};

// Named colours for conditional printing. Each is kept as QColor item data, which findData()
// matches against the saved colour.
struct ColorDef {
    const char* name;
    Qt::GlobalColor color;
};
const ColorDef kColors[] = {
    {"Siyah", Qt::black},   {"Kırmızı", Qt::red},       {"Mavi", Qt::blue},       {"Yeşil", Qt::darkGreen},
    {"Bordo", Qt::darkRed}, {"Lacivert", Qt::darkBlue}, {"Mor", Qt::darkMagenta}, {"Gri", Qt::gray},
};

// The painter is a temporary, so painting ends before the pixmap is wrapped in an icon. The
// rectangle outlines the outermost pixels, 0 to 13, with the default pen.
QIcon swatch(const QColor& c)
{
    QPixmap p(14, 14);
    p.fill(c);
    QPainter(&p).drawRect(0, 0, 13, 13);
    return QIcon(p);
}

// Kept condition values are read back into the date boxes in this form. A text in any other form
// gives a null date and leaves the box empty.
const QString kDateFormat = u"dd.MM.yyyy"_s;

} // namespace

ColumnSettingsDialog::ColumnSettingsDialog(ColumnSetting& setting, QWidget* parent)
    : QDialog(parent)
    , m_setting(setting)
    , m_dates(setting.vFieldType == u"DateTime")
{
    setWindowTitle(u"Kolon ayarları"_s);
    setFixedSize(340, 430);
    const bool numeric = setting.offersTotal();
    // A column that is neither numeric nor a date gets disabled preset and format inputs.
    const bool formatted = numeric || m_dates;

    auto* form = new QFormLayout;
    m_caption = new QLineEdit(setting.vDisplaydName);
    form->addRow(u"Kolon başlığı"_s, m_caption);

    // Whole positive numbers only: a 0 or a letter is never taken.
    m_size = new QLineEdit(QString::number(setting.vSize));
    // This takes 1 to 9999 only. An empty text can still remain, and accept() refuses it.
    m_size->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[1-9][0-9]{0,3}"_s), m_size));
    m_size->setPlaceholderText(u"###"_s);
    form->addRow(u"Kolon boyutu"_s, m_size);

    // The kind only shows which presets apply; it cannot be changed.
    m_kind = new input::ComboBox;
    m_kind->addItems({u"Sayısal formatlar"_s, u"Tarih ve Saat formatları"_s});
    // Index -1 leaves the box blank for columns with neither kind.
    m_kind->setCurrentIndex(numeric ? 0 : m_dates ? 1 : -1);
    m_kind->setEnabled(false);
    form->addRow(u"Format türü"_s, m_kind);

    m_presets = new input::ComboBox;
    if (numeric) m_presets->addItems({u"#,###"_s, u"#,###0.00"_s, u"###"_s});
    if (m_dates) m_presets->addItems({u"dd.mm.yyyy hh:mm"_s, u"dd.mm.yyyy"_s, u"hh:mm"_s});
    // A stored format that is no preset gives -1, so nothing is selected while the format box
    // keeps the text.
    m_presets->setCurrentIndex(m_presets->findText(setting.vDisplayFormat));
    m_presets->setEnabled(formatted);
    form->addRow(u"Formatlar"_s, m_presets);

    m_format = new QLineEdit(setting.vDisplayFormat);
    m_format->setEnabled(formatted);
    form->addRow(u"Format"_s, m_format);
    // activated fires only on a user's choice, so the initial selection above never overwrites the
    // kept format.
    connect(m_presets, &QComboBox::activated, this, [this](int i) { m_format->setText(m_presets->itemText(i)); });

    m_alignment = new input::ComboBox;
    for (const AlignmentDef& a : kAlignments) {
        m_alignment->addItem(QString::fromUtf8(a.text), a.value);
        // The first addItem already selects item 0, so a stored value matching no entry shows
        // "Sağa dayalı".
        if (a.value == setting.vAlignment) m_alignment->setCurrentIndex(m_alignment->count() - 1);
    }
    form->addRow(u"Hizalama"_s, m_alignment);

    auto* fontButton = new QPushButton(u"Font Ayarları"_s);
    connect(fontButton, &QPushButton::clicked, this, &ColumnSettingsDialog::chooseFont);
    form->addRow(QString(), fontButton);

    auto* condition = new QGroupBox(u"Şartlı Yazdırma"_s);
    auto* cv = new QVBoxLayout(condition);
    m_color = new input::ComboBox;
    for (const ColorDef& c : kColors) m_color->addItem(swatch(c.color), QString::fromUtf8(c.name), QColor(c.color));
    int colorAt = m_color->findData(setting.vConFontColor);
    if (colorAt < 0) {
        // A colour not in the list stays choosable as it is.
        m_color->addItem(swatch(setting.vConFontColor), setting.vConFontColor.name(), setting.vConFontColor);
        colorAt = m_color->count() - 1;
    }
    m_color->setCurrentIndex(colorAt);
    cv->addWidget(m_color);
    auto* styles = new QHBoxLayout;
    const QString styleTexts[3] = {u"Kalın"_s, u"Yatık"_s, u"Altı çizili"_s};
    for (int b = 0; b < 3; ++b) {
        m_styles[b] = new QCheckBox(styleTexts[b]);
        // Bit b is 1, 2 or 4: bold, italic, underline, as in styleBox().
        m_styles[b]->setChecked(setting.vConFontStyle & (1 << b));
        styles->addWidget(m_styles[b]);
    }
    cv->addLayout(styles);
    auto* opRow = new QHBoxLayout;
    opRow->addWidget(new QLabel(u"Şart"_s));
    m_operator = new input::ComboBox;
    m_operator->addItems(conditionOperators(setting.vFieldType));
    // A kept index past the list's end selects nothing.
    m_operator->setCurrentIndex(setting.vConSelect < m_operator->count() ? setting.vConSelect : -1);
    opRow->addWidget(m_operator, 1);
    cv->addLayout(opRow);
    const QString typed[2] = {setting.vConEdit1, setting.vConEdit2};
    for (int i = 0; i < 2; ++i) {
        if (m_dates) {
            // The program's date box, empty until a date is typed or was kept before.
            m_date[i] = new input::DateInput;
            m_date[i]->setCaption(i == 0 ? u"Şart"_s : u"Şart (ikinci değer)"_s);
            m_date[i]->setDate(QDate::fromString(typed[i], kDateFormat));
            cv->addWidget(m_date[i]);
        } else {
            m_text[i] = new QLineEdit(typed[i]);
            cv->addWidget(m_text[i]);
        }
    }
    auto showSecond = [this] { valueField(1)->setVisible(m_operator->currentText() == u"Arasında"); };
    connect(m_operator, &QComboBox::currentIndexChanged, this, showSecond);
    // Called once so the initial operator sets the second input's visibility, since no signal has
    // fired yet.
    showSecond();
    m_apply = new QCheckBox(u"Şartı uygula"_s);
    m_apply->setChecked(setting.vConState);
    connect(m_apply, &QCheckBox::toggled, this, &ColumnSettingsDialog::enableCondition);
    // setChecked ran before the connect, so the initial state is applied by hand. m_apply itself
    // stays enabled so the condition can be switched back on.
    enableCondition(setting.vConState);
    cv->addWidget(m_apply);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(u"Tamam"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"Vazgeç"_s, QDialogButtonBox::RejectRole);
    // This goes to the override, so the checks run before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &ColumnSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(condition);
    v->addStretch();
    v->addWidget(buttons);
}

bool ColumnSettingsDialog::edit(QWidget* parent, ColumnSetting& setting)
{
    ColumnSettingsDialog d(setting, parent);
    return d.exec() == QDialog::Accepted;
}

QCheckBox* ColumnSettingsDialog::styleBox(int bit) const
{
    // Any bit other than 1, 2 or 4, for example 3, gives nullptr.
    return bit == 1 ? m_styles[0] : bit == 2 ? m_styles[1] : bit == 4 ? m_styles[2] : nullptr;
}

// Only the array chosen by m_dates is filled; the other holds nulls.
QLineEdit* ColumnSettingsDialog::valueEdit(int i) const { return m_dates ? static_cast<QLineEdit*>(m_date[i]) : m_text[i]; }

QWidget* ColumnSettingsDialog::valueField(int i) const { return m_dates ? static_cast<QWidget*>(m_date[i]) : m_text[i]; }

void ColumnSettingsDialog::enableCondition(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(m_operator), static_cast<QWidget*>(m_color), valueField(0), valueField(1)}) w->setEnabled(on);
    for (QCheckBox* b : m_styles) b->setEnabled(on);
}

void ColumnSettingsDialog::chooseFont()
{
    // Written at once: the font stays even when the dialog is left with "Vazgeç".
    report::Font current;
    // With no kept name, report::Font keeps its own default family.
    if (!m_setting.vFontName.isEmpty()) current.family = m_setting.vFontName;
    current.size = m_setting.vFontSize;
    current.bold = m_setting.vFontStyle & 1;
    current.italic = m_setting.vFontStyle & 2;
    current.underline = m_setting.vFontStyle & 4;
    const std::optional<QFont> chosen = gridServices().font(this, report::toQFont(current));
    if (!chosen) return;
    m_setting.vFontName = chosen->family();
    // A font sized in pixels reports a point size of -1, so the kept size stays.
    if (chosen->pointSize() > 0) m_setting.vFontSize = chosen->pointSize();
    // This uses the same bits as the conditional style: 1 bold, 2 italic, 4 underline.
    m_setting.vFontStyle = (chosen->bold() ? 1 : 0) | (chosen->italic() ? 2 : 0) | (chosen->underline() ? 4 : 0);
}

void ColumnSettingsDialog::accept()
{
    // A date typed but not yet taken is taken now; a refused one keeps the dialog open.
    if (m_dates && m_apply->isChecked()) {
        const bool between = m_operator->currentText() == u"Arasında";
        // Only the first date is committed, or both for "Arasında", matching the inputs that are
        // shown.
        for (int i = 0; i < (between ? 2 : 1); ++i)
            if (!m_date[i]->commit()) return;
    }
    // The values are read after the commits, so they hold the dates as taken.
    const QString value1 = valueEdit(0)->text(), value2 = valueEdit(1)->text();
    const int op = m_operator->currentIndex();
    // Checked before anything is written, so a refused value changes nothing and the user can
    // correct it here.
    if (m_size->text().isEmpty()) {
        gridServices().error(this, u"Kolon boyutu boş bırakılamaz."_s);
        m_size->setFocus();
        return;
    }
    db::FilterExpr::Ptr condition;
    if (m_apply->isChecked()) {
        QString error;
        // A null result comes with its message, and the dialog stays open with nothing written.
        condition = makeCondition(m_setting.vFieldType, m_setting.vFieldName, op, value1, value2, &error);
        if (!condition) {
            gridServices().error(this, error);
            return;
        }
    }

    m_setting.vDisplaydName = m_caption->text();
    m_setting.vAlignment = m_alignment->currentData().toInt();
    m_setting.vDisplayFormat = m_format->text();
    m_setting.vSize = m_size->text().toInt();
    // With the condition off, this is null, which clears any earlier condition.
    m_setting.vCondition = condition;
    // When the condition is off, the old values, operator, colour and style stay kept for the next
    // time it is switched on.
    if (m_apply->isChecked()) {
        m_setting.vConEdit1 = value1;
        m_setting.vConEdit2 = value2;
        m_setting.vConSelect = op;
        m_setting.vConFontColor = m_color->currentData().value<QColor>();
        m_setting.vConFontStyle =
            (m_styles[0]->isChecked() ? 1 : 0) | (m_styles[1]->isChecked() ? 2 : 0) | (m_styles[2]->isChecked() ? 4 : 0);
    }
    m_setting.vConState = m_apply->isChecked();
    QDialog::accept();
}

} // namespace tirsa::listview
