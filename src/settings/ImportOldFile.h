#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace tirsa::db {
class Database;
}

namespace tirsa::settings {

// The dry run's report of an older installation's file, with "Aktar" to go on (offered only when
// nothing stops the import) and "Vazgeç".
class DlgEskiAktar : public QDialog {
    Q_OBJECT
public:
    DlgEskiAktar(const QString& report, bool canImport, QWidget* parent = nullptr);
    QPushButton* importButton() const { return m_import; }
    QPlainTextEdit* reportText() const { return m_text; }

private:
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_import = nullptr;
};

// "Eski Veritabanını Aktar": choose the .mdb, the dry run under a progress dialog, its report, and
// on "Aktar" the import. Into the open database when it holds no data of its own; otherwise, when
// the user agrees, into a new file that the program then opens. After an import the program starts
// again on the imported file and the user logs in anew.
void importOldFile(QWidget* parent, db::Database& current);

// How the program starts again on `database` after an import (tests put their own in its place).
std::function<void(const QString& database)>& restartAfterImport();

} // namespace tirsa::settings
