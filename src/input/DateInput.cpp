#include "DateInput.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMessageBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::input {

namespace {

const QString kDateFormat = u"dd.MM.yyyy"_s;
const QString kTimeFormat = u"HH:mm"_s;

// Years a typed date may name; anything else is a slip of the finger.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2999;

// The century that puts a two-digit year no more than 79 years back and 20 years ahead of today,
// or, for a date that cannot lie ahead, the one that puts the day itself no later than today.
int fullYear(int twoDigits, int month, int day, const QDate& today, TwoDigitYears years)
{
    const int thisYear = today.year();
    int year = thisYear / 100 * 100 + twoDigits;
    if (years == TwoDigitYears::Past) {
        if (year > thisYear || (year == thisYear && (month > today.month() || (month == today.month() && day > today.day())))) year -= 100;
        return year;
    }
    if (year > thisYear + 20) year -= 100;
    if (year < thisYear - 79) year += 100;
    return year;
}

ErrorBox& errorBox()
{
    static ErrorBox box = [](QWidget* parent, const QString& text) { QMessageBox::critical(parent, QString(), text); };
    return box;
}

bool allDigits(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QStringList parts(const QString& text, const QString& separators)
{
    return text.trimmed().split(QRegularExpression(u"[%1]+"_s.arg(separators)), Qt::SkipEmptyParts);
}

} // namespace

void setErrorBox(ErrorBox box) { errorBox() = std::move(box); }

TypedDate parseTypedDate(const QString& text, const QDate& today, TwoDigitYears years)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {true, {}};
    QStringList p = parts(t, uR"(./\-, )"_s);
    if (p.isEmpty()) return {}; // separators only
    for (const QString& s : std::as_const(p))
        if (!allDigits(s)) return {};
    // Digits without separators: d, dd, ddMM, ddMMyy, ddMMyyyy.
    if (p.size() == 1) {
        const QString d = p.first();
        switch (d.size()) {
        case 1:
        case 2: p = {d}; break;
        case 4: p = {d.left(2), d.mid(2, 2)}; break;
        case 6: p = {d.left(2), d.mid(2, 2), d.mid(4, 2)}; break;
        case 8: p = {d.left(2), d.mid(2, 2), d.mid(4, 4)}; break;
        default: return {};
        }
    }
    if (p.size() > 3 || p[0].size() > 2 || (p.size() > 1 && p[1].size() > 2)) return {};
    const int day = p[0].toInt();
    const int month = p.size() > 1 ? p[1].toInt() : today.month();
    int year = today.year();
    if (p.size() > 2) {
        if (p[2].size() == 2)
            year = fullYear(p[2].toInt(), month, day, today, years);
        else if (p[2].size() == 4)
            year = p[2].toInt();
        else
            return {};
    }
    if (year < kFirstYear || year > kLastYear) return {};
    const QDate d(year, month, day);
    if (!d.isValid()) return {};
    return {true, d};
}

TypedTime parseTypedTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {true, {}};
    QStringList p = parts(t, u":., "_s);
    if (p.isEmpty()) return {}; // separators only
    for (const QString& s : std::as_const(p))
        if (!allDigits(s)) return {};
    if (p.size() == 1) {
        const QString d = p.first();
        if (d.size() == 3)
            p = {d.left(1), d.mid(1)};
        else if (d.size() == 4)
            p = {d.left(2), d.mid(2)};
        else if (d.size() > 4)
            return {};
    }
    if (p.size() > 2 || p[0].size() > 2 || (p.size() == 2 && p[1].size() > 2)) return {};
    const int hour = p[0].toInt(), minute = p.size() == 2 ? p[1].toInt() : 0;
    if (hour > 23 || minute > 59) return {};
    return {true, QTime(hour, minute)};
}

// ---------------------------------------------------------------- TypedInput

TypedInput::TypedInput(const QString& kind, const QString& hint, QWidget* parent)
    : QLineEdit(parent)
    , m_kind(kind)
    , m_hint(hint)
{
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (hasPendingText()) commit();
    });
}

void TypedInput::showTaken(const QString& text)
{
    m_shown = text;
    setText(text);
    setCursorPosition(0);
}

bool TypedInput::commit()
{
    if (!hasPendingText() || take(text())) return true;
    // Leaving the box for the message box itself must not ask again, nor a button that asks
    // for the value right after the click that left the box was refused.
    if (m_refusing || m_refusedNow) return false;
    const QString wrong = text().trimmed();
    const QString caption = m_caption.trimmed();
    const QString what = caption.isEmpty() ? u"\"%1\" geçerli bir %2 değil."_s.arg(wrong, m_kind)
                                           : u"\"%1\" için girilen \"%2\" geçerli bir %3 değil."_s.arg(caption, wrong, m_kind);
    m_refusing = true;
    errorBox()(window(), what + u'\n' + m_hint);
    m_refusing = false;
    m_refusedNow = true;
    QTimer::singleShot(0, this, [this] { m_refusedNow = false; });
    // The clerk corrects what was typed, in place: the focus stays here, or comes back once the
    // focus change that left the box is over.
    selectAll();
    if (!hasFocus()) {
        QTimer::singleShot(0, this, [this] {
            if (!hasPendingText() || !isVisible()) return;
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
    }
    return false;
}

bool TypedInput::event(QEvent* event)
{
    // Escape belongs to the box while it holds a text not taken, before any window shortcut.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && hasPendingText()) {
        event->accept();
        return true;
    }
    // Tab and Backtab move on only with a value taken.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            !commit()) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TypedInput::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && hasPendingText()) {
        // Back to the value taken; the window stays open.
        setText(m_shown);
        selectAll();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A refused value keeps Enter from pressing the dialog's default button.
        if (!commit()) return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------- DateInput

DateInput::DateInput(QWidget* parent)
    : TypedInput(u"tarih"_s, u"Tarihi gün.ay.yıl olarak yazın, örneğin 15.06.1985."_s, parent)
{
    // Digits and the usual separators; a letter never gets in.
    setValidator(new QRegularExpressionValidator(QRegularExpression(uR"([0-9./\-, ]*)"_s), this));
    setMaxLength(10);
    m_button = addAction(QIcon(u":/tirsa/input/calendar.svg"_s), QLineEdit::TrailingPosition);
    m_button->setToolTip(u"Takvim"_s);
    connect(m_button, &QAction::triggered, this, &DateInput::showCalendar);
    setMinimumWidth(fontMetrics().horizontalAdvance(u"00.00.00000"_s) + 28);
}

void DateInput::setDate(const QDate& date)
{
    m_date = date.isValid() ? date : QDate();
    showTaken(m_date.isValid() ? m_date.toString(kDateFormat) : QString());
}

bool DateInput::take(const QString& text)
{
    const TypedDate typed = parseTypedDate(text, QDate::currentDate(), m_years);
    if (!typed.ok) return false;
    const bool changed = typed.date != m_date;
    setDate(typed.date);
    if (changed) Q_EMIT dateEntered(m_date);
    return true;
}

QCalendarWidget* DateInput::calendar() const { return m_calendar; }

void DateInput::showCalendar()
{
    if (isReadOnly() || !isEnabled()) return;
    if (!m_popup) {
        // A child of the box, so opening it does not count as leaving the box.
        m_popup = new QWidget(this, Qt::Popup);
        m_popup->setObjectName(u"CalendarPopup"_s);
        auto* l = new QVBoxLayout(m_popup);
        l->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setGridVisible(true);
        l->addWidget(m_calendar);
        auto pick = [this](const QDate& d) {
            m_popup->hide();
            setText(d.toString(kDateFormat));
            commit();
            setFocus(Qt::PopupFocusReason);
        };
        connect(m_calendar, &QCalendarWidget::clicked, this, pick);
        connect(m_calendar, &QCalendarWidget::activated, this, pick);
    }
    const TypedDate typed = parseTypedDate(text(), QDate::currentDate(), m_years);
    m_calendar->setSelectedDate(typed.ok && typed.date.isValid() ? typed.date : QDate::currentDate());
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateInput::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier)) {
        showCalendar();
        return;
    }
    TypedInput::keyPressEvent(event);
}

// ---------------------------------------------------------------- TimeInput

TimeInput::TimeInput(QWidget* parent)
    : TypedInput(u"saat"_s, u"Saati saat:dakika olarak yazın, örneğin 09:30."_s, parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9:. ]*"_s), this));
    setMaxLength(5);
    setMinimumWidth(fontMetrics().horizontalAdvance(u"00:000"_s) + 12);
}

void TimeInput::setTime(const QTime& time)
{
    m_time = time.isValid() ? QTime(time.hour(), time.minute()) : QTime();
    showTaken(m_time.isValid() ? m_time.toString(kTimeFormat) : QString());
}

bool TimeInput::take(const QString& text)
{
    const TypedTime typed = parseTypedTime(text);
    if (!typed.ok) return false;
    const bool changed = typed.time != m_time;
    setTime(typed.time);
    if (changed) Q_EMIT timeEntered(m_time);
    return true;
}

} // namespace tirsa::input
