#include "DlgServis.h"

#include "app/Messages.h"
#include "app/PasswordBox.h"
#include "data/Passwords.h"
#include "db/Dataset.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tirsa::settings {

namespace {

// Long enough for a pass phrase; the stored hash has its own fixed length.
constexpr int kSecretMaxLength = 128;

} // namespace

DlgServis::DlgServis(db::Dataset& row, const EntryDialogDef& def, app::FieldForm::LookupResolver datasets, QWidget* parent)
    : ListEditor(row, def.editor, std::move(datasets), parent)
    , m_secretField(def.secretField)
    , m_refusal(def.refusal)
{
    if (m_secretField.isEmpty()) return;
    // Not an input of the field form: the stored hash is never shown, and what is typed reaches
    // the row only as a hash, on "Kaydet".
    auto* grid = body()->findChild<QGridLayout*>();
    QWidget* box = grid->parentWidget();
    auto* label = new QLabel(def.secretCaption, box);
    m_secret = new QLineEdit(box);
    m_secret->setObjectName(u"in"_s + m_secretField);
    m_secret->setMaxLength(kSecretMaxLength);
    app::hideTypedAsStars(m_secret);
    QPalette pal = m_secret->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) pal.setColor(group, QPalette::Base, app::FieldForm::editableColour());
    pal.setColor(QPalette::Disabled, QPalette::Base, app::FieldForm::disabledColour());
    m_secret->setPalette(pal);
    label->setBuddy(m_secret);
    if (def.editor.labelWidth > 0) label->setFixedWidth(def.editor.labelWidth);
    const int at = grid->rowCount();
    grid->addWidget(label, at, 0);
    grid->addWidget(m_secret, at, 1, Qt::AlignLeft | Qt::AlignVCenter);
    if (!def.editor.fields.isEmpty()) {
        const app::FieldDef& last = def.editor.fields.last().def();
        if (last.width > 0) m_secret->setFixedWidth(last.width);
        if (QWidget* previous = form().input(last.field)) setTabOrder(previous, m_secret);
    }
    setTabOrder(m_secret, saveButton());
}

bool DlgServis::beforeSave()
{
    if (!ListEditor::beforeSave()) return false;
    db::Dataset& row = shared();
    if (m_refusal) {
        const QString why = m_refusal(row);
        if (!why.isEmpty()) {
            app::Messages::warning(this, why);
            return false;
        }
    }
    // A new entry always gets a hash, of an empty password if none was typed.
    if (m_secret && (!m_secret->text().isEmpty() || row.state() == db::Dataset::State::Insert))
        row.setValue(m_secretField, data::Passwords::hash(m_secret->text()));
    return true;
}

} // namespace tirsa::settings
