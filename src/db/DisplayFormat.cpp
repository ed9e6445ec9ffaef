#include "DisplayFormat.h"

#include "JetDate.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace tirsa::db::DisplayFormat {

const QLocale& turkish()
{
    static const QLocale loc = [] {
        QLocale l(QLocale::Turkish, QLocale::Turkey);
        l.setNumberOptions(QLocale::DefaultNumberOptions);
        return l;
    }();
    return loc;
}

QString number(double value, const QString& format)
{
    const int dot = format.indexOf(u'.');
    const QString intPart = dot < 0 ? format : format.left(dot);
    const QString fracPart = dot < 0 ? QString() : format.mid(dot + 1);
    const bool grouping = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));
    const int minFrac = int(fracPart.count(u'0'));
    const int maxFrac = minFrac + int(fracPart.count(u'#'));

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

QString date(double dayNumber, const QString& format)
{
    // Delphi's letters: m after h is minutes ("hh:nn" and "hh:mm" both read as time).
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
    return turkish().toString(JetDate::toDateTime(dayNumber), qt);
}

QString value(const QVariant& v, FieldKind kind, const QString& format)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QByteArray) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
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
    if (!format.isEmpty() && ok && v.typeId() != QMetaType::QString) return number(d, format);
    if (kind == FieldKind::Currency && ok) return number(d, u"#,##0.00"_s);
    if ((kind == FieldKind::Single || kind == FieldKind::Float) && ok)
        return turkish().toString(d, 'f', QLocale::FloatingPointShortest).remove(u'.');
    if (v.typeId() == QMetaType::Double) return turkish().toString(v.toDouble(), 'g', 15).remove(u'.');
    return v.toString();
}

} // namespace tirsa::db::DisplayFormat
