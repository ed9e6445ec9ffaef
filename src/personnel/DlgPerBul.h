#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QLineEdit;
class QTableWidget;

namespace tirsa::app {
class WheelToArrows;
}
namespace tirsa::data {
class Dm1;
}
namespace tirsa::db {
class Database;
class Dataset;
} // namespace tirsa::db

namespace tirsa::personnel {

// A modal finder: a type-in box over a one-column list of names read by its own query. Typing
// moves the list to the first name that begins with the text (Turkish letters, without regard to
// case) and writes that row's ID into the target; a click (and, where asked, a key) writes the
// current row's ID. The finder keeps no result: the last write before it closes is the choice.
struct FinderDef {
    QString windowClass;   // "DlgPerBul"
    QString caption;       // "Personel Bul"
    QString header;        // the white band's text
    QString title;         // the panel title over the type-in box
    QString listCaption;   // the list's column heading (empty: no heading)
    QString sql;           // ID and the name column, in name order
    QString nameField;     // "AdSoyad"
    QString targetField;   // "PersonelID"
    bool keyPicks = false; // any key in the list writes the row current before the key moves it
};

class NameFinder : public QDialog {
    Q_OBJECT
public:
    // `target(code)` gives the dataset whose current row receives the ID; null for an unknown code.
    NameFinder(const FinderDef& def, db::Database& db, std::function<db::Dataset*(int)> target, QWidget* parent = nullptr);
    ~NameFinder() override;

    void setTarget(int code) { m_target = code; }
    int target() const { return m_target; }

    QLineEdit* searchBox() const { return m_search; }
    QTableWidget* list() const { return m_list; }
    int rowCount() const;
    int currentRow() const;
    QString nameAt(int row) const;
    qint64 idAt(int row) const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openList();
    void search(const QString& text);
    void pick(int row);

    FinderDef m_def;
    db::Database& m_db;
    std::function<db::Dataset*(int)> m_targets;
    int m_target = 0;
    bool m_opened = false;
    QLineEdit* m_search = nullptr;
    QTableWidget* m_list = nullptr;
    std::unique_ptr<app::WheelToArrows> m_wheel;
};

// The personnel finder "Personel Bul": writes the chosen person into PersonelID of the current
// row of the official form named by its target code (0 VizitePer, 1 ViziteYakin, 2 YakinSaglik,
// 3 IseGiris, 4 IAB, 5 IABDil, 6 IsAkit, 7 SSKEk7). The dataset's person rule runs as if the
// person had been chosen in the record window's own drop-down.
class DlgPerBul : public NameFinder {
    Q_OBJECT
public:
    explicit DlgPerBul(data::Dm1& dm1, QWidget* parent = nullptr);

    static db::Dataset* targetDataset(data::Dm1& dm1, int code);
};

} // namespace tirsa::personnel
