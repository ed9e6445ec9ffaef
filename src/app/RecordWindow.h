#pragma once

#include <QDialog>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace tirsa::db {
class Dataset;
}

namespace tirsa::app {

// The record-window pattern: a modal dialog editing the current row of a shared dataset, which
// the list window has put into insert or edit mode. "Kaydet" posts and closes; every other way
// out (Kapat, Escape, the close box) cancels what is pending. A database error on "Kaydet" keeps
// the window open with the values entered.
class RecordWindow : public QDialog {
    Q_OBJECT
public:
    RecordWindow(db::Dataset& shared, const QString& windowClass, QWidget* parent = nullptr);

    db::Dataset& shared() const { return m_shared; }
    // Where the window's own fields go.
    QWidget* body() const { return m_body; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }

    // Runs after a successful post, before the window closes (the official forms offer their
    // printout here).
    void setAfterSave(std::function<void()> fn) { m_afterSave = std::move(fn); }

    // "Kaydet". Returns whether the row was saved.
    bool save();

    void done(int result) override;

private:
    db::Dataset& m_shared;
    QWidget* m_body = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    std::function<void()> m_afterSave;
};

} // namespace tirsa::app
