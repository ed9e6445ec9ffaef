#pragma once

#include <QDialog>
#include <QFont>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QSpinBox;

namespace tirsa::app {

// The font dialog of the program, in Turkish throughout: Qt's own shows the font's style names
// as the font files spell them ("Regular", "Bold") and some of its captions untranslated. A
// family, a size in points, and bold, italic, underlined and struck out, with a sample.
class FontDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontDialog(const QFont& initial, QWidget* parent = nullptr, const QString& caption = {});

    QFont chosenFont() const;

    QFontComboBox* familyBox() const { return m_family; }
    QSpinBox* sizeBox() const { return m_size; }
    QCheckBox* boldBox() const { return m_bold; }
    QCheckBox* italicBox() const { return m_italic; }
    QCheckBox* underlineBox() const { return m_underline; }
    QCheckBox* strikeOutBox() const { return m_strikeOut; }

private:
    void showSample();

    QFontComboBox* m_family = nullptr;
    QSpinBox* m_size = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_underline = nullptr;
    QCheckBox* m_strikeOut = nullptr;
    QLabel* m_sample = nullptr;
};

} // namespace tirsa::app
