#pragma once

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QTime>

class QCalendarWidget;

namespace tirsa::app {

// What a clerk types into a date box: "15.06.1985", "15061985", "1.6.1985", "1.6.85", "15/6/85",
// "15.6" (this year), "15" (this month). A two-digit year is read in the hundred years that run
// from 79 years before `today`'s year to 20 after it, so "85" is 1985 and "30" is 2030 in 2026.
// Empty text is no date. `ok` is false when the text names no day of the calendar.
struct TypedDate {
    bool ok = false;
    QDate date; // null for an empty text
};
TypedDate parseTypedDate(const QString& text, const QDate& today = QDate::currentDate());

// What a clerk types into a time box: "09:30", "0930", "930", "9.30", "9" (on the hour).
struct TypedTime {
    bool ok = false;
    QTime time; // null for an empty text
};
TypedTime parseTypedTime(const QString& text);

// What the date and time boxes share: what is typed is taken when the box is left or Enter is
// pressed; a text that does not convert is refused with a message naming the caption, and the box
// shows its last value again.
class TypedInput : public QLineEdit {
    Q_OBJECT
public:
    // `kind` names what the box takes in the message ("tarih"), `hint` shows how to type it.
    TypedInput(const QString& kind, const QString& hint, QWidget* parent);

    // The caption named in the message about a wrong value.
    void setCaption(const QString& caption) { m_caption = caption; }
    // Takes what is typed now. Returns false (after the message) when it does not convert.
    bool commit();
    bool hasPendingText() const { return text() != m_shown; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Shows `text` as the value taken.
    void showTaken(const QString& text);
    // Keeps and shows the value `text` spells, signalling a change; false when it spells none.
    virtual bool take(const QString& text) = 0;

private:
    QString m_kind, m_hint;
    QString m_shown;
    QString m_caption;
};

// The program's date box: a text box that takes a date typed in any of the usual ways and shows it
// "dd.MM.yyyy", with a calendar behind its button (or Alt+Down, F4). Deleting the whole text
// empties the date. Tab always moves on.
class DateInput : public TypedInput {
    Q_OBJECT
public:
    explicit DateInput(QWidget* parent = nullptr);

    // The date last taken or set; null when empty.
    QDate date() const { return m_date; }
    // Shows `date` (null: empty) without signalling.
    void setDate(const QDate& date);

    void showCalendar();
    QCalendarWidget* calendar() const;

Q_SIGNALS:
    // The user entered another date (null: emptied the box).
    void dateEntered(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool take(const QString& text) override;

private:
    QDate m_date;
    QAction* m_button = nullptr;
    QPointer<QWidget> m_popup;
    QCalendarWidget* m_calendar = nullptr;
};

// The program's time box: takes a time of day typed as above and shows it "HH:mm"; a time the day
// does not have is refused.
class TimeInput : public TypedInput {
    Q_OBJECT
public:
    explicit TimeInput(QWidget* parent = nullptr);

    QTime time() const { return m_time; }
    void setTime(const QTime& time);

Q_SIGNALS:
    void timeEntered(const QTime& time);

protected:
    bool take(const QString& text) override;

private:
    QTime m_time;
};

} // namespace tirsa::app
