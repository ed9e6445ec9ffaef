#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QList>

class QPushButton;
class QVBoxLayout;

namespace tirsa::app {

// The row of buttons at a dialog's foot, pressed to its right edge. Its buttons are no
// auto-default ones: Enter in an input does not press them.
class ButtonRow : public QHBoxLayout {
public:
    explicit ButtonRow(QWidget* owner);

    // A new button at `place` among the row's buttons (0 leftmost, -1 after the last).
    QPushButton* addButton(const QString& text, const QString& objectName = {}, int place = -1);
    // The row's buttons in this order, left to right; buttons not named keep their order after them.
    void arrange(const QList<QPushButton*>& order);
    const QList<QPushButton*>& buttons() const { return m_buttons; }

private:
    QWidget* m_owner;
    QList<QPushButton*> m_buttons;
};

// Paints a button `background` with white text.
void colourButton(QPushButton* button, const QColor& background);

// A dialog with its inputs in body() above a row of buttons: "Kaydet" runs save() (which closes
// the dialog when it succeeds), "Kapat" rejects.
class ButtonDialog : public QDialog {
    Q_OBJECT
public:
    explicit ButtonDialog(QWidget* parent = nullptr);

    // Where the dialog's own inputs go.
    QWidget* body() const { return m_body; }
    ButtonRow* buttonRow() const { return m_row; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }
    // A band above the body (the white header of the record windows).
    void setHeader(QWidget* header);

    // "Kaydet". Returns whether it saved.
    virtual bool save() = 0;

protected:
    // The buttons are made before the inputs, so without this Tab would reach them first and the
    // dialog would open on "Kaydet": a first Space would save an empty record.
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_body = nullptr;
    ButtonRow* m_row = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace tirsa::app
