#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

#include <memory>

class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tirsa::app {
class WheelToArrows;
}
namespace tirsa::data {
class Dm1;
class Dm2;
} // namespace tirsa::data
namespace tirsa::db {
class Dataset;
}

namespace tirsa::settings {

class BackupPage;
class ServisListPage;

// The settings window "Servis" (modal): the navigation tree "Menü Seçimi" on the left, the page
// of the chosen entry on the right (users, companies, the backup, and the fixed lists of cities,
// countries, departments and duties), "&Kapat" below. Opening it opens the lists it edits that
// are not open yet; closing it closes what it opened, so the lists another window keeps open (the
// personnel list's) stay open, and the vehicle window's company list is read again.
class FrmServis : public QDialog {
    Q_OBJECT
public:
    FrmServis(data::Dm1& dm1, data::Dm2* dm2, QWidget* parent = nullptr);
    ~FrmServis() override;

    QTreeWidget* tree() const { return m_tree; }
    QStackedWidget* pages() const { return m_pages; }
    QPushButton* closeButton() const { return m_close; }
    // The page of a tree entry ("Şehirler"); null for a group entry or an unknown text.
    QWidget* page(const QString& treeEntry) const { return m_pageOf.value(treeEntry); }
    ServisListPage* listPage(const QString& treeEntry) const;
    BackupPage* backupPage() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openDatasets();
    void closeDatasets();
    void choose(QTreeWidgetItem* item);

    data::Dm1& m_dm1;
    data::Dm2* m_dm2 = nullptr;
    QTreeWidget* m_tree = nullptr;
    QStackedWidget* m_pages = nullptr;
    QPushButton* m_close = nullptr;
    QHash<QString, QWidget*> m_pageOf;
    QList<db::Dataset*> m_edited;     // the lists of the pages
    QList<db::Dataset*> m_openedHere; // those of them this window opened
    std::unique_ptr<app::WheelToArrows> m_wheel;
    bool m_opened = false;
    bool m_closed = false;
};

} // namespace tirsa::settings
