#pragma once

#include "app/ListTab.h"

#include "listview/ListColumn.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tirsa {
using namespace Qt::StringLiterals;
}

class QDialog;
class QWidget;

namespace tirsa::data {
class Dm1;
}
namespace tirsa::db {
class Dataset;
}

// The settings window "Servis" as data: its tree, its list pages and their entry dialogs.
namespace tirsa::settings {

// Why a row may not be saved or deleted as it stands; an empty text when it may.
using Refusal = std::function<QString(db::Dataset&)>;

// An entry dialog: a list editor (title, header, one labelled input per column, "Kaydet" the
// default button) over the page's dataset.
struct EntryDialogDef {
    app::ListEditorDef editor;
    // An input after the fields for a password: typed as stars and stored as the login's hash.
    // On an existing entry it starts empty, and left empty it keeps the stored hash.
    QString secretCaption = {};
    QString secretField = {};
    Refusal refusal = {}; // asked on "Kaydet" before the post
};

// One list page and the tree entry that shows it.
struct ListPageDef {
    QString treeEntry; // also the key that chooses the page
    QString header;
    QStringList texts; // the lines under the header
    QString listTitle;
    QString dataset; // the dataset of Dm1 the page lists and edits
    listview::ListColumn column;
    QString searchLabel;
    QString dialogClass; // the window class of the entry dialog
    std::function<QDialog*(data::Dm1&, QWidget* parent)> makeDialog;
    Refusal deleteRefusal = {}; // asked before the delete question
    // A panel under the list that follows its current row (the users' rights); may be empty.
    std::function<QWidget*(data::Dm1&, QWidget* parent)> makeSidePanel = {};
};

// The page of the tree entry "Genel ayarlar": the backup.
struct GeneralPageDef {
    QString treeEntry;
    QString header;
    QStringList texts;
};

struct TreeNode {
    QString text;
    QStringList children = {}; // a group node shows no page of its own
};

// The navigation tree, top to bottom.
const QList<TreeNode>& servisTree();
const QList<ListPageDef>& listPages();
const GeneralPageDef& generalPage();
// The five entry dialogs, by window class ("DlgServis_KB", ...); null for another class.
const EntryDialogDef* entryDialog(const QString& windowClass);

} // namespace tirsa::settings
