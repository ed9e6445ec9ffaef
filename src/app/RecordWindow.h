#pragma once

#include "ButtonDialog.h"

#include <functional>

namespace tirsa::db {
class Dataset;
class DbError;
} // namespace tirsa::db

namespace tirsa::app {

// The record-window pattern: a modal dialog editing the current row of a shared dataset, which
// the list window has put into insert or edit mode. "Kaydet" posts and closes; every other way
// out (Kapat, Escape, the close box) cancels what is pending. A database error on "Kaydet" keeps
// the window open with the values entered.
//
// A window adds its own steps through beforeSave and afterSave, its own buttons through
// buttonRow(), and a question after the save through setSaveQuestion.
class RecordWindow : public ButtonDialog {
    Q_OBJECT
public:
    RecordWindow(db::Dataset& shared, const QString& windowClass, QWidget* parent = nullptr);

    db::Dataset& shared() const { return m_shared; }

    // Asked after a successful save, before the window closes; "Evet" runs `onYes` (the official
    // forms offer their printout so).
    void setSaveQuestion(const QString& question, std::function<void()> onYes);

    // "Kaydet": beforeSave, post, the saved row of the shared dataset read again, afterSave, the
    // question, close.
    // Returns whether the row was saved.
    bool save() final;

    void done(int result) override;

protected:
    // Before the post, the row still in its editing state: writes what is still being typed and
    // sets derived fields. Returning false (or a database error, which is reported) stops the
    // save and keeps the window open.
    virtual bool beforeSave() { return true; }
    // After the post and the saved row read again.
    virtual void afterSave() {}
    // After a save that met another clerk's loaded the other clerk's values into the row, which
    // stays in editing: shows the row again (every form of the window by default). A window
    // whose inputs follow values (enabled by another field) sets them again here.
    virtual void rowReloaded();
    // Tells the clerk why a post of the row failed: a refused value named by its caption, or the
    // other clerk's values loaded (after rowReloaded).
    void reportSaveError(const db::DbError& error);

private:
    db::Dataset& m_shared;
    QString m_question;
    std::function<void()> m_onYes;
};

} // namespace tirsa::app
