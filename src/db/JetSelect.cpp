#include "JetSelect.h"

#include "JetDdl.h"

#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

namespace tirsa::db::JetSelect {

namespace {

// Positions of the outer select list: [begin, end) between SELECT and its FROM.
bool selectListRange(const QString& sql, int& begin, int& end)
{
    static const QRegularExpression head(QStringLiteral(R"(^\s*select\s+(?:distinct\s+|distinctrow\s+|all\s+)?(?:top\s+\d+\s+)?)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(sql);
    if (!m.hasMatch()) return false;
    begin = m.capturedEnd();
    int depth = 0;
    QChar quote;
    for (int i = begin; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
            continue;
        }
        if (ch == u'\'' || ch == u'"') quote = ch;
        else if (ch == u'[') quote = u']';
        else if (ch == u'(') ++depth;
        else if (ch == u')') --depth;
        else if (depth == 0 && (ch == u'f' || ch == u'F') && i > 0 && !sql[i - 1].isLetterOrNumber() && sql[i - 1] != u'_'
                 && sql.mid(i, 4).compare(QStringLiteral("from"), Qt::CaseInsensitive) == 0
                 && (i + 4 >= sql.size() || !(sql[i + 4].isLetterOrNumber() || sql[i + 4] == u'_'))) {
            end = i;
            return true;
        }
    }
    return false;
}

} // namespace

QString qualifySelectItems(const QString& sql)
{
    int begin = 0, end = 0;
    if (!selectListRange(sql, begin, end)) return sql;
    static const QRegularExpression qualified(QStringLiteral(R"(^\s*(\[[^\]]+\]|\w+)\.(\[[^\]]+\]|\w+)\s*$)"));
    QString out;
    int depth = 0;
    QChar quote;
    int itemStart = begin;
    auto flush = [&](int itemEnd) {
        const QString item = sql.mid(itemStart, itemEnd - itemStart);
        const auto m = qualified.match(item);
        if (m.hasMatch()) {
            const QString name = unbracket(m.captured(1)) + u'.' + unbracket(m.captured(2));
            out += item.trimmed() + QStringLiteral(" AS ") + quoteIdent(name) + u' ';
        } else {
            out += item;
        }
    };
    for (int i = begin; i < end; ++i) {
        const QChar ch = sql[i];
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
            continue;
        }
        if (ch == u'\'' || ch == u'"') quote = ch;
        else if (ch == u'[') quote = u']';
        else if (ch == u'(') ++depth;
        else if (ch == u')') --depth;
        else if (ch == u',' && depth == 0) {
            flush(i);
            out += u',';
            itemStart = i + 1;
        }
    }
    flush(end);
    return sql.left(begin) + out + sql.mid(end);
}

QString dropOrderByInsideUnion(const QString& sql)
{
    // Top-level keyword positions, outside quotes and parentheses.
    struct Word {
        int pos;
        QString text;
    };
    QList<Word> words;
    int depth = 0;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
            continue;
        }
        if (ch == u'\'' || ch == u'"') quote = ch;
        else if (ch == u'[') quote = u']';
        else if (ch == u'(') ++depth;
        else if (ch == u')') --depth;
        else if (depth == 0 && ch.isLetter() && (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == u'_'))) {
            int j = i;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
            const QString w = sql.mid(i, j - i).toUpper();
            if (w == u"ORDER" || w == u"UNION") words.append({i, w});
            i = j - 1;
        }
    }
    QString out = sql;
    // From the back, so earlier positions stay valid.
    for (int k = int(words.size()) - 2; k >= 0; --k) {
        if (words[k].text == u"ORDER" && words[k + 1].text == u"UNION")
            out.remove(words[k].pos, words[k + 1].pos - words[k].pos);
    }
    return out;
}

namespace {

// Index of the parenthesis closing the one at `open`, or -1.
int matchingParen(const QString& s, int open)
{
    int depth = 0;
    QChar quote;
    for (int i = open; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
            continue;
        }
        if (ch == u'\'' || ch == u'"') quote = ch;
        else if (ch == u'[') quote = u']';
        else if (ch == u'(') ++depth;
        else if (ch == u')' && --depth == 0) return i;
    }
    return -1;
}

// Flattens "T RIGHT JOIN (inner) ON cond" or "T RIGHT JOIN U ON cond"; empty when the text has
// another shape.
QString flattenJoin(const QString& text)
{
    static const QRegularExpression head(
        QStringLiteral(R"(^\s*(\w+(?:\s+AS\s+\w+)?)\s+RIGHT\s+(?:OUTER\s+)?JOIN\s+(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression plainRight(
        QStringLiteral(R"(^\s*(\w+(?:\s+AS\s+\w+)?)\s+ON\s+(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression onCond(QStringLiteral(R"(^\s*ON\s+(.*)$)"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = head.match(text);
    if (!m.hasMatch()) return {};
    const QString left = m.captured(1);
    const QString rest = m.captured(2);
    const QString trimmed = rest.trimmed();
    if (trimmed.startsWith(u'(')) {
        const int open = int(rest.indexOf(u'('));
        const int close = matchingParen(rest, open);
        if (close < 0) return {};
        const auto c = onCond.match(rest.mid(close + 1));
        if (!c.hasMatch()) return {};
        const QString inner = flattenJoin(rest.mid(open + 1, close - open - 1));
        if (inner.isEmpty()) return {};
        return inner + QStringLiteral(" LEFT JOIN ") + left + QStringLiteral(" ON ") + c.captured(1).trimmed();
    }
    const auto p = plainRight.match(rest);
    if (!p.hasMatch() || p.captured(2).contains(QStringLiteral("JOIN"), Qt::CaseInsensitive)) return {};
    return p.captured(1) + QStringLiteral(" LEFT JOIN ") + left + QStringLiteral(" ON ") + p.captured(2).trimmed();
}

} // namespace

QString flattenRightJoins(const QString& sql)
{
    if (!sql.contains(QStringLiteral("RIGHT"), Qt::CaseInsensitive)) return sql;
    int begin = 0, end = 0;
    if (!selectListRange(sql, begin, end)) return sql;
    const int fromStart = end + 4;
    // The FROM clause ends at the first top-level clause keyword or semicolon.
    int depth = 0;
    QChar quote;
    int fromEnd = int(sql.size());
    for (int i = fromStart; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
            continue;
        }
        if (ch == u'\'' || ch == u'"') quote = ch;
        else if (ch == u'[') quote = u']';
        else if (ch == u'(') ++depth;
        else if (ch == u')') --depth;
        else if (depth == 0 && ch == u';') { fromEnd = i; break; }
        else if (depth == 0 && ch.isLetter() && !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == u'_')) {
            int j = i;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
            const QString w = sql.mid(i, j - i).toUpper();
            if (w == u"WHERE" || w == u"GROUP" || w == u"ORDER" || w == u"HAVING" || w == u"UNION") { fromEnd = i; break; }
            i = j - 1;
        }
    }
    const QString flat = flattenJoin(sql.mid(fromStart, fromEnd - fromStart));
    if (flat.isEmpty()) return sql;
    return sql.left(fromStart) + u' ' + flat + u' ' + sql.mid(fromEnd);
}

QString prepare(const QString& sql) { return qualifySelectItems(flattenRightJoins(dropOrderByInsideUnion(sql))); }

QList<Column> describeColumns(sqlite3* db, sqlite3_stmt* st)
{
    static const QRegularExpression renamed(QStringLiteral(R"(:[0-9A-Za-z]+$)"));
    const int n = sqlite3_column_count(st);
    QList<Column> cols;
    QStringList plain, qualified;
    cols.reserve(n);
    for (int i = 0; i < n; ++i) {
        Column c;
        const QString raw = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* table = sqlite3_column_table_name(st, i);
        const char* origin = sqlite3_column_origin_name(st, i);
        const char* decl = sqlite3_column_decltype(st, i);
        c.table = table ? QString::fromUtf8(table) : QString();
        c.origin = origin ? QString::fromUtf8(origin) : QString();
        c.declType = decl ? QString::fromUtf8(decl) : QString();
        if (table && origin) {
            int notNull = 0, pk = 0, autoinc = 0;
            const char* dt = nullptr;
            const char* coll = nullptr;
            if (sqlite3_table_column_metadata(db, sqlite3_column_database_name(st, i), table, origin, &dt, &coll, &notNull, &pk, &autoinc) == SQLITE_OK) {
                c.primaryKey = pk != 0;
                if (c.declType.isEmpty() && dt) c.declType = QString::fromUtf8(dt);
            }
        }
        const TypeInfo t = typeFromDeclared(c.declType, c.primaryKey);
        c.kind = t.kind;
        c.width = t.width;

        QString p = raw, q;
        const int dot = raw.indexOf(u'.');
        if (dot > 0 && !c.origin.isEmpty() && raw.mid(dot + 1).compare(c.origin, Qt::CaseInsensitive) == 0) {
            p = raw.mid(dot + 1);
            q = raw;
        } else {
            if (!c.origin.isEmpty() && raw.contains(u':')) p = QString(raw).remove(renamed);
            q = c.table.isEmpty() ? p : c.table + u'.' + (c.origin.isEmpty() ? p : c.origin);
        }
        plain << p;
        qualified << q;
        cols << c;
    }
    QHash<QString, int> counts;
    for (const QString& p : plain) ++counts[p.toUpper()];
    for (int i = 0; i < n; ++i) cols[i].name = counts.value(plain[i].toUpper()) > 1 ? qualified[i] : plain[i];
    return cols;
}

} // namespace tirsa::db::JetSelect
