#pragma once

#include "app/FieldForm.h"
#include "app/RecordWindow.h"
#include "db/Dataset.h"
#include "listview/ListColumn.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;

namespace tirsa::data {

using namespace Qt::StringLiterals;
class Dm1;
} // namespace tirsa::data
namespace tirsa::listview {
class ListGrid;
}

namespace tirsa::personnel {

// One input of a list editor: a field-form input, optionally read-only or a list that also takes
// any typed text.
struct EditorField {
    app::FieldDef def;
    bool readOnly = false;
    QStringList editableItems = {}; // non-empty: a drop-down of these texts over a free text box
};

// A small editor of one line of a person's list, as data.
struct ListEditorDef {
    QString windowClass; // object name, e.g. "DlgIzinKota"
    QString caption;
    QString header; // the grey strip above the inputs
    QList<EditorField> fields;
    bool saveIsDefault = false; // Enter in the dialog saves
    int labelWidth = 0;
    // Runs on "Kaydet" just before the post (the row is in insert or edit state).
    std::function<void(db::Dataset&)> beforePost = {};
};

// One list of a list tab, as data: its dataset, columns, guard message and editor.
struct ListTabDef {
    QString title;   // section title strip
    QString dataset; // a Dm1 dataset name
    QString keyField = u"ID"_s;
    QList<listview::ListColumn> columns;
    QString guardMessage;          // shown by "Yeni Kayıt" while the person has no ID
    QStringList extraButtons = {}; // after "Sil": e.g. "Yazdır", "Taksit. Kesinti"
    ListEditorDef editor;
    bool personAgainOnEdit = false; // "Düzenle" writes the person's ID into the line again
    // Start values of a new line, after PersonelID is set.
    std::function<void(db::Dataset&)> startValues = {};
};

// The editor dialog of one line: the field form over the list's dataset. "Kaydet" writes what is
// still being typed, runs the def's beforePost, posts, refreshes the list and closes.
class ListEditor : public app::RecordWindow {
    Q_OBJECT
public:
    ListEditor(data::Dm1& dm1, db::Dataset& row, const ListEditorDef& def, QWidget* parent = nullptr);

    app::FieldForm& form() const { return *m_form; }
    const ListEditorDef& def() const { return m_def; }

protected:
    // Writes what is still being typed, then the def's beforePost.
    bool beforeSave() override;

private:
    ListEditorDef m_def;
    app::FieldForm* m_form = nullptr;
};

// One list of a list tab: title strip, toolbar "   Yeni Kayıt   ", "Düzenle", "Sil" (and the
// def's extra buttons), and the read-only list grid on the shared dataset. The editors are
// application-modal and free themselves when they close.
class ListSection : public QWidget {
    Q_OBJECT
public:
    ListSection(data::Dm1& dm1, ListTabDef def, std::function<qint64()> personId, QWidget* parent = nullptr);
    ~ListSection() override;

    const ListTabDef& def() const { return m_def; }
    db::Dataset& dataset() const { return *m_ds; }
    listview::ListGrid* grid() const { return m_grid; }
    QPushButton* button(const QString& caption) const; // by its text, blanks trimmed
    ListEditor* editor() const { return m_editor; }    // the open editor, or null

    // The toolbar's commands. Each returns the editor it opened (null when it opened none).
    ListEditor* newLine();
    ListEditor* editLine();
    bool deleteLine();

Q_SIGNALS:
    void extraClicked(const QString& caption);
    // The current line changed, the list opened or a line was saved or deleted.
    void lineChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListEditor* openEditor();

    data::Dm1& m_dm1;
    ListTabDef m_def;
    std::function<qint64()> m_personId;
    db::Dataset* m_ds = nullptr;
    listview::ListGrid* m_grid = nullptr;
    QList<QPushButton*> m_buttons;
    std::vector<db::Dataset::Subscription> m_hooks;
    QPointer<ListEditor> m_editor;
};

} // namespace tirsa::personnel
