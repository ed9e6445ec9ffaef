#pragma once

#include "ListPrintLayout.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QStackedWidget;

namespace tirsa::input {
class DateInput;
}

namespace tirsa::listview {

// "Kolon ayarları": how one column of the list printout is captioned, sized, formatted, aligned
// and lettered, and when its values are highlighted. "Tamam" writes back into the setting;
// "Vazgeç" writes nothing, except a font already chosen with "Font Ayarları".
class ColumnSettingsDialog : public QDialog {
    Q_OBJECT
public:
    ColumnSettingsDialog(ColumnSetting& setting, QWidget* parent = nullptr);

    // Opens the dialog modally for the setting; true when "Tamam" closed it.
    static bool edit(QWidget* parent, ColumnSetting& setting);

    QLineEdit* captionEdit() const { return m_caption; }
    QLineEdit* sizeEdit() const { return m_size; }
    QComboBox* presetBox() const { return m_presets; }
    QLineEdit* formatEdit() const { return m_format; }
    QComboBox* alignmentBox() const { return m_alignment; }
    QComboBox* colorBox() const { return m_color; }
    QCheckBox* styleBox(int bit) const; // 1 bold, 2 italic, 4 underline
    QComboBox* operatorBox() const { return m_operator; }
    // The value inputs: a line edit, or for dates the program's date box.
    QLineEdit* valueEdit(int i) const;
    QWidget* valueField(int i) const;
    QCheckBox* applyBox() const { return m_apply; }

    void accept() override; // "Tamam"

private:
    void chooseFont();
    void enableCondition(bool on);

    ColumnSetting& m_setting;
    bool m_dates;
    QLineEdit* m_caption = nullptr;
    QLineEdit* m_size = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_presets = nullptr;
    QLineEdit* m_format = nullptr;
    QComboBox* m_alignment = nullptr;
    QComboBox* m_color = nullptr;
    QCheckBox* m_styles[3] = {};
    QComboBox* m_operator = nullptr;
    QLineEdit* m_text[2] = {};
    input::DateInput* m_date[2] = {};
    QCheckBox* m_apply = nullptr;
};

} // namespace tirsa::listview
