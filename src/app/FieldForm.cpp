/*
 * Builds captioned input widgets from FieldDef and FieldSection tables and binds each to a column
 * of one db::Dataset row. Each binding is stored in m_bindings under its upper-cased field name,
 * and build order is kept in m_order. Edits reach the row through write(), which settles the
 * opening rules, sets the value, reports a refused value and re-shows the stored one, then emits
 * edited. load(), refresh() and show() copy row values into the inputs while m_loading is set, so
 * change signals do not write them back. A static list of live forms lets showing() and
 * captioned() name a row's columns by the captions a window shows.
 */
#include "FieldForm.h"

#include "ListWindow.h"
#include "Messages.h"
#include "input/DateInput.h"

#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/DisplayFormat.h"
#include "db/JetDate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tirsa::app {

using input::DateInput;
using input::TimeInput;
using input::TypedInput;

namespace {

// Pattern given to DisplayFormat::number for Money fields, both in show() and in textOf(), so an
// amount reads the same in the input and in messages.
const QString kMoneyFormat = u"#,###0.00"_s;

// Turns what is typed into capitals as it is typed, i into İ and ı into I.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // Never refuses anything; it only rewrites the text, and QLineEdit puts the rewritten string
    // back into the box, so the capitals appear while typing. The cursor position argument is left
    // untouched.
    State validate(QString& input, int&) const override
    {
        // The Turkish locale is what makes i become İ; a locale-free upper-casing would turn it
        // into I.
        input = QLocale(QLocale::Turkish).toUpper(input);
        return Acceptable;
    }
};

// The palette role that holds an input's background for each kind, matching the roles paintStates
// colours; background() reads the current colour through it.
QPalette::ColorRole backgroundRole(InputKind kind)
{
    switch (kind) {
    case InputKind::Check:
    case InputKind::Radio: return QPalette::Window;
    case InputKind::FixedList:
    case InputKind::Lookup: return QPalette::Button;
    default: return QPalette::Base;
    }
}

// Sets the yellow and silver in all three colour groups so focus changes keep the colour. The
// Window role is only recoloured for ticks and choices, whose background is the window; they also
// need autoFillBackground, or that colour would never be painted. Red text is set only for Active
// and Inactive, so a disabled input keeps the palette's disabled text colour.
void paintStates(QWidget* w, InputKind kind, bool redText)
{
    QPalette pal = w->palette();
    const QColor yellow = FieldForm::editableColour();
    const QColor silver = FieldForm::disabledColour();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window}) {
        if (role == QPalette::Window && kind != InputKind::Check && kind != InputKind::Radio) continue;
        pal.setColor(QPalette::Active, role, yellow);
        pal.setColor(QPalette::Inactive, role, yellow);
        pal.setColor(QPalette::Disabled, role, silver);
    }
    // A switched-off tick or choice keeps its caption readable on the silver ground ("1", "2", "3").
    if (kind == InputKind::Check || kind == InputKind::Radio)
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(QPalette::Disabled, role, QColor(0x50, 0x50, 0x50));
    if (redText) {
        pal.setColor(QPalette::Active, QPalette::Text, Qt::red);
        pal.setColor(QPalette::Inactive, QPalette::Text, Qt::red);
    }
    w->setPalette(pal);
    if (kind == InputKind::Check || kind == InputKind::Radio) w->setAutoFillBackground(true);
}

// Numeric values compare as doubles, so a stored 2, the text "2" and 2.0 all match; anything that
// does not convert compares as text, case-sensitively. A null on either side never matches, so an
// empty field selects no list entry, radio button or tick code.
bool sameCode(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return false;
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    if (okA && okB) return x == y;
    return a.toString() == b.toString();
}

// A tick stores 1 and 0, or the two codes its field gives (unticked, ticked).
QVariant tickCode(const FieldDef& def, bool on) { return def.codes.size() == 2 ? def.codes[on ? 1 : 0] : QVariant(on ? 1 : 0); }

} // namespace

// Gives an input that has no binding the same colours paintStates gives bound inputs.
void paintAsInput(QWidget* input, InputKind kind, bool redText) { paintStates(input, kind, redText); }

// A non-editable drop-down first draws the whole control as the style wants. It then fills the
// edit field with the Button brush of the current enabled group, which paintStates set to yellow
// or silver, and finally draws the label over it, so the text sits on the input colour.
void ListBox::paintEvent(QPaintEvent* event)
{
    if (isEditable()) {
        QComboBox::paintEvent(event); // its text box paints the field
        return;
    }
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    p.fillRect(field, palette().brush(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Button));
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

// tightBoundingRect's top is negative above the baseline, so its negation is how high the marks
// reach; subtracting the ascent leaves the overflow. Example: marks reaching 14 px with an ascent
// of 12 give over = 2, and the top margin becomes 2. Only the top margin changes, and only when
// there is overflow.
void roomForAccents(QLabel* label)
{
    const QFontMetrics fm(label->font());
    const int over = -fm.tightBoundingRect(u"ÜÖĞŞİÇÂ"_s).top() - fm.ascent();
    if (over > 0) {
        const QMargins m = label->contentsMargins();
        label->setContentsMargins(m.left(), over, m.right(), m.bottom());
    }
}

// Ties one input to one field. makeInput sets the typed pointer that matches def.kind and leaves
// the others null; input is the widget placed in the grid, which for Radio is the frame around the
// buttons. Bindings are owned by m_bindings and deleted with the form, while the widgets belong to
// their parent widgets.
struct FieldForm::Binding {
    FieldDef def;
    QWidget* input = nullptr;
    QLabel* label = nullptr;
    QLineEdit* line = nullptr;
    QPlainTextEdit* memo = nullptr;
    DateInput* date = nullptr;
    TimeInput* time = nullptr;
    QComboBox* combo = nullptr;
    QButtonGroup* radios = nullptr;
    QCheckBox* check = nullptr;
    bool dirty = false; // a number typed but not written yet
};

namespace {

// Every form alive, for naming a row's fields as a window shows them (the program's one thread).
QList<const FieldForm*>& liveForms()
{
    // The constructor appends each form and the destructor removes it, so the list holds only
    // forms not yet destroyed, in construction order.
    static QList<const FieldForm*> forms;
    return forms;
}

} // namespace

// Taken from the application's tooltip palette, so it follows the platform's colours.
QColor FieldForm::editableColour() { return QToolTip::palette().color(QPalette::ToolTipBase); }

FieldForm::FieldForm(db::Dataset& row, LookupResolver resolver, QObject* parent)
    : QObject(parent)
    , m_row(row)
    , m_resolver(std::move(resolver))
{
    liveForms().append(this);
}

FieldForm::~FieldForm()
{
    liveForms().removeOne(this);
    // Only the bindings are deleted here; the inputs they point to are owned by their parent
    // widgets.
    qDeleteAll(m_bindings);
}

// Looks the field up case-insensitively, then drops spaces and any number of trailing colons: "
// Name : " becomes "Name".
QString FieldForm::caption(const QString& field) const
{
    const Binding* b = m_bindings.value(field.toUpper());
    if (!b) return {};
    QString c = b->def.caption.trimmed();
    while (c.endsWith(u':')) c.chop(1);
    return c.trimmed();
}

// A null or invalid value gives an empty text before the field is even looked up, and an unknown
// field gives the raw string. Lookup entries come from fillLookup, so before load() the list is
// empty and the raw value is returned. A Lookup or Radio value with no matching entry also falls
// through to the raw string.
QString FieldForm::textOf(const QString& field, const QVariant& value) const
{
    const Binding* b = m_bindings.value(field.toUpper());
    if (!value.isValid() || value.isNull()) return {};
    if (!b) return value.toString();
    switch (b->def.kind) {
    case InputKind::Date: return db::JetDate::toDate(value.toDouble()).toString(u"dd.MM.yyyy"_s);
    case InputKind::Time: return db::JetDate::toTime(value.toDouble()).toString(u"HH:mm"_s);
    case InputKind::Money: return db::DisplayFormat::number(value.toDouble(), kMoneyFormat);
    case InputKind::Lookup:
        for (int i = 0; i < b->combo->count(); ++i)
            if (sameCode(b->combo->itemData(i), value)) return b->combo->itemText(i);
        break;
    case InputKind::Radio:
        for (int i = 0; i < b->def.codes.size() && i < b->def.items.size(); ++i)
            if (sameCode(b->def.codes[i], value)) return b->def.items[i];
        break;
    case InputKind::Check: {
        const bool on = b->def.codes.size() == 2 ? sameCode(b->def.codes[1], value) : value.toDouble() != 0;
        return on ? u"İşaretli"_s : u"İşaretsiz"_s;
    }
    default: break;
    }
    return value.toString();
}

// Matches the very same Dataset object by address, not an equal one; the first such form in
// construction order that has an input for the field wins.
const FieldForm* FieldForm::showing(const db::Dataset& row, const QString& field)
{
    for (const FieldForm* f : std::as_const(liveForms()))
        if (&f->m_row == &row && f->m_bindings.contains(field.toUpper())) return f;
    return nullptr;
}

// Example: in "Stok.Adi alanı boş olamaz" the table is Stok and the column Adi. The lookbehind
// rejects a match that starts right after a letter, digit, underscore or dot, so a three-part
// dotted name is not matched. With a null window nothing is replaced.
QString FieldForm::captioned(const QWidget* window, const QString& message)
{
    // The engine names a column as Table.Column before "alanı" / "alanına".
    static const QRegularExpression named(u"(?<![\\p{L}\\p{N}_.])([\\p{L}\\p{N}_]+)\\.([\\p{L}\\p{N}_]+)(?= alan)"_s);
    QString out = message;
    QRegularExpressionMatchIterator it = named.globalMatch(message);
    QList<QRegularExpressionMatch> matches;
    while (it.hasNext()) matches.prepend(it.next()); // replaced from the end, so positions hold
    for (const QRegularExpressionMatch& m : std::as_const(matches)) {
        const QString table = m.captured(1), column = m.captured(2);
        for (const FieldForm* f : std::as_const(liveForms())) {
            // A form counts when its parent is the window or lies inside it, when it has an input
            // for the column and when its row is open.
            if (!window || (f->parent() != window && !window->isAncestorOf(qobject_cast<QWidget*>(f->parent()))) ||
                !f->m_bindings.contains(column.toUpper()) || !f->m_row.isOpen())
                continue;
            // The table matches if a column of that name belongs to it, where a column with no
            // table name counts as the row's update table, or if the update table itself has that
            // name.
            const bool sameTable =
                std::any_of(f->m_row.columns().cbegin(), f->m_row.columns().cend(),
                            [&](const db::Column& c) {
                                return c.name.compare(column, Qt::CaseInsensitive) == 0 &&
                                       (c.table.isEmpty() ? f->m_row.updateTable() : c.table).compare(table, Qt::CaseInsensitive) == 0;
                            }) ||
                f->m_row.updateTable().compare(table, Qt::CaseInsensitive) == 0;
            if (!sameTable) continue;
            // The whole "Table.Column" text is replaced by the quoted caption, and the first
            // matching form ends the search for this match.
            out.replace(m.capturedStart(), m.capturedLength(), u'"' + f->caption(column) + u'"');
            break;
        }
    }
    return out;
}

QWidget* FieldForm::buildPage(const QList<FieldSection>& sections, QWidget* parent)
{
    // Sections are stacked top to bottom, and the closing stretch pushes them to the top of a
    // taller page.
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    for (const FieldSection& s : sections) layout->addWidget(buildSection(s, page));
    layout->addStretch(1);
    return page;
}

QWidget* FieldForm::buildSection(const FieldSection& section, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(0, 0, 0, 4);
    outer->setSpacing(4);
    if (!section.title.isNull()) outer->addWidget(makeTitleStrip(section.title, QIcon(), box));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    outer->addLayout(grid);

    // Each slot takes two grid columns: the caption at slot*2 and the input at slot*2+1. An input
    // spanning n slots covers 2n−1 grid columns. For byColumn, 7 fields in 3 columns give (7+2)/3
    // = 3 per column, so field index 4 lands at row 1, slot 1.
    const int columns = qMax(1, section.columns);
    const int perColumn = int((section.fields.size() + columns - 1) / columns);
    int row = 0, slot = 0, index = 0;
    for (const FieldDef& def : section.fields) {
        // The span is clamped to 1..columns, so an oversized span takes one full row.
        int span = qBound(1, def.span, columns);
        if (section.byColumn) {
            span = 1;
            row = index % qMax(1, perColumn);
            slot = index / qMax(1, perColumn);
        } else if (slot + span > columns || (def.newRow && slot > 0)) {
            ++row;
            slot = 0;
        }
        ++index;
        if (def.field.isEmpty()) {
            // A caption without an input (a row's label, a column heading) takes its whole slot.
            grid->addWidget(new QLabel(def.caption, box), row, slot * 2, 1, span * 2, Qt::AlignVCenter | Qt::AlignLeft);
        } else {
            QWidget* in = makeInput(def, box);
            // This is the binding makeInput has just stored under this field.
            Binding* b = m_bindings.value(def.field.toUpper());
            // A check box carries its caption as its own text, so it gets no separate label.
            if (def.kind != InputKind::Check) {
                b->label = new QLabel(def.caption, box);
                b->label->setBuddy(in);
                grid->addWidget(b->label, row, slot * 2,
                                def.kind == InputKind::Memo ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignVCenter | Qt::AlignLeft);
            }
            // Inputs of a fixed width, and check boxes, keep to the left of their cell.
            const bool left = def.width > 0 || def.kind == InputKind::Check || def.kind == InputKind::Radio;
            if (left)
                grid->addWidget(in, row, slot * 2 + 1, 1, span * 2 - 1, Qt::AlignLeft | Qt::AlignVCenter);
            else
                grid->addWidget(in, row, slot * 2 + 1, 1, span * 2 - 1);
        }
        // In byColumn mode, row and slot come from the index above, so no advancing is done here.
        if (!section.byColumn) {
            slot += span;
            if (slot >= columns) {
                ++row;
                slot = 0;
            }
        }
    }
    // Only input columns stretch; caption columns keep their natural width.
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(c * 2 + 1, 1);
    return box;
}

QWidget* FieldForm::makeInput(const FieldDef& def, QWidget* parent)
{
    // The binding is registered before the widgets are made, and the lambdas below capture its
    // pointer, which lives as long as the form.
    auto* b = new Binding;
    b->def = def;
    m_bindings.insert(def.field.toUpper(), b);
    m_order << def.field;

    switch (def.kind) {
    case InputKind::Text:
    case InputKind::Integer:
    case InputKind::Money: {
        b->line = new QLineEdit(parent);
        b->input = b->line;
        if (def.kind == InputKind::Text) {
            if (def.upperCase) b->line->setValidator(new UpperCase(b->line));
            // textEdited fires only for user edits, not for setText in show(), so the row gets
            // each keystroke and never an echo of a shown value.
            connect(b->line, &QLineEdit::textEdited, this, [this, b] { write(*b, b->line->text()); });
        } else {
            b->line->setAlignment(def.kind == InputKind::Money ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
            // A number is only written when editing finishes (Enter or leaving the box) or when
            // commit() runs, so half-typed text never reaches the row.
            connect(b->line, &QLineEdit::textEdited, this, [b] { b->dirty = true; });
            connect(b->line, &QLineEdit::editingFinished, this, [this, b] { commitOne(*b); });
        }
        break;
    }
    case InputKind::Memo:
        b->memo = new QPlainTextEdit(parent);
        b->memo->setTabChangesFocus(true);
        b->input = b->memo;
        if (def.height > 0) b->memo->setFixedHeight(def.height);
        // textChanged also fires for setPlainText in show(); the m_loading check stops a shown
        // value from being written back and reported as an edit.
        connect(b->memo, &QPlainTextEdit::textChanged, this, [this, b] {
            if (!m_loading) write(*b, b->memo->toPlainText());
        });
        break;
    case InputKind::Date:
        b->date = new DateInput(parent);
        b->date->setPastOnly(def.pastOnly);
        b->date->setCaption(def.caption);
        b->input = b->date;
        connect(b->date, &DateInput::dateEntered, this, [this, b](const QDate& d) {
            // An invalid date stores null. After a successful write, the input shows the row's
            // stored value again.
            if (write(*b, d.isValid() ? QVariant(db::JetDate::fromDate(d)) : QVariant())) show(*b);
        });
        break;
    case InputKind::Time:
        b->time = new TimeInput(parent);
        b->time->setCaption(def.caption);
        b->input = b->time;
        connect(b->time, &TimeInput::timeEntered, this, [this, b](const QTime& t) {
            if (write(*b, t.isValid() ? QVariant(db::JetDate::fromTime(t)) : QVariant())) show(*b);
        });
        break;
    case InputKind::FixedList:
    case InputKind::Lookup:
        b->combo = new ListBox(parent);
        // Zero or a negative count falls back to ten visible rows.
        b->combo->setMaxVisibleItems(def.dropDownRows > 0 ? def.dropDownRows : 10);
        b->input = b->combo;
        if (def.kind == InputKind::FixedList) b->combo->addItems(def.items);
        // activated fires only for a choice made in the list (enter() emits it too). A Lookup
        // stores the item's ID from its data; a FixedList stores the item text.
        connect(b->combo, &QComboBox::activated, this, [this, b](int index) {
            if (b->def.kind == InputKind::Lookup)
                write(*b, index >= 0 ? b->combo->itemData(index) : QVariant());
            else
                write(*b, index >= 0 ? QVariant(b->combo->itemText(index)) : QVariant());
        });
        break;
    case InputKind::Radio: {
        auto* frame = new QWidget(parent);
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(4, 1, 4, 1);
        b->radios = new QButtonGroup(frame);
        // Zero columns puts every button in one row, and qMax guards the division when there are
        // no items. Example: 5 items in 2 columns land at (0,0) (0,1) (1,0) (1,1) (2,0).
        const int perRow = def.radioColumns > 0 ? def.radioColumns : int(def.items.size());
        for (int i = 0; i < def.items.size(); ++i) {
            auto* r = new QRadioButton(def.items[i], frame);
            b->radios->addButton(r, i);
            grid->addWidget(r, i / qMax(1, perRow), i % qMax(1, perRow));
        }
        b->input = frame;
        // A button's id is its item index; if codes is shorter than items, value() yields an
        // invalid QVariant and that is what gets written.
        connect(b->radios, &QButtonGroup::idClicked, this, [this, b](int id) { write(*b, b->def.codes.value(id)); });
        break;
    }
    case InputKind::Check:
        b->check = new QCheckBox(def.caption, parent);
        b->input = b->check;
        connect(b->check, &QCheckBox::clicked, this, [this, b](bool on) { write(*b, tickCode(b->def, on)); });
        break;
    }
    b->input->setObjectName(u"in"_s + def.field);
    if (def.width > 0) b->input->setFixedWidth(def.width);
    paintStates(b->input, def.kind, def.redText);
    return b->input;
}

QWidget* FieldForm::input(const QString& field) const
{
    const Binding* b = m_bindings.value(field.toUpper());
    return b ? b->input : nullptr;
}

QLabel* FieldForm::label(const QString& field) const
{
    const Binding* b = m_bindings.value(field.toUpper());
    return b ? b->label : nullptr;
}

const FieldDef* FieldForm::def(const QString& field) const
{
    const Binding* b = m_bindings.value(field.toUpper());
    return b ? &b->def : nullptr;
}

// Entries show lookupField and carry the source row's ID as item data. With no resolver, an
// unknown name or a closed dataset, the list stays empty and show() selects nothing.
void FieldForm::fillLookup(Binding& b)
{
    b.combo->clear();
    db::Dataset* source = m_resolver ? m_resolver(b.def.lookup) : nullptr;
    if (!source || !source->isOpen()) return;
    for (int i = 0; i < source->recordCount(); ++i)
        b.combo->addItem(source->displayTextAt(i, b.def.lookupField), source->valueAt(i, u"ID"_s));
}

// The whole pass runs with m_loading set. Lookup lists are filled before show(), so the stored ID
// can find its entry.
void FieldForm::load()
{
    m_loading = true;
    for (const QString& f : std::as_const(m_order)) {
        Binding& b = *m_bindings.value(f.toUpper());
        if (b.def.kind == InputKind::Lookup) fillLookup(b);
        // A text box takes no more characters than its column holds.
        if (b.def.kind == InputKind::Text && m_row.isOpen()) {
            for (const db::Column& c : m_row.columns())
                if (c.name.compare(b.def.field, Qt::CaseInsensitive) == 0 && c.width > 0) b.line->setMaxLength(c.width);
        }
        show(b);
        // A field the user may not see stays empty and cannot be typed into.
        if (QWidget* w = input(b.def.field); w && m_row.isOpen() && m_row.isHidden(b.def.field)) {
            w->setEnabled(false);
            w->setToolTip(u"Bu alanı görme yetkiniz yok."_s);
        }
    }
    m_loading = false;
}

void FieldForm::refresh(const QString& field)
{
    Binding* b = m_bindings.value(field.toUpper());
    if (!b) return;
    // The caller's m_loading state is restored, so refresh can be called during load().
    const bool was = m_loading;
    m_loading = true;
    show(*b);
    m_loading = was;
}

// Saves and restores m_loading so it nests inside load() and refresh(). Clearing dirty drops any
// number still being typed. A closed row or a missing field shows as empty.
void FieldForm::show(Binding& b)
{
    const bool was = m_loading;
    m_loading = true;
    QVariant v;
    if (m_row.isOpen() && m_row.hasField(b.def.field)) v = m_row.value(b.def.field);
    const bool empty = v.isNull() || !v.isValid();
    b.dirty = false;
    switch (b.def.kind) {
    case InputKind::Text:
    case InputKind::Integer:
        b.line->setText(empty ? QString() : v.toString());
        // Moves the cursor to the start, so a long text shows its beginning.
        b.line->setCursorPosition(0);
        break;
    case InputKind::Money: b.line->setText(empty ? QString() : db::DisplayFormat::number(v.toDouble(), kMoneyFormat)); break;
    case InputKind::Memo: b.memo->setPlainText(empty ? QString() : v.toString()); break;
    case InputKind::Date: b.date->setDate(empty ? QDate() : db::JetDate::toDate(v.toDouble())); break;
    case InputKind::Time: b.time->setTime(empty ? QTime() : db::JetDate::toTime(v.toDouble())); break;
    case InputKind::FixedList: {
        int index = -1;
        if (!empty) {
            // An entry matches by exact text or by numeric value, so a stored 3 selects the item
            // "3". An empty value picks the "" entry when the list has one, otherwise no entry.
            for (int i = 0; i < b.combo->count() && index < 0; ++i)
                if (b.combo->itemText(i) == v.toString() || sameCode(b.combo->itemText(i), v)) index = i;
        } else {
            index = b.combo->findText(QString());
        }
        b.combo->setCurrentIndex(index);
        break;
    }
    case InputKind::Lookup: {
        int index = -1;
        for (int i = 0; i < b.combo->count() && index < 0 && !empty; ++i)
            if (sameCode(b.combo->itemData(i), v)) index = i;
        b.combo->setCurrentIndex(index);
        break;
    }
    case InputKind::Radio: {
        QAbstractButton* on = nullptr;
        for (int i = 0; i < b.def.codes.size() && !empty; ++i)
            if (sameCode(b.def.codes[i], v)) on = b.radios->button(i);
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // lifted while the buttons are set; this lets no button be checked when no code matches.
        b.radios->setExclusive(false);
        for (QAbstractButton* r : b.radios->buttons()) r->setChecked(r == on);
        b.radios->setExclusive(true);
        break;
    }
    case InputKind::Check:
        b.check->setChecked(!empty && (b.def.codes.size() == 2 ? sameCode(b.def.codes[1], v) : v.toDouble() != 0));
        break;
    }
    m_loading = was;
}

bool FieldForm::write(Binding& b, const QVariant& value)
{
    try {
        // From the clerk's first input on, a change is the clerk's, not the opening rules'.
        m_row.settleOpening();
        m_row.setValue(b.def.field, value);
    } catch (const db::DbError& e) {
        // The input refuses what the field cannot hold and shows the stored value again.
        const bool number = b.def.kind == InputKind::Integer || b.def.kind == InputKind::Money;
        Messages::error(b.input->window(),
                        number ? u"\"%1\" için girilen \"%2\" geçerli bir sayı değil."_s.arg(b.def.caption, value.toString())
                               : e.message());
        show(b);
        return false;
    }
    b.dirty = false;
    // edited is emitted only after the row has accepted the value.
    Q_EMIT edited(b.def.field);
    return true;
}

// Date and time inputs keep their pending text themselves and commit it. A line is only written
// when dirty. After a successful write, show() displays the stored value in the field's format,
// for example a Money amount.
bool FieldForm::commitOne(Binding& b)
{
    if (b.date) return b.date->commit();
    if (b.time) return b.time->commit();
    if (!b.dirty || !b.line) return true;
    b.dirty = false;
    if (!write(b, b.line->text())) return false;
    show(b);
    return true;
}

bool FieldForm::commit()
{
    // Every binding is committed even after a failure, so each refused value gets its own message.
    bool ok = true;
    for (const QString& f : std::as_const(m_order))
        if (!commitOne(*m_bindings.value(f.toUpper()))) ok = false;
    return ok;
}

// Goes straight to the row: no settleOpening, no error handling and no edited signal. refresh()
// then shows the new value.
void FieldForm::setValue(const QString& field, const QVariant& value)
{
    m_row.setValue(field, value);
    refresh(field);
}

void FieldForm::setInputEnabled(const QString& field, bool enabled)
{
    if (QWidget* w = input(field)) w->setEnabled(enabled);
}

bool FieldForm::isInputEnabled(const QString& field) const
{
    const QWidget* w = input(field);
    return w && w->isEnabled();
}

QColor FieldForm::background(const QString& field) const
{
    const Binding* b = m_bindings.value(field.toUpper());
    if (!b) return {};
    // Reads the palette group that matches the input's enabled state, so it returns the yellow or
    // the silver actually shown.
    return b->input->palette().color(b->input->isEnabled() ? QPalette::Active : QPalette::Disabled, backgroundRole(b->def.kind));
}

QString FieldForm::shownText(const QString& field) const
{
    const Binding* b = m_bindings.value(field.toUpper());
    if (!b) return {};
    switch (b->def.kind) {
    case InputKind::Text:
    case InputKind::Integer:
    case InputKind::Money: return b->line->text();
    case InputKind::Memo: return b->memo->toPlainText();
    case InputKind::Date:
    case InputKind::Time: return qobject_cast<QLineEdit*>(b->input)->text();
    case InputKind::FixedList:
    case InputKind::Lookup: return b->combo->currentIndex() >= 0 ? b->combo->currentText() : QString();
    case InputKind::Radio: return b->radios->checkedButton() ? b->radios->checkedButton()->text() : QString();
    case InputKind::Check: return b->check->isChecked() ? u"1"_s : u"0"_s;
    }
    return {};
}

// Returns false for an unknown or disabled field. Each kind goes through the same path a user's
// action would take, so the row, messages and the edited signal behave alike.
bool FieldForm::enter(const QString& field, const QString& text)
{
    Binding* b = m_bindings.value(field.toUpper());
    if (!b || !b->input->isEnabled()) return false;
    switch (b->def.kind) {
    case InputKind::Text: b->line->setText(text); return write(*b, b->line->text());
    case InputKind::Integer:
    case InputKind::Money:
        b->line->setText(text);
        b->dirty = true;
        return commitOne(*b);
    case InputKind::Memo:
        // With m_loading false, the change signal writes the text, and success is judged by
        // reading the row back.
        b->memo->setPlainText(text); // written by its change signal
        return m_row.text(field) == text;
    case InputKind::Date:
    case InputKind::Time: {
        auto* typed = static_cast<TypedInput*>(b->input);
        typed->setText(text);
        return typed->commit();
    }
    case InputKind::FixedList:
    case InputKind::Lookup: {
        // Only an exact match is accepted. activated is emitted by hand because setCurrentIndex
        // does not emit it, and true is returned once the entry is found, whatever the write did.
        const int index = b->combo->findText(text, Qt::MatchExactly);
        if (index < 0) return false;
        b->combo->setCurrentIndex(index);
        Q_EMIT b->combo->activated(index);
        return true;
    }
    case InputKind::Radio:
        for (QAbstractButton* r : b->radios->buttons())
            if (r->text() == text) {
                // click() emits idClicked, which writes the button's code.
                r->click();
                return true;
            }
        return false;
    // setChecked does not emit clicked, so the code is written explicitly. Any text other than "1"
    // unticks.
    case InputKind::Check: b->check->setChecked(text == "1"_L1); return write(*b, tickCode(b->def, b->check->isChecked()));
    }
    return false;
}

} // namespace tirsa::app
