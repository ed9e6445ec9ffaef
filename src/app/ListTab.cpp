#include "ListTab.h"

#include "DeleteRecord.h"
#include "ListWindow.h"
#include "Messages.h"

#include "db/Dataset.h"
#include "db/DbError.h"
#include "listview/ListGrid.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::app {

ListEditor::ListEditor(db::Dataset& row, const ListEditorDef& def, FieldForm::LookupResolver datasets, QWidget* parent)
    : RecordWindow(row, def.windowClass, parent)
    , m_def(def)
{
    setWindowTitle(def.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    if (def.saveIsDefault) {
        saveButton()->setAutoDefault(true);
        saveButton()->setDefault(true);
    }

    m_form = new FieldForm(row, std::move(datasets), this);
    FieldSection section;
    for (const defs::Field& f : def.fields) section.fields << f.def();
    QWidget* box = m_form->buildSection(section, body());

    for (const defs::Field& f : def.fields) {
        const QString field = f.def().field;
        QWidget* in = m_form->input(field);
        auto* line = qobject_cast<QLineEdit*>(in);
        if (f.isReadOnly()) {
            if (line) line->setReadOnly(true);
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(in)) spin->setReadOnly(true);
            // Shown like a disabled input, so the pale yellow keeps meaning "type here".
            QPalette pal = in->palette();
            for (auto group : {QPalette::Active, QPalette::Inactive}) pal.setColor(group, QPalette::Base, FieldForm::disabledColour());
            in->setPalette(pal);
        }
        if (!f.offered().isEmpty() && line) {
            // The form keeps writing what is typed into its text box; the drop-down only offers
            // texts to put there.
            auto* combo = new QComboBox(box);
            combo->setObjectName(line->objectName());
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            if (auto* grid = box->findChild<QGridLayout*>()) grid->replaceWidget(line, combo);
            combo->setLineEdit(line);
            combo->addItems(f.offered());
            combo->setCurrentIndex(-1);
            connect(combo, &QComboBox::activated, this, [this, combo, field](int index) {
                if (index >= 0) m_form->setValue(field, combo->itemText(index));
            });
        }
        if (QLabel* label = m_form->label(field); label && def.labelWidth > 0) label->setFixedWidth(def.labelWidth);
    }

    auto* l = new QVBoxLayout(body());
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(makeTitleStrip(def.header, QIcon(), body()));
    l->addWidget(box);
    l->addStretch(1);

    m_form->load();
    // A list's own text keeps what the row holds, even when it is not one of the offered texts.
    for (const defs::Field& f : def.fields)
        if (!f.offered().isEmpty())
            if (auto* line = qobject_cast<QLineEdit*>(m_form->input(f.def().field))) line->setText(row.text(f.def().field));
    setMinimumWidth(460);
}

bool ListEditor::beforeSave()
{
    if (!m_form->commit()) return false;
    db::Dataset& row = shared();
    if (row.state() == db::Dataset::State::Browse) row.edit();
    if (m_def.beforePost) m_def.beforePost(row);
    return true;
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

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(makeTitleStrip(m_def.title, QIcon(), this));

    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    QStringList captions{u"   Yeni Kayıt   "_s, u"Düzenle"_s, u"Sil"_s};
    captions << m_def.extraButtons;
    for (const QString& c : captions) {
        auto* b = new QPushButton(c, this);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        if (c.trimmed() == "Yeni Kayıt"_L1) b->setToolTip(u"Yeni Kayıt"_s);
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
    m_grid->setDataset(m_ds);
    m_grid->view()->installEventFilter(this);
    l->addWidget(m_grid, 1);

    connect(m_grid, &listview::ListGrid::rowDoubleClicked, this, [this] { editLine(); });
    connect(m_grid, &listview::ListGrid::currentRowChanged, this, [this] { Q_EMIT lineChanged(); });
    using E = db::Dataset::Event;
    for (E e : {E::AfterOpen, E::AfterClose, E::AfterScroll, E::AfterPost, E::AfterDelete})
        m_hooks.push_back(m_ds->subscribe(e, [this](db::Dataset&) { Q_EMIT lineChanged(); }));
}

ListSection::~ListSection()
{
    if (m_editor) delete m_editor.data();
    m_grid->setDataset(nullptr);
}

QPushButton* ListSection::button(const QString& caption) const
{
    for (QPushButton* b : m_buttons)
        if (b->text().trimmed() == caption.trimmed()) return b;
    return nullptr;
}

ListEditor* ListSection::openEditor()
{
    auto* ed = new ListEditor(*m_ds, m_def.editor, m_datasets, window());
    ed->setWindowModality(Qt::ApplicationModal);
    m_editor = ed;
    connect(ed, &QDialog::finished, this, [this] { Q_EMIT lineChanged(); });
    ed->show();
    return ed;
}

ListEditor* ListSection::newLine()
{
    const qint64 id = m_parentId();
    if (id <= 0) {
        Messages::information(window(), m_def.guardMessage);
        return nullptr;
    }
    try {
        if (!m_ds->isOpen()) m_ds->open();
        m_ds->append();
        m_ds->setValue(m_def.parentKey, id);
        if (m_def.startValues) m_def.startValues(*m_ds);
    } catch (const db::DbError& e) {
        m_ds->cancel();
        Messages::engineError(window(), e);
        return nullptr;
    }
    return openEditor();
}

ListEditor* ListSection::editLine()
{
    if (m_parentId() <= 0 || !m_ds->isOpen() || m_ds->isEmpty() || m_ds->asInt(m_def.keyField) <= 0) return nullptr;
    try {
        m_ds->edit();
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
    return deleteCurrentRecord(*m_ds, window());
}

bool ListSection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            editLine();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tirsa::app
