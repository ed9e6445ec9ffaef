/*
 * Turns one value into the text a printout shows. Text that reads as a number is formatted as a
 * number. Dates and times become day numbers, so zeroEmpty and the date patterns both work on one
 * number. isDateFormat and percentFormat's pattern then choose between the date path, the "%W.Dx"
 * path and db::DisplayFormat's number path.
 */
#include "Formats.h"

#include "db/DisplayFormat.h"
#include "db/JetDate.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tirsa::report {

namespace {

// "%W.Dn" / "%W.Dm" of the original's Format(): W (the width) plays no part in print.
QString percentFormat(double v, const QString& format, bool* handled)
{
    static const QRegularExpression re(uR"(^%(\d*)\.?(\d*)([nmfd])$)"_s, QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(format);
    *handled = m.hasMatch();
    if (!*handled) return {};
    const QChar kind = m.captured(3).at(0).toLower();
    // Left-out decimals default to 2 for money and 0 otherwise: "%2.m" builds "#,##0.00", "%2.n"
    // builds "#,##0", and "%.3f" builds "0.000" with no thousands separator.
    const int decimals = m.captured(2).isEmpty() ? (kind == u'm' ? 2 : 0) : m.captured(2).toInt();
    // Kind d drops the fraction by converting toward zero: 3.9 gives "3" and -3.9 gives "-3".
    if (kind == u'd') return QString::number(qint64(v));
    QString pattern = (kind == u'f') ? u"0"_s : u"#,##0"_s;
    if (decimals > 0) pattern += u'.' + QString(decimals, u'0');
    QString s = db::DisplayFormat::number(v, pattern);
    // Liberation Sans has no lira sign, so money carries the letters the sign stands for.
    if (kind == u'm') s += u" TL"_s;
    return s;
}

} // namespace

bool isDateFormat(const QString& format)
{
    // Any format that does not open with '%' and holds neither '#' nor '0' counts as a date
    // format: "dd.mm.yyyy" does, "#,###0.00" does not.
    if (format.isEmpty() || format.startsWith(u'%')) return false;
    for (const QChar c : format)
        if (c == u'#' || c == u'0') return false;
    return true;
}

QString formatValue(const QVariant& value, db::FieldKind kind, const QString& format, bool zeroEmpty)
{
    if (!value.isValid() || value.isNull()) return {};
    if (value.typeId() == QMetaType::QByteArray) return {};
    const int t = value.typeId();
    const bool isDateValue = t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
    if (t == QMetaType::QString) {
        const QString s = value.toString();
        if (zeroEmpty && (s.trimmed().isEmpty() || s.trimmed() == u"0")) return {};
        // A number held as text still takes a number format.
        bool ok = false;
        const double d = s.toDouble(&ok);
        // Text that is not a number, or that has no format or a date format, prints as stored.
        if (!ok || format.isEmpty() || isDateFormat(format)) return s;
        return formatValue(d, kind, format, zeroEmpty);
    }
    const QVariant day = isDateValue ? db::JetDate::toDayNumber(value) : value;
    bool ok = false;
    const double d = day.toDouble(&ok);
    if (!ok) return value.toString();
    if (zeroEmpty && d == 0.0) return {};
    if (isDateFormat(format)) return db::DisplayFormat::date(d, format);
    if (format.isEmpty()) {
        if (isDateValue) return db::DisplayFormat::value(day, db::FieldKind::Date);
        return db::DisplayFormat::value(value, kind);
    }
    bool handled = false;
    const QString p = percentFormat(d, format, &handled);
    if (handled) return p;
    return db::DisplayFormat::number(d, format);
}

} // namespace tirsa::report
