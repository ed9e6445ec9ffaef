/*
 * Builds a font picker whose labels are all in Turkish. The constructor fills a family box, a
 * point-size box and four style check boxes from `initial`, and connects each of them to
 * showSample(). showSample() sets the sample label's font to chosenFont(), which builds a new
 * QFont from the controls' current states, so the preview and the returned font cannot differ.
 * Callers read chosenFont() after exec() has accepted.
 */
#include "FontDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::app {

FontDialog::FontDialog(const QFont& initial, QWidget* parent, const QString& caption)
    : QDialog(parent)
{
    setWindowTitle(caption.isEmpty() ? u"Yazı Tipi Seçimi"_s : caption);
    auto* form = new QFormLayout;
    m_family = new QFontComboBox;
    m_family->setCurrentFont(initial);
    form->addRow(u"&Yazı tipi"_s, m_family);
    m_size = new QSpinBox;
    // The spin box keeps every size between 4 and 96 points.
    m_size->setRange(4, 96);
    m_size->setSuffix(u" punto"_s);
    // A font set in pixels reports pointSize() as -1, so it starts at 9 points; for example a 12
    // px font opens at "9 punto".
    m_size->setValue(initial.pointSize() > 0 ? initial.pointSize() : 9);
    form->addRow(u"&Boyut"_s, m_size);

    auto* styles = new QGroupBox(u"Yazı stili"_s);
    auto* sv = new QVBoxLayout(styles);
    m_bold = new QCheckBox(u"&Kalın"_s);
    m_bold->setChecked(initial.bold());
    m_italic = new QCheckBox(u"&İtalik"_s);
    m_italic->setChecked(initial.italic());
    m_underline = new QCheckBox(u"&Altı çizili"_s);
    m_underline->setChecked(initial.underline());
    m_strikeOut = new QCheckBox(u"Ü&stü çizili"_s);
    m_strikeOut->setChecked(initial.strikeOut());
    for (QCheckBox* b : {m_bold, m_italic, m_underline, m_strikeOut}) sv->addWidget(b);

    m_sample = new QLabel(u"Örnek: AaBbÇçĞğİıÖöŞşÜü 123"_s);
    m_sample->setMinimumHeight(48);
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_sample->setAlignment(Qt::AlignCenter);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(u"Tamam"_s, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(u"Vazgeç"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(styles);
    v->addWidget(m_sample);
    v->addWidget(buttons);

    connect(m_family, &QFontComboBox::currentFontChanged, this, &FontDialog::showSample);
    connect(m_size, &QSpinBox::valueChanged, this, &FontDialog::showSample);
    for (QCheckBox* b : {m_bold, m_italic, m_underline, m_strikeOut}) connect(b, &QCheckBox::toggled, this, &FontDialog::showSample);
    // Called once by hand so the sample shows the initial font before any control has sent a
    // change signal.
    showSample();
    m_family->setFocus();
}

QFont FontDialog::chosenFont() const
{
    // Takes the family from the combo box's font, then overwrites the size and the four styles
    // from the other controls.
    QFont f = m_family->currentFont();
    f.setPointSize(m_size->value());
    f.setBold(m_bold->isChecked());
    f.setItalic(m_italic->isChecked());
    f.setUnderline(m_underline->isChecked());
    f.setStrikeOut(m_strikeOut->isChecked());
    return f;
}

void FontDialog::showSample() { m_sample->setFont(chosenFont()); }

} // namespace tirsa::app
