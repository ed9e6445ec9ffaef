#include "PgRefusal.h"

#include "JetDdl.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tirsa::db::PgRefusal {

namespace {

const auto kOpts = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;
const QString kName = uR"((?:"(?:[^"]|"")+"|[\p{L}_][\p{L}\p{N}_$]*))"_s;

QString unquoted(QString name)
{
    name = name.trimmed();
    if (name.startsWith(u'"') && name.endsWith(u'"') && name.size() >= 2) return name.mid(1, name.size() - 2).replace(u"\"\""_s, u"\""_s);
    return name;
}

// Splits at the commas outside parentheses and quotes.
QStringList splitTopLevel(QStringView text)
{
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype close = text.indexOf(c, i + 1);
            if (close < 0) break;
            i = close; // a doubled quote reopens at once and is scanned the same way
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << text.mid(start, i - start).toString();
            start = i + 1;
        }
    }
    parts << text.mid(start).toString();
    return parts;
}

// The closing parenthesis of the one at `open`, or -1.
qsizetype closing(QStringView text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype close = text.indexOf(c, i + 1);
            if (close < 0) return -1;
            i = close;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// A value written as a literal or a parameter, as text; nullopt for anything else.
std::optional<QString> valueOf(const QString& expression, const std::function<std::optional<QString>(int)>& param)
{
    const QString e = expression.trimmed();
    static const QRegularExpression parameter(uR"(^\$(\d+)(?:::\w+)?$)"_s);
    if (const auto m = parameter.match(e); m.hasMatch()) return param(m.captured(1).toInt());
    if (e.size() >= 2 && e.startsWith(u'\'') && e.endsWith(u'\'')) return e.mid(1, e.size() - 2).replace(u"''"_s, u"'"_s);
    static const QRegularExpression number(uR"(^[-+]?\d+(?:\.\d*)?(?:[eE][-+]?\d+)?$)"_s);
    if (number.match(e).hasMatch()) return e;
    return std::nullopt;
}

} // namespace

QString writtenTable(const QString& pgText)
{
    static const QRegularExpression target(uR"(^\s*(?:INSERT\s+INTO|UPDATE)\s+(%1))"_s.arg(kName), kOpts);
    const auto m = target.match(pgText);
    return m.hasMatch() ? unquoted(m.captured(1)) : QString();
}

QList<Written> writtenValues(const QString& pgText, const std::function<std::optional<QString>(int)>& param)
{
    QList<Written> written;
    const auto add = [&](const QString& column, const QString& expression) {
        if (const auto v = valueOf(expression, param)) written << Written{unquoted(column), *v};
    };
    static const QRegularExpression insert(uR"(^\s*INSERT\s+INTO\s+%1\s*\()"_s.arg(kName), kOpts);
    static const QRegularExpression update(uR"(^\s*UPDATE\s+%1\s+SET\s)"_s.arg(kName), kOpts);
    if (const auto m = insert.match(pgText); m.hasMatch()) {
        const qsizetype open = m.capturedEnd() - 1;
        const qsizetype close = closing(pgText, open);
        if (close < 0) return {};
        const QStringList columns = splitTopLevel(QStringView(pgText).mid(open + 1, close - open - 1));
        static const QRegularExpression values(uR"(\G\s*VALUES\s*)"_s, kOpts);
        auto v = values.match(pgText, close + 1);
        if (!v.hasMatch()) return {};
        // Every row of VALUES (…), (…).
        qsizetype at = v.capturedEnd();
        while (at < pgText.size() && pgText[at] == u'(') {
            const qsizetype end = closing(pgText, at);
            if (end < 0) break;
            const QStringList row = splitTopLevel(QStringView(pgText).mid(at + 1, end - at - 1));
            for (qsizetype i = 0; i < std::min(row.size(), columns.size()); ++i) add(columns[i], row[i]);
            at = end + 1;
            while (at < pgText.size() && (pgText[at].isSpace() || pgText[at] == u',')) ++at;
        }
    } else if (const auto m = update.match(pgText); m.hasMatch()) {
        QStringView rest = QStringView(pgText).mid(m.capturedEnd());
        static const QRegularExpression tail(uR"(\s(?:WHERE|RETURNING|FROM)\s)"_s, kOpts);
        // The SET list ends at its first WHERE, RETURNING or FROM outside quotes and parentheses.
        qsizetype end = rest.size();
        for (auto it = tail.globalMatch(rest); it.hasNext();) {
            const auto t = it.next();
            const QStringView before = rest.first(t.capturedStart());
            if (before.count(u'\'') % 2 == 0 && before.count(u'(') == before.count(u')')) {
                end = t.capturedStart();
                break;
            }
        }
        for (const QString& assignment : splitTopLevel(rest.first(end))) {
            const qsizetype eq = assignment.indexOf(u'=');
            if (eq > 0) add(assignment.left(eq), assignment.mid(eq + 1));
        }
    }
    return written;
}

QString refusalOf(const QString& label, const TypeInfo& type, const QString& value)
{
    const auto integerIn = [&](qint64 lo, qint64 hi) {
        bool ok = false;
        const qint64 n = value.trimmed().toLongLong(&ok);
        return ok && n >= lo && n <= hi;
    };
    const auto isNumber = [&] {
        bool ok = false;
        value.trimmed().toDouble(&ok);
        return ok;
    };
    switch (type.kind) {
    case FieldKind::Text: return type.width > 0 && value.size() > type.width ? refusalSentence(label, type) : QString();
    case FieldKind::Byte: return integerIn(0, 255) ? QString() : refusalSentence(label, type);
    case FieldKind::Short: return integerIn(-32768, 32767) ? QString() : refusalSentence(label, type);
    case FieldKind::Long: return integerIn(-2147483648LL, 2147483647LL) ? QString() : refusalSentence(label, type);
    case FieldKind::Boolean: return integerIn(-1, 1) ? QString() : refusalSentence(label, type);
    case FieldKind::Date:
    case FieldKind::Currency:
    case FieldKind::Single:
    case FieldKind::Float: return isNumber() ? QString() : refusalSentence(label, type);
    default: return {};
    }
}

} // namespace tirsa::db::PgRefusal
