/*
 * Reads a PostgreSQL INSERT or UPDATE to find the table it writes and the values it gives named
 * columns, then checks one value against a column type. writtenTable only matches the statement
 * head. writtenValues uses JetSelect's top-level tokens to split the column list, the VALUES rows
 * and the SET assignments, and resolves each $n through the caller's callback. refusalOf returns
 * an empty string when the value fits, else the refusal sentence. Expressions that are neither
 * literals nor parameters are dropped, so only values known before execution get checked.
 */
#include "PgRefusal.h"

#include "JetDdl.h"
#include "JetSelect.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tirsa::db::PgRefusal {

namespace {

const auto kOpts = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;
// Either a double-quoted identifier with "" as an escaped quote, or a bare one starting with a
// letter or underscore.
const QString kName = uR"((?:"(?:[^"]|"")+"|[\p{L}_][\p{L}\p{N}_$]*))"_s;

QString unquoted(QString name)
{
    name = name.trimmed();
    // The size check keeps a lone " unchanged; "a""b" becomes a"b.
    if (name.startsWith(u'"') && name.endsWith(u'"') && name.size() >= 2) return name.mid(1, name.size() - 2).replace(u"\"\""_s, u"\""_s);
    return name;
}

// The parts of sql[from, to) between its commas outside parentheses and quotes.
QStringList splitTopLevel(const QString& sql, int from, int to)
{
    QStringList parts;
    int start = from;
    for (const JetSelect::Token& t : JetSelect::topLevelTokens(sql, from, to)) {
        if (t.kind != JetSelect::Token::Kind::Comma) continue;
        parts << sql.mid(start, t.pos - start);
        start = t.end;
    }
    // The part after the last comma; an empty range still yields one empty part.
    parts << sql.mid(start, to - start);
    return parts;
}

// A value written as a literal or a parameter, as text; nullopt for anything else.
std::optional<QString> valueOf(const QString& expression, const std::function<std::optional<QString>(int)>& param)
{
    const QString e = expression.trimmed();
    static const QRegularExpression parameter(uR"(^\$(\d+)(?:::\w+)?$)"_s);
    // $2 or $2::int both ask the callback for parameter 2, which may itself give nullopt.
    if (const auto m = parameter.match(e); m.hasMatch()) return param(m.captured(1).toInt());
    // 'it''s' becomes it's.
    if (e.size() >= 2 && e.startsWith(u'\'') && e.endsWith(u'\'')) return e.mid(1, e.size() - 2).replace(u"''"_s, u"'"_s);
    static const QRegularExpression number(uR"(^[-+]?\d+(?:\.\d*)?(?:[eE][-+]?\d+)?$)"_s);
    // Numbers are kept exactly as written, such as -1.5e3.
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
    using JetSelect::Token;
    QList<Written> written;
    const auto add = [&](const QString& column, const QString& expression) {
        if (const auto v = valueOf(expression, param)) written << Written{unquoted(column), *v};
    };
    static const QRegularExpression insert(uR"(^\s*INSERT\s+INTO\s+%1\s*\()"_s.arg(kName), kOpts);
    static const QRegularExpression update(uR"(^\s*UPDATE\s+%1\s+SET\s)"_s.arg(kName), kOpts);
    const int n = int(pgText.size());
    if (const auto m = insert.match(pgText); m.hasMatch()) {
        // The column list, VALUES, then each row (…), (…) up to whatever follows them.
        const QList<Token> tokens = JetSelect::topLevelTokens(pgText, int(m.capturedEnd()) - 1, n);
        // The regex ends just past the column list's "(", so scanning from one character back
        // makes that parenthesis the first token. Any other shape, such as INSERT … SELECT, yields
        // no values.
        if (tokens.size() < 2 || tokens[0].kind != Token::Kind::Paren || !JetSelect::isWord(tokens[1], u"VALUES")) return {};
        const QStringList columns = splitTopLevel(pgText, tokens[0].pos + 1, tokens[0].end);
        // Rows end at the first word after VALUES, such as ON CONFLICT or RETURNING.
        for (qsizetype i = 2; i < tokens.size() && tokens[i].kind != Token::Kind::Word; ++i) {
            if (tokens[i].kind != Token::Kind::Paren) continue;
            const QStringList row = splitTopLevel(pgText, tokens[i].pos + 1, tokens[i].end);
            // Values or columns beyond the shorter of the two lists are ignored.
            for (qsizetype c = 0; c < std::min(row.size(), columns.size()); ++c) add(columns[c], row[c]);
        }
    } else if (const auto m = update.match(pgText); m.hasMatch()) {
        // The SET list ends at its first WHERE, RETURNING or FROM outside quotes and parentheses.
        const int from = int(m.capturedEnd());
        int end = n;
        for (const Token& t : JetSelect::topLevelTokens(pgText, from, n)) {
            if (JetSelect::isWord(t, u"WHERE") || JetSelect::isWord(t, u"RETURNING") || JetSelect::isWord(t, u"FROM")) {
                end = t.pos;
                break;
            }
        }
        for (const QString& assignment : splitTopLevel(pgText, from, end)) {
            const qsizetype eq = assignment.indexOf(u'=');
            // Split at the first "=", so a = b = c gives column a and expression b = c; a part
            // with nothing before "=" is skipped.
            if (eq > 0) add(assignment.left(eq), assignment.mid(eq + 1));
        }
    }
    return written;
}

QString refusalOf(const QString& label, const TypeInfo& type, const QString& value)
{
    const auto integerIn = [&](qint64 lo, qint64 hi) {
        bool ok = false;
        // toLongLong rejects text like 1.0, so decimals are refused for every integer kind.
        const qint64 n = value.trimmed().toLongLong(&ok);
        return ok && n >= lo && n <= hi;
    };
    const auto isNumber = [&] {
        bool ok = false;
        value.trimmed().toDouble(&ok);
        return ok;
    };
    switch (type.kind) {
    // Width 0 means no limit; the length counts UTF-16 code units.
    case FieldKind::Text: return type.width > 0 && value.size() > type.width ? refusalSentence(label, type) : QString();
    case FieldKind::Byte: return integerIn(0, 255) ? QString() : refusalSentence(label, type);
    case FieldKind::Short: return integerIn(-32768, 32767) ? QString() : refusalSentence(label, type);
    case FieldKind::Long: return integerIn(-2147483648LL, 2147483647LL) ? QString() : refusalSentence(label, type);
    // Only -1, 0 and 1 pass.
    case FieldKind::Boolean: return integerIn(-1, 1) ? QString() : refusalSentence(label, type);
    case FieldKind::Date:
    case FieldKind::Currency:
    case FieldKind::Single:
    // A date passes only as numeric text; '2000-01-01' is refused.
    case FieldKind::Float: return isNumber() ? QString() : refusalSentence(label, type);
    // Other kinds are never refused here.
    default: return {};
    }
}

} // namespace tirsa::db::PgRefusal
