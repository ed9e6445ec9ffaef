#pragma once

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QTime>

#include <functional>

class QCalendarWidget;

namespace tirsa::input {

// How a two-digit year is read. Around: the hundred years that run from 79 years before
// `today`'s year to 20 after it, so "85" is 1985 and "30" is 2030 in 2026. Past: the hundred
// years up to `today`, for a date that cannot lie ahead (a birth date): "46" is 1946 and a day
// later this year than today is a hundred years back.
enum class TwoDigitYears { Around, Past };

// What a clerk types into a date box: "15.06.1985", "15061985", "1.6.1985", "1.6.85", "15/6/85",
// "15.6" (this year), "15" (this month). Empty text is no date. `ok` is false when the text names
// no day of the calendar.
struct TypedDate {
    bool ok = false;
    QDate date; // null for an empty text
};
TypedDate parseTypedDate(const QString& text, const QDate& today = QDate::currentDate(), TwoDigitYears years = TwoDigitYears::Around);

// What a clerk types into a time box: "09:30", "0930", "930", "9.30", "9" (on the hour).
struct TypedTime {
    bool ok = false;
    QTime time; // null for an empty text
};
TypedTime parseTypedTime(const QString& text);

// The box a refused value's message goes through. The program points it at its own message boxes
// (which tests script); left alone it is a plain Qt error box.
using ErrorBox = std::function<void(QWidget* parent, const QString& text)>;
void setErrorBox(ErrorBox box);

// What the date and time boxes share: what is typed is taken when the box is left or Enter is
// pressed. A text that does not convert is refused with a message naming the caption; the focus
// then stays in (or comes back to) the box with the typed text selected, so it can be corrected
// at once; Escape brings back the value taken.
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
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Shows `text` as the value taken.
    void showTaken(const QString& text);
    // Keeps and shows the value `text` spells, signalling a change; false when it spells none.
    virtual bool take(const QString& text) = 0;

private:
    QString m_kind, m_hint;
    QString m_shown;
    QString m_caption;
    bool m_refusing = false;   // while the message about a refused value is up
    bool m_refusedNow = false; // refused in this pass of the event loop
};

// The program's date box: a text box that takes a date typed in any of the usual ways and shows it
// "dd.MM.yyyy", with a calendar behind its button (or Alt+Down, F4). Deleting the whole text
// empties the date. Tab moves on unless the typed text is refused.
class DateInput : public TypedInput {
    Q_OBJECT
public:
    explicit DateInput(QWidget* parent = nullptr);

    // The date last taken or set; null when empty.
    QDate date() const { return m_date; }
    // Shows `date` (null: empty) without signalling.
    void setDate(const QDate& date);

    // A date that cannot lie ahead (a birth date): a two-digit year is read in the hundred years
    // up to today.
    void setPastOnly(bool pastOnly) { m_years = pastOnly ? TwoDigitYears::Past : TwoDigitYears::Around; }
    bool isPastOnly() const { return m_years == TwoDigitYears::Past; }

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
    TwoDigitYears m_years = TwoDigitYears::Around;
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

} // namespace tirsa::input
