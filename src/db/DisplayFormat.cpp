/*
 * Turns stored values into the text a cell shows, with Turkish separators. Numbers go through a
 * small reading of Delphi-style masks. Dates have their mask translated to Qt letters once and are
 * then filled from calendar arithmetic, with one compiled format cached per thread. value()
 * chooses number(), date() or locale output by the field kind, the variant's type and the format.
 * Formats with names or quotes, and years outside 1 to 9999, go to QLocale on the Qt pattern.
 */
#include "DisplayFormat.h"

#include "JetDate.h"

#include <QVarLengthArray>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace tirsa::db::DisplayFormat {

const QLocale& turkish()
{
    // Built once on first use; group separators stay on in toString output, which is why value()
    // strips dots where plain numbers are wanted.
    static const QLocale loc = [] {
        QLocale l(QLocale::Turkish, QLocale::Turkey);
        l.setNumberOptions(QLocale::DefaultNumberOptions);
        return l;
    }();
    return loc;
}

QString number(double value, const QString& format)
{
    // The mask is read only by counting. A comma before the dot turns on grouping, each 0 before
    // it is a minimum integer digit, each 0 after it a kept decimal and each # after it an
    // optional one. For "#,###0.00" that gives grouping, minInt 1, minFrac 2 and maxFrac 2.
    const int dot = format.indexOf(u'.');
    const QString intPart = dot < 0 ? format : format.left(dot);
    const QString fracPart = dot < 0 ? QString() : format.mid(dot + 1);
    const bool grouping = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));
    const int minFrac = int(fracPart.count(u'0'));
    const int maxFrac = minFrac + int(fracPart.count(u'#'));

    // The magnitude is rounded apart from the sign, so -0.004 under "0.00" shows as 0,00 and not
    // -0,00; with no required digit, zero prints nothing.
    const double scale = std::pow(10.0, maxFrac);
    double rounded = std::round(std::fabs(value) * scale) / scale;
    const bool negative = value < 0 && rounded != 0.0;
    if (rounded == 0.0 && minInt == 0 && minFrac == 0) return {};

    QString digits = QString::number(rounded, 'f', maxFrac);
    QString ip = digits, fp;
    if (const int d = digits.indexOf(u'.'); d >= 0) {
        ip = digits.left(d);
        fp = digits.mid(d + 1);
    }
    while (fp.size() > minFrac && fp.endsWith(u'0')) fp.chop(1);
    if (ip == u"0" && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(u'0');
    // Walks from the last digit and puts a dot before each full group of three that has digits to
    // its left, so 7500 under "#,###0.00" ends as 7.500,00.
    if (grouping && ip.size() > 3) {
        QString g;
        int n = 0;
        for (int i = int(ip.size()) - 1; i >= 0; --i) {
            g.prepend(ip[i]);
            if (++n % 3 == 0 && i > 0) g.prepend(u'.');
        }
        ip = g;
    }
    QString out = ip;
    if (!fp.isEmpty()) out += u',' + fp;
    if (negative) out.prepend(u'-');
    return out;
}

namespace {

// Delphi's letters as Qt's (m after h is minutes: "hh:nn" and "hh:mm" both read as time).
QString qtPattern(const QString& format)
{
    // afterHour is reset only by a day letter, so an m run anywhere after an hour, even past
    // separators, means minutes.
    QString qt;
    const QString f = format.toLower();
    bool afterHour = false;
    for (int i = 0; i < f.size();) {
        const QChar ch = f[i];
        int run = 1;
        while (i + run < f.size() && f[i + run] == ch) ++run;
        if (ch == u'd') {
            qt += QString(run, u'd');
            afterHour = false;
        } else if (ch == u'y')
            qt += run <= 2 ? u"yy"_s : u"yyyy"_s;
        else if (ch == u'h') {
            qt += QString(qMin(run, 2), u'H');
            afterHour = true;
        } else if (ch == u'n')
            qt += QString(qMin(run, 2), u'm');
        else if (ch == u'm') {
            qt += afterHour ? QString(qMin(run, 2), u'm') : QString(qMin(run, 4), u'M');
        } else if (ch == u's')
            qt += QString(qMin(run, 2), u's');
        else if (ch.isLetter())
            qt += u'\'' + QString(run, ch) + u'\'';
        else
            qt += QString(run, ch);
        i += run;
    }
    return qt;
}

// A date format read once into its parts, so that a column's cells are written by arithmetic:
// the program's dates have no time zone, and a local-time conversion per cell would cost a
// time-zone look-up each. Formats with month or day names are left to the locale.
struct CompiledDate {
    enum Part : char { Literal, Day, Month, Year2, Year4, Hour, Minute, Second };
    struct Piece {
        Part part;
        bool padded;
        QString text; // of a literal
    };
    QString format;
    QString qt;
    std::vector<Piece> pieces;
    bool byLocale = false;
};

CompiledDate compile(const QString& format)
{
    CompiledDate c;
    c.format = format;
    c.qt = qtPattern(format);
    // A quote of the format's own is Qt's to read.
    if (format.contains(u'\'')) c.byLocale = true;
    // Scans the Qt pattern, so quoted runs from qtPattern come back as literal pieces; an unclosed
    // quote hands the format to the locale.
    const QString& q = c.qt;
    for (int i = 0; i < q.size();) {
        const QChar ch = q[i];
        if (ch == u'\'') {
            const int end = int(q.indexOf(u'\'', i + 1));
            if (end < 0) {
                c.byLocale = true;
                break;
            }
            c.pieces.push_back({CompiledDate::Literal, false, q.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        int run = 1;
        while (i + run < q.size() && q[i + run] == ch) ++run;
        // Exactly two letters pad to two digits. Three or more d or M letters ask for names, which
        // only the locale writes.
        const bool two = run == 2;
        switch (ch.unicode()) {
        case u'd': c.pieces.push_back({CompiledDate::Day, two, {}}); break;
        case u'M': c.pieces.push_back({CompiledDate::Month, two, {}}); break;
        case u'y': c.pieces.push_back({run == 2 ? CompiledDate::Year2 : CompiledDate::Year4, true, {}}); break;
        case u'H': c.pieces.push_back({CompiledDate::Hour, two, {}}); break;
        case u'm': c.pieces.push_back({CompiledDate::Minute, two, {}}); break;
        case u's': c.pieces.push_back({CompiledDate::Second, two, {}}); break;
        default: c.pieces.push_back({CompiledDate::Literal, false, QString(run, ch)}); break;
        }
        if ((ch == u'd' || ch == u'M') && run > 2) c.byLocale = true;
        i += run;
    }
    return c;
}

// The format last used on this thread: a column asks for the same one cell after cell.
const CompiledDate& compiled(const QString& format)
{
    // The returned reference holds only until this thread asks for another format.
    thread_local CompiledDate last = compile(u"dd.mm.yyyy"_s);
    if (last.format != format) last = compile(format);
    return last;
}

// Year, month and day of a count of days since 1970-01-01 in the proleptic Gregorian calendar.
void civilFromDays(qint64 z, qint64& y, int& m, int& d)
{
    // Counts days from a March 1st, so the leap day ends each counted year; 146097 is the number
    // of days in 400 Gregorian years. Traced on 0, this gives era 4, doe 135080, yoe 369, doy 306
    // and mp 10, so day 1, month 1 and, after the January bump, year 1970.
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    if (m <= 2) ++y;
}

// A date's characters are gathered on the stack and made into a string once.
using DateChars = QVarLengthArray<char16_t, 32>;

void appendNumber(DateChars& out, qint64 n, int width)
{
    // Digits are built last first and copied back after the zero padding. Width pads but never
    // cuts: 7 at width 2 gives "07".
    char buf[24];
    int len = 0;
    qint64 v = n;
    do {
        buf[len++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (int i = len; i < width; ++i) out.append(u'0');
    while (len > 0) out.append(char16_t(buf[--len]));
}

} // namespace

QString date(double dayNumber, const QString& format)
{
    const CompiledDate& c = compiled(format);
    // Day 1899-12-30 is 25569 days before 1970-01-01.
    const double whole = std::floor(dayNumber);
    qint64 year = 0;
    int month = 0, day = 0;
    // The calendar arithmetic runs only for finite, bounded whole parts so that the cast stays in
    // range. Otherwise year stays 0 and the value goes to the locale. Day 25569 under "dd.mm.yyyy"
    // gives 01.01.1970.
    if (!c.byLocale && std::isfinite(dayNumber) && std::fabs(whole) < 3e6) civilFromDays(qint64(whole) - 25569, year, month, day);
    if (c.byLocale || year < 1 || year > 9999) return turkish().toString(JetDate::toDateTime(dayNumber), c.qt);
    const QTime t = JetDate::toTime(dayNumber);
    DateChars out;
    for (const CompiledDate::Piece& p : c.pieces) {
        switch (p.part) {
        case CompiledDate::Literal: out.append(reinterpret_cast<const char16_t*>(p.text.constData()), p.text.size()); break;
        case CompiledDate::Day: appendNumber(out, day, p.padded ? 2 : 1); break;
        case CompiledDate::Month: appendNumber(out, month, p.padded ? 2 : 1); break;
        case CompiledDate::Year2: appendNumber(out, year % 100, 2); break;
        case CompiledDate::Year4: appendNumber(out, year, 4); break;
        case CompiledDate::Hour: appendNumber(out, t.hour(), p.padded ? 2 : 1); break;
        case CompiledDate::Minute: appendNumber(out, t.minute(), p.padded ? 2 : 1); break;
        case CompiledDate::Second: appendNumber(out, t.second(), p.padded ? 2 : 1); break;
        }
    }
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

QString value(const QVariant& v, FieldKind kind, const QString& format)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QByteArray) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    // With no format, a whole day number shows its date only, and a fraction of less than one day
    // either way shows its time only. Anything else shows both.
    if (kind == FieldKind::Date) {
        if (!ok) return v.toString();
        if (!format.isEmpty()) return date(d, format);
        const bool hasTime = d != std::floor(d);
        const bool dateOnly = d == std::floor(d);
        if (dateOnly) return date(d, u"dd.mm.yyyy"_s);
        if (std::fabs(d) < 1.0 && hasTime) return date(d, u"hh:nn"_s);
        return date(d, u"dd.mm.yyyy hh:nn"_s);
    }
    // A date format on a number the engine could not call a date (a column of a union on the
    // server) shows the day number as the date it is.
    if (ok && (format.contains(u"yyyy"_s) || format.contains(u"hh:nn"_s))) return date(d, format);
    // Strings never get a numeric mask; a numeric string falls through to the kind checks.
    if (!format.isEmpty() && ok && v.typeId() != QMetaType::QString) return number(d, format);
    if (kind == FieldKind::Currency && ok) return number(d, u"#,##0.00"_s);
    // Shortest round-trip digits with the Turkish group dots removed: 1234.5 shows as 1234,5.
    if ((kind == FieldKind::Single || kind == FieldKind::Float) && ok)
        return turkish().toString(d, 'f', QLocale::FloatingPointShortest).remove(u'.');
    if (v.typeId() == QMetaType::Double) return turkish().toString(v.toDouble(), 'g', 15).remove(u'.');
    return v.toString();
}

} // namespace tirsa::db::DisplayFormat
