/*
 * Builds the line editor dialog and the list section of a record's list tab from ListEditorDef and
 * ListTabDef data. ListSection holds a toolbar and a ListGrid over a list dataset. Its commands
 * put the editable dataset into insert or edit state and open an application-modal ListEditor,
 * whose FieldForm writes into that same dataset and whose beforeSave commits the form and runs the
 * def's hooks. When a separate read-only list feeds the grid, followList keeps the editable
 * dataset located on the list's selected key. lineChanged, emitted on dataset events, grid moves
 * and the editor's close, refreshes every details panel.
 */
#include "ListTab.h"

#include "FieldForm.h"

#include "DeleteRecord.h"
#include "ListKeys.h"
#include "ListWindow.h"
#include "Messages.h"

#include "db/Dataset.h"
#include "db/DbError.h"
#include "input/ComboBox.h"
#include "listview/ListGrid.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

// Moves the focus through a dialog's inputs in the order given, whatever order they were made in.
class TabWalk : public QObject {
public:
    // `after` takes the focus when Tab leaves the last input. It is held as a QPointer, so a
    // deleted button only ends the walk.
    TabWalk(QList<QWidget*> inputs, QWidget* after, QObject* parent)
        : QObject(parent)
        , m_inputs(std::move(inputs))
        , m_after(after)
    {
    }

protected:
    // Finds the input that holds the watched widget, then focuses the nearest input after or
    // before it that can take tab focus. Example: with inputs A, B, C and B disabled, Tab in A
    // goes to C, and Tab in C goes to `after`. Shift+Tab in A returns false, so Qt's own order
    // applies.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        // Shift+Tab usually arrives as Key_Backtab, but a Tab key carrying Shift counts as
        // backwards too.
        const bool back = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (key->key() != Qt::Key_Tab && !back) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        qsizetype at = -1;
        for (qsizetype i = 0; i < m_inputs.size() && at < 0; ++i)
            if (m_inputs[i] == w || m_inputs[i]->isAncestorOf(w)) at = i;
        if (at < 0) return false;
        for (qsizetype i = back ? at - 1 : at + 1; i >= 0 && i < m_inputs.size(); i += back ? -1 : 1) {
            QWidget* next = m_inputs[i];
            // The checks use the end of the focus-proxy chain because that widget is the one that
            // really takes the focus. setFocus on `next` is forwarded to it.
            QWidget* taker = next; // the one that takes the focus for it
            while (taker->focusProxy()) taker = taker->focusProxy();
            if (taker->isEnabled() && taker->isVisible() && (taker->focusPolicy() & Qt::TabFocus)) {
                next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                return true;
            }
        }
        // Going backwards past the first input, or with no `after` left, the key goes on to Qt's
        // default handling.
        if (back || !m_after) return false;
        m_after->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    QList<QWidget*> m_inputs;
    QPointer<QWidget> m_after;
};

} // namespace

ListEditor::ListEditor(db::Dataset& row, const ListEditorDef& def, FieldForm::LookupResolver datasets, QWidget* parent)
    : RecordWindow(row, def.windowClass, parent)
    , m_def(def)
{
    setWindowTitle(def.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // As the default button, Kaydet is clicked by Enter pressed in any input of the dialog.
    if (def.saveIsDefault) {
        saveButton()->setAutoDefault(true);
        saveButton()->setDefault(true);
    }

    m_form = new FieldForm(row, std::move(datasets), this);
    FieldSection section;
    // One section holding every field of the def, in the def's order, so the form builds the
    // inputs in that order.
    for (const defs::Field& f : def.fields) section.fields << f.def();
    QWidget* box = m_form->buildSection(section, body());

    QList<QWidget*> inputs; // what each field shows: its box, or the drop-down made around it
    for (const defs::Field& f : def.fields) {
        const QString field = f.def().field;
        QWidget* in = m_form->input(field);
        inputs << in;
        auto* line = qobject_cast<QLineEdit*>(in);
        // Only line edits and spin boxes become truly read-only. Any other input is only
        // recoloured.
        if (f.isReadOnly()) {
            if (line) line->setReadOnly(true);
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(in)) spin->setReadOnly(true);
            // Shown like a disabled input, so the pale yellow keeps meaning "type here".
            QPalette pal = in->palette();
            for (auto group : {QPalette::Active, QPalette::Inactive}) pal.setColor(group, QPalette::Base, FieldForm::disabledColour());
            in->setPalette(pal);
        }
        // Offered texts are applied only when the form made a QLineEdit for the field. Other
        // inputs ignore them.
        if (!f.offered().isEmpty() && line) {
            // The form keeps writing what is typed into its text box; the drop-down only offers
            // texts to put there.
            auto* combo = new input::ComboBox(box);
            combo->setObjectName(line->objectName());
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            // The combo takes the line's grid cell before setLineEdit moves the line into the
            // combo, so the input keeps its place in the layout.
            if (auto* grid = box->findChild<QGridLayout*>()) grid->replaceWidget(line, combo);
            combo->setLineEdit(line);
            combo->addItems(f.offered());
            // Index -1 leaves no item chosen. The line's own text is set again after load below.
            combo->setCurrentIndex(-1);
            connect(combo, &QComboBox::activated, this, [this, combo, field](int index) {
                // Losing the focus as the window closes after "Kaydet" reports the text once
                // more, when the line is no longer being edited.
                if (index >= 0 && shared().state() != db::Dataset::State::Browse) m_form->setValue(field, combo->itemText(index));
            });
            // The tab walk and the first focus must target the combo, not the line now inside it.
            inputs.last() = combo;
        }
        // A fixed label width lines up the inputs of every row. With 0, the layout sizes the
        // labels itself.
        if (QLabel* label = m_form->label(field); label && def.labelWidth > 0) label->setFixedWidth(def.labelWidth);
    }

    auto* l = new QVBoxLayout(body());
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(makeTitleStrip(def.header, QIcon(), body()));
    l->addWidget(box);
    l->addStretch(1);

    // Loading happens after the combos are in place, so the values land in the lines they now
    // wrap.
    m_form->load();
    // A list's own text keeps what the row holds, even when it is not one of the offered texts.
    for (const defs::Field& f : def.fields)
        if (!f.offered().isEmpty())
            if (auto* line = qobject_cast<QLineEdit*>(m_form->input(f.def().field))) line->setText(row.text(f.def().field));
    // Read-only inputs show what the line derives from the others ("Yapılan KM"): they follow every edit.
    connect(m_form, &FieldForm::edited, this, [this] {
        for (const defs::Field& f : m_def.fields)
            if (f.isReadOnly()) m_form->refresh(f.def().field);
    });
    // Tab walks the inputs top to bottom, a drop-down made above in its text box's place too
    // (made last, Qt would put it last), and from the last input on to "Kaydet".
    inputs.removeAll(nullptr);
    // TabWalk is parented to the dialog, so it lives exactly as long as the inputs it watches.
    auto* walk = new TabWalk(inputs, saveButton(), this);
    for (QWidget* in : std::as_const(inputs)) {
        in->installEventFilter(walk);
        // A combo's line edit holds the focus and receives the Tab itself, so it needs the filter
        // too.
        if (auto* combo = qobject_cast<QComboBox*>(in); combo && combo->lineEdit()) combo->lineEdit()->installEventFilter(walk);
    }
    // The dialog starts on its first input the clerk types into.
    for (const defs::Field& f : def.fields) {
        // Only the first field that is not read-only is considered. If it has no input, nothing
        // gets the focus, and the loop ends anyway.
        if (f.isReadOnly()) continue;
        QWidget* in = m_form->input(f.def().field);
        // A line wrapped by an offering combo hands the focus target over to the combo.
        if (auto* combo = in ? qobject_cast<QComboBox*>(in->parentWidget()) : nullptr) in = combo;
        if (in) in->setFocus();
        break;
    }
    setMinimumWidth(460);
}

// False keeps the dialog open with the line unsaved. This happens when the form's commit fails or
// when confirmSave declines.
bool ListEditor::beforeSave()
{
    if (!m_form->commit()) return false;
    db::Dataset& row = shared();
    // A row still in browse state is put into edit, so that beforePost can write to it.
    if (row.state() == db::Dataset::State::Browse) row.edit();
    if (m_def.beforePost) m_def.beforePost(row);
    return !m_def.confirmSave || m_def.confirmSave(row, this);
}

ListSection::ListSection(ListTabDef def, FieldForm::LookupResolver datasets, std::function<qint64()> parentId, QWidget* parent)
    : QWidget(parent)
    , m_def(std::move(def))
    , m_datasets(std::move(datasets))
    , m_parentId(std::move(parentId))
{
    setObjectName(u"List"_s + m_def.dataset);
    m_ds = m_datasets(m_def.dataset);
    Q_ASSERT(m_ds);
    // Without def.list the grid shows the editable dataset itself. The two pointers are then
    // equal, which followList and the hooks below test.
    m_list = m_def.list.isEmpty() ? m_ds : m_datasets(m_def.list);
    Q_ASSERT(m_list);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    if (!m_def.title.isNull()) l->addWidget(makeTitleStrip(m_def.title, QIcon(), this));

    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    // The order is fixed: index 0 adds, 1 edits and 2 deletes, and extra buttons start at 3. The
    // hints are matched by the same index.
    QStringList captions{m_def.newCaption, u"Düzenle"_s, u"Sil"_s};
    captions << m_def.extraButtons;
    for (const QString& c : captions) {
        auto* b = new QPushButton(c, this);
        // Without autoDefault, Enter in the window never clicks a toolbar button.
        b->setAutoDefault(false);
        // value() gives an empty tooltip past the end of hints. With the default hints, only the
        // first button gets one.
        b->setToolTip(m_def.hints.value(m_buttons.size()));
        bar->addWidget(b);
        m_buttons << b;
    }
    bar->addStretch(1);
    l->addLayout(bar);

    connect(m_buttons[0], &QPushButton::clicked, this, [this] { newLine(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { editLine(); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { deleteLine(); });
    for (int i = 3; i < m_buttons.size(); ++i) {
        const QString c = m_buttons[i]->text();
        connect(m_buttons[i], &QPushButton::clicked, this, [this, c] { Q_EMIT extraClicked(c); });
    }

    m_grid = new listview::ListGrid(this);
    m_grid->setColumns(m_def.columns);
    m_grid->setGroupStatisticsEnabled(false);
    m_grid->setButtonEnabled(listview::ListGrid::Button::Cross, false);
    m_grid->setDataset(m_list);
    // ListKeys is parented to the view and freed with it. It maps only Insert, Enter/F2 and
    // Delete, so the Escape case never runs.
    new ListKeys(m_grid->view(), [this](WindowKey key) {
        switch (key) {
        case WindowKey::Insert: newLine(); break;
        case WindowKey::Enter: editLine(); break;
        case WindowKey::Delete: deleteLine(); break;
        case WindowKey::Escape: break;
        }
    });
    l->addWidget(m_grid, 1);

    connect(m_grid, &listview::ListGrid::rowDoubleClicked, this, [this] { editLine(); });
    // followList runs first, so panels reading lineChanged see the dataset already on the selected
    // line.
    connect(m_grid, &listview::ListGrid::currentRowChanged, this, [this] {
        followList();
        Q_EMIT lineChanged();
    });
    using E = db::Dataset::Event;
    // Each subscription is kept in m_hooks. Any opening, closing, scrolling, posting or deleting
    // of the dataset re-emits lineChanged.
    for (E e : {E::AfterOpen, E::AfterClose, E::AfterScroll, E::AfterPost, E::AfterDelete})
        m_hooks.push_back(m_ds->subscribe(e, [this](db::Dataset&) { Q_EMIT lineChanged(); }));
    if (m_list != m_ds) {
        // Whichever of the two opens last puts the dataset on the list's line.
        for (db::Dataset* ds : {m_list, m_ds}) m_hooks.push_back(ds->subscribe(E::AfterOpen, [this](db::Dataset&) { followList(); }));
        for (E e : {E::AfterOpen, E::AfterClose}) m_hooks.push_back(m_list->subscribe(e, [this](db::Dataset&) { Q_EMIT lineChanged(); }));
    }
}

// Locates the row of the editable dataset whose keyField equals the list's listKey value. It is
// skipped when there is no separate list, when either dataset is closed, when the list has no
// current row, or while the dataset is in insert or edit state, so the line being edited stays
// current.
void ListSection::followList()
{
    if (m_list == m_ds || !m_ds->isOpen() || !m_list->isOpen() || m_list->recNo() < 0) return;
    if (m_ds->state() != db::Dataset::State::Browse) return;
    try {
        // A database error is shown to the user and goes no further.
        m_ds->locate(m_def.keyField, m_list->value(m_def.listKey));
    } catch (const db::DbError& e) {
        Messages::engineError(window(), e);
    }
}

// Spreads the items evenly. Example: 7 items in 3 columns gives (7+3-1)/3 = 3 per column, so the
// columns hold 3, 3 and 1. A column count below 1 counts as 1.
QWidget* ListSection::detailsPanel(const QList<QPair<QString, QString>>& items, int columns, QWidget* parent, QList<QLabel*>* values)
{
    const int n = int(items.size()), c = qMax(1, columns);
    QList<int> perColumn;
    for (int i = 0; i < c; ++i) perColumn << (n + c - 1) / c;
    return detailsPanel(items, perColumn, parent, values);
}

QWidget* ListSection::detailsPanel(const QList<QPair<QString, QString>>& items, const QList<int>& perColumn, QWidget* parent,
                                   QList<QLabel*>* values)
{
    auto* box = new QFrame(parent);
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(4, 2, 4, 2);
    outer->setSpacing(2);
    auto* g = new QGridLayout;
    g->setVerticalSpacing(2);
    g->setHorizontalSpacing(8);
    outer->addLayout(g);
    QList<QLabel*> labels;
    const int columns = int(perColumn.size());
    int column = 0, row = 0, rows = 0;
    for (int i = 0; i < items.size(); ++i) {
        // Moves to the next column once the current one holds its perColumn count, skipping zero
        // entries. Example: perColumn {2, 1} with 4 items puts two in column 0, one in column 1,
        // and the fourth on a line of its own.
        while (column < columns && row >= perColumn[column]) {
            ++column;
            row = 0;
        }
        auto* caption = new QLabel(items[i].first, box);
        roomForAccents(caption);
        auto* v = new QLabel(box);
        v->setObjectName(u"Detail"_s + items[i].second);
        v->setWordWrap(true);
        v->setTextFormat(Qt::PlainText);
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        roomForAccents(v);
        if (column < columns) {
            // Each panel column takes two grid columns: the caption at 2*column and the value at
            // 2*column+1.
            g->addWidget(caption, row, column * 2, Qt::AlignTop | Qt::AlignLeft);
            g->addWidget(v, row, column * 2 + 1);
            rows = qMax(rows, ++row);
        } else {
            // Past the columns: a line of its own across the panel, so its long caption does not
            // widen the first column.
            auto* line = new QHBoxLayout;
            line->setSpacing(8);
            line->addWidget(caption);
            line->addWidget(v, 1);
            outer->addLayout(line);
        }
        labels << v;
    }
    // The first column's values are the long ones (the wage in words).
    for (int i = 0; i < columns; ++i) g->setColumnStretch(i * 2 + 1, i == 0 && columns > 1 ? 3 : 1);
    outer->addStretch(1); // a tall panel keeps its lines together at the top
    if (values) *values = labels;

    QStringList fields;
    for (const auto& it : items) fields << it.second;
    // The labels and field names are captured by value. Connected with the box as context, the
    // lambda stops being called once the panel is deleted.
    auto update = [this, labels, fields] {
        // Being on a line means open, not empty and with a current row.
        const auto onLine = [](const db::Dataset& ds) { return ds.isOpen() && !ds.isEmpty() && ds.recNo() >= 0; };
        const bool line = onLine(*m_ds), listed = onLine(*m_list);
        for (int i = 0; i < labels.size(); ++i) {
            QString text;
            // A field only the list has, such as a joined name, falls back to the list's row. With
            // neither dataset on a line, the label is cleared.
            if (line && m_ds->hasField(fields[i]))
                text = m_ds->displayText(fields[i]);
            else if (listed && m_list->hasField(fields[i]))
                text = m_list->displayText(fields[i]);
            labels[i]->setText(text);
            labels[i]->setToolTip(text);
        }
    };
    connect(this, &ListSection::lineChanged, box, update);
    update();
    return box;
}

ListSection::~ListSection()
{
    // An editor still open is deleted with the section instead of staying modal over its dataset.
    if (m_editor) delete m_editor.data();
    // The grid is detached from the list dataset before the section's child widgets are destroyed.
    m_grid->setDataset(nullptr);
}

QPushButton* ListSection::button(const QString& caption) const
{
    // Trimming lets "Yeni Kayıt" match the padded default caption "   Yeni Kayıt   ".
    for (QPushButton* b : m_buttons)
        if (b->text().trimmed() == caption.trimmed()) return b;
    return nullptr;
}

// The editor edits m_ds in whatever state the caller put it in. WA_DeleteOnClose, set by the
// editor, frees it on close and m_editor turns null.
ListEditor* ListSection::openEditor()
{
    auto* ed = new ListEditor(*m_ds, m_def.editor, m_datasets, window());
    ed->setWindowModality(Qt::ApplicationModal);
    m_editor = ed;
    // Panels refresh after saving or cancelling, since either can change the current line.
    connect(ed, &QDialog::finished, this, [this] { Q_EMIT lineChanged(); });
    ed->show();
    return ed;
}

ListEditor* ListSection::newLine()
{
    const qint64 id = m_parentId();
    // An ID of zero or below means the owning record is not saved yet. A line would then have no
    // owner, so at most the guard message is shown.
    if (id <= 0) {
        if (!m_def.guardMessage.isEmpty()) Messages::information(window(), m_def.guardMessage);
        return nullptr;
    }
    try {
        // The dataset is opened on first use, so a new line can be added to a list never shown
        // before.
        if (!m_ds->isOpen()) m_ds->open();
        m_ds->append();
        m_ds->setValue(m_def.parentKey, id);
        if (m_def.startValues) m_def.startValues(*m_ds);
    } catch (const db::DbError& e) {
        // Cancelling discards the appended row so the dataset does not stay in insert state after
        // the failure.
        m_ds->cancel();
        Messages::engineError(window(), e);
        return nullptr;
    }
    return openEditor();
}

ListEditor* ListSection::editLine()
{
    // Editing needs a saved owner and a current line with a positive key. An empty list or an
    // unsaved line opens nothing.
    if (m_parentId() <= 0 || !m_ds->isOpen() || m_ds->isEmpty() || m_ds->asInt(m_def.keyField) <= 0) return nullptr;
    try {
        m_ds->edit();
        // When parentKeyAgainOnEdit is set, the line is rewritten with the owner's current ID
        // before the editor opens.
        if (m_def.parentKeyAgainOnEdit) m_ds->setValue(m_def.parentKey, m_parentId());
    } catch (const db::DbError& e) {
        Messages::engineError(window(), e);
        return nullptr;
    }
    return openEditor();
}

bool ListSection::deleteLine()
{
    if (!m_ds->isOpen()) return false;
    // deleteCurrentRecord asks the question and deletes. A closed dataset returns false without
    // asking.
    return deleteCurrentRecord(*m_ds, window());
}

} // namespace tirsa::app
