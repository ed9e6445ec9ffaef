#pragma once

#include "FieldDefs.h"
#include "FieldForm.h"
#include "RecordWindow.h"

#include "db/Dataset.h"
#include "listview/ListColumn.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace tirsa {
using namespace Qt::StringLiterals;
}

class QLabel;
class QPushButton;

namespace tirsa::listview {
class ListGrid;
}

namespace tirsa::app {

// A small editor of one line of a list, as data. Its fields may be read-only or offer texts
// (defs::Field::readOnly, defs::Field::offering).
struct ListEditorDef {
    QString windowClass; // object name, e.g. "DlgIzinKota"
    QString caption;
    QString header; // the grey strip above the inputs
    QList<defs::Field> fields;
    bool saveIsDefault = false; // Enter in the dialog saves
    int labelWidth = 0;
    // Runs on "Kaydet" just before the post (the row is in insert or edit state).
    std::function<void(db::Dataset&)> beforePost = {};
    // Runs after beforePost; false keeps the dialog open with the line unsaved (the user declined
    // a question about what was entered).
    std::function<bool(db::Dataset& row, QWidget* dialog)> confirmSave = {};
};

// One list of a record's list tab, as data: its dataset, the field tying its lines to the record
// they belong to, its columns, guard message and editor.
struct ListTabDef {
    QString title;     // section title strip; none when null
    QString dataset;   // resolved by the section's dataset resolver
    QString parentKey; // the line's field holding the owning record's ID ("PersonelID")
    QString keyField = u"ID"_s;
    // A read-only list shown in the grid instead of the dataset (a join with names in it), and
    // its column holding the line's key: the dataset is kept on the line selected in the list.
    QString list = {};
    QString listKey = {};
    QList<listview::ListColumn> columns;
    QString guardMessage; // shown by "Yeni Kayıt" while the owning record has no ID; empty: nothing shown
    QString newCaption = u"   Yeni Kayıt   "_s;
    QStringList hints = {u"Yeni Kayıt"_s}; // tooltips of the buttons, left to right
    QStringList extraButtons = {};         // after "Sil": e.g. "Yazdır", "Taksit. Kesinti"
    ListEditorDef editor;
    bool parentKeyAgainOnEdit = false; // "Düzenle" writes the owner's ID into the line again
    // Start values of a new line, after the parent key is set.
    std::function<void(db::Dataset&)> startValues = {};
};

// The editor dialog of one line: the field form over the list's dataset. "Kaydet" writes what is
// still being typed, runs the def's beforePost, posts, refreshes the list and closes.
class ListEditor : public RecordWindow {
    Q_OBJECT
public:
    ListEditor(db::Dataset& row, const ListEditorDef& def, FieldForm::LookupResolver datasets, QWidget* parent = nullptr);

    FieldForm& form() const { return *m_form; }
    const ListEditorDef& def() const { return m_def; }

protected:
    bool beforeSave() override;

private:
    ListEditorDef m_def;
    FieldForm* m_form = nullptr;
};

// One list of a list tab: title strip, toolbar "   Yeni Kayıt   ", "Düzenle", "Sil" (and the
// def's extra buttons; each takes the focus by Tab), and the read-only list grid on the list's
// dataset, whose lines belong to the record `parentId` names; in the grid Insert adds a line,
// Enter or F2 edits it, Delete deletes it after the question. The editors are application-modal
// and free themselves when they close.
class ListSection : public QWidget {
    Q_OBJECT
public:
    ListSection(ListTabDef def, FieldForm::LookupResolver datasets, std::function<qint64()> parentId, QWidget* parent = nullptr);
    ~ListSection() override;

    const ListTabDef& def() const { return m_def; }
    db::Dataset& dataset() const { return *m_ds; }
    db::Dataset& list() const { return *m_list; } // the grid's dataset: the def's list, else the dataset
    listview::ListGrid* grid() const { return m_grid; }
    QPushButton* button(const QString& caption) const; // by its text, blanks trimmed
    ListEditor* editor() const { return m_editor; }    // the open editor, or null

    // The toolbar's commands. Each returns the editor it opened (null when it opened none).
    ListEditor* newLine();
    ListEditor* editLine();
    bool deleteLine();

    // A read-only panel of caption/field pairs in `columns` columns, showing the current line: each
    // value from the dataset, or from the list where only the list has the field. The value labels
    // go to `values` when given.
    QWidget* detailsPanel(const QList<QPair<QString, QString>>& items, int columns, QWidget* parent, QList<QLabel*>* values = nullptr);
    // perColumn[i] items in column i, the rest one per line across the panel.
    QWidget* detailsPanel(const QList<QPair<QString, QString>>& items, const QList<int>& perColumn, QWidget* parent,
                          QList<QLabel*>* values = nullptr);

Q_SIGNALS:
    void extraClicked(const QString& caption);
    // The current line changed, the list opened or a line was saved or deleted.
    void lineChanged();

private:
    ListEditor* openEditor();
    void followList();

    ListTabDef m_def;
    FieldForm::LookupResolver m_datasets;
    std::function<qint64()> m_parentId;
    db::Dataset* m_ds = nullptr;
    db::Dataset* m_list = nullptr;
    listview::ListGrid* m_grid = nullptr;
    QList<QPushButton*> m_buttons;
    std::vector<db::Dataset::Subscription> m_hooks;
    QPointer<ListEditor> m_editor;
};

} // namespace tirsa::app
