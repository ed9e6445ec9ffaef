#pragma once

#include "input/ComboBox.h"

#include <QColor>
#include <QComboBox>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QLabel;
class QWidget;

namespace tirsa::db {
class Dataset;
}

namespace tirsa::app {

// The kinds of input a record window puts on a field.
enum class InputKind {
    Text,      // one-line text box, as wide as `width`
    Memo,      // multi-line text box
    Date,      // typed date (dd.MM.yyyy) with a calendar drop-down; empty allowed
    Time,      // typed time of day (HH:mm), stored as the day fraction; empty allowed
    Integer,   // text box for a whole number; letters are refused with a message
    Money,     // text box for an amount, shown "#,###0.00" the Turkish way
    FixedList, // closed list of texts; the chosen text is stored (a numeric column takes its number)
    Lookup,    // drop-down of a lookup dataset: shows one column, stores the row's ID
    Radio,     // one radio button per item, stores the item's code
    Check,     // check box, stores 1 ticked and 0 unticked (or `codes`: unticked, ticked)
};

// Paints an input the way the field tables do: pale yellow while enabled, silver when disabled;
// for dialogs whose inputs are not bound to a row.
void paintAsInput(QWidget* input, InputKind kind, bool redText = false);

// The drop-down of the field tables. Some styles (Fusion among them) draw a drop-down's field as a
// washed-out button, white among the pale yellow inputs; this one fills its field with the input
// colour (pale yellow, silver when disabled) like every other input.
class ListBox : public input::ComboBox {
    Q_OBJECT
public:
    using input::ComboBox::ComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Gives a label room above its text for the marks over Turkish capitals (Ü, Ö, İ, Ğ), which some
// fonts draw above their ascent: a label only as high as its font would cut them off. Call after
// the label's font is set.
void roomForAccents(QLabel* label);

// One captioned input of a record window.
struct FieldDef {
    QString caption;
    QString field; // empty: the caption alone, without an input
    InputKind kind = InputKind::Text;
    int width = 0;            // input width in pixels; 0 lets the layout decide
    QStringList items = {};   // FixedList texts ("" is the empty entry), Radio captions
    QVariantList codes = {};  // Radio: the code stored for each caption
    QString lookup = {};      // Lookup: dataset name, resolved by the form's resolver
    QString lookupField = {}; // Lookup: the column shown
    int dropDownRows = 10;    // Lookup, FixedList: visible rows of the open list
    int radioColumns = 0;     // Radio: buttons per row (0: all in one row)
    bool redText = false;     // the input's text in red
    int span = 1;             // grid columns taken by the input (Memo, wide texts)
    int height = 0;           // Memo: height in pixels
    bool newRow = false;      // starts a new row of the section's grid
    bool upperCase = false;   // Text: typed letters become capitals (the Turkish way)
    bool pastOnly = false;    // Date: cannot lie ahead, a two-digit year is read up to today
};

// A group of inputs under one title (none when the title is null), laid out in `columns`
// caption/input pairs per row.
struct FieldSection {
    QString title;
    int columns = 1;
    QList<FieldDef> fields;
    bool byColumn = false; // fill each column top to bottom before the next (spans and newRow unused)
};

// Builds the inputs of a record window from tables of fields and binds each to a field of the
// row being edited: every input starts from the stored value and writes what the user enters
// straight into the row (which the window posts or cancels as a whole). Editable inputs have a
// pale yellow background, disabled ones turn silver.
class FieldForm : public QObject {
    Q_OBJECT
public:
    using LookupResolver = std::function<db::Dataset*(const QString& name)>;

    static QColor editableColour(); // the tooltip colour
    static QColor disabledColour() { return QColor(192, 192, 192); }

    FieldForm(db::Dataset& row, LookupResolver resolver, QObject* parent = nullptr);
    ~FieldForm() override;

    db::Dataset& row() const { return m_row; }

    // A page of sections (each a titled group box), in order, inside a scroll-free widget.
    QWidget* buildPage(const QList<FieldSection>& sections, QWidget* parent);
    // One section as a group box.
    QWidget* buildSection(const FieldSection& section, QWidget* parent);

    QWidget* input(const QString& field) const;
    QLabel* label(const QString& field) const;
    const FieldDef* def(const QString& field) const;
    QStringList fields() const { return m_order; }

    // Every input from the current row (lookup lists are read again from their datasets).
    void load();
    // One input from the row (after code changed the value).
    void refresh(const QString& field);
    // Writes what is still being typed in number and date inputs. A value the field refuses is
    // reported, the input shows the stored value again, and the call returns false.
    bool commit();

    // Sets a field of the row and shows it.
    void setValue(const QString& field, const QVariant& value);
    // Enables or disables an input; its background follows (pale yellow / silver).
    void setInputEnabled(const QString& field, bool enabled);
    bool isInputEnabled(const QString& field) const;
    // The background the input shows now.
    QColor background(const QString& field) const;
    // The text the input shows (the chosen entry for lists, "1"/"0" for check boxes, the chosen
    // caption for radio groups).
    QString shownText(const QString& field) const;

    // The field's caption as the window shows it (without a trailing colon); empty when the form
    // has no input for it.
    QString caption(const QString& field) const;
    // A value of the field as its input shows it (a lookup's shown column, a date, an amount, a
    // list or radio caption).
    QString textOf(const QString& field, const QVariant& value) const;
    // A form alive now over `row` with an input for `field`, or null: for messages about a row
    // that name its fields as the clerk sees them.
    static const FieldForm* showing(const db::Dataset& row, const QString& field);
    // `message` with each "Table.Column" it names (as the engine names a refused value) replaced
    // by the caption of a form in `window` showing that column.
    static QString captioned(const QWidget* window, const QString& message);

    // Simulates what a user does in an input: types (text, number, date, time), picks a
    // list entry or radio caption by its text, ticks ("1") or unticks ("0"). Returns whether the
    // value was taken.
    bool enter(const QString& field, const QString& text);

Q_SIGNALS:
    // The user changed a field (after it was written into the row).
    void edited(const QString& field);

private:
    struct Binding;
    QWidget* makeInput(const FieldDef& def, QWidget* parent);
    void show(Binding& b);
    bool write(Binding& b, const QVariant& value);
    bool commitOne(Binding& b);
    void fillLookup(Binding& b);

    db::Dataset& m_row;
    LookupResolver m_resolver;
    QHash<QString, Binding*> m_bindings; // upper-cased field -> binding
    QStringList m_order;
    bool m_loading = false;
};

} // namespace tirsa::app
