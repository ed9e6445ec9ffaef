#include "JetSelect.h"

#include "JetDdl.h"

#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace tirsa::db::JetSelect {

namespace {

// What stands at the top level of a statement (outside quotes, brackets and parentheses): words
// upper-cased, commas, semicolons, and each opening parenthesis with the index of its closing one.
struct Token {
    enum class Kind { Word, Comma, Semicolon, Paren };
    Kind kind;
    int pos;
    int end; // one past the word, or the index of the closing parenthesis
    QString word;
};

QList<Token> topLevelTokens(const QString& sql, int from = 0, int to = -1)
{
    if (to < 0) to = int(sql.size());
    QList<Token> tokens;
    int depth = 0;
    int openAt = -1;
    QChar quote;
    for (int i = from; i < to; ++i) {
        const QChar ch = sql[i];
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
            continue;
        }
        if (ch == u'\'' || ch == u'"')
            quote = ch;
        else if (ch == u'[')
            quote = u']';
        else if (ch == u'(') {
            if (depth++ == 0) openAt = i;
        } else if (ch == u')') {
            if (--depth == 0 && openAt >= 0) tokens.append({Token::Kind::Paren, openAt, i, {}});
        } else if (depth > 0) {
            continue;
        } else if (ch == u',') {
            tokens.append({Token::Kind::Comma, i, i + 1, {}});
        } else if (ch == u';') {
            tokens.append({Token::Kind::Semicolon, i, i + 1, {}});
        } else if (ch.isLetter() || ch == u'_') {
            int j = i;
            while (j < to && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
            tokens.append({Token::Kind::Word, i, j, sql.mid(i, j - i).toUpper()});
            i = j - 1;
        } else if (ch.isDigit()) {
            while (i + 1 < to && (sql[i + 1].isLetterOrNumber() || sql[i + 1] == u'.')) ++i;
        }
    }
    return tokens;
}

bool isWord(const Token& t, const char16_t* w) { return t.kind == Token::Kind::Word && t.word == w; }

// Positions of the outer select list: [begin, end) between SELECT and its FROM.
bool selectListRange(const QString& sql, int& begin, int& end)
{
    static const QRegularExpression head(uR"(^\s*select\s+(?:distinct\s+|distinctrow\s+|all\s+)?(?:top\s+\d+\s+)?)"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(sql);
    if (!m.hasMatch()) return false;
    begin = int(m.capturedEnd());
    for (const Token& t : topLevelTokens(sql, begin)) {
        if (isWord(t, u"FROM")) {
            end = t.pos;
            return true;
        }
    }
    return false;
}

// Flattens "T RIGHT JOIN (inner) ON cond" or "T RIGHT JOIN U ON cond", and likewise with INNER
// JOIN ("T INNER JOIN (inner) ON cond" is "inner INNER JOIN T ON cond"); empty when the text has
// another shape.
QString flattenJoin(const QString& text)
{
    const auto opts = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;
    static const QRegularExpression head(uR"(^\s*(\w+(?:\s+AS\s+\w+)?)\s+(RIGHT|INNER)\s+(?:OUTER\s+)?JOIN\s+(.*)$)"_s, opts);
    static const QRegularExpression plainRight(uR"(^\s*(\w+(?:\s+AS\s+\w+)?)\s+ON\s+(.*)$)"_s, opts);
    static const QRegularExpression onCond(uR"(^\s*ON\s+(.*)$)"_s, opts);
    const auto m = head.match(text);
    if (!m.hasMatch()) return {};
    const QString left = m.captured(1);
    const bool inner = m.captured(2).compare(u"INNER"_s, Qt::CaseInsensitive) == 0;
    const QString join = inner ? u" INNER JOIN "_s : u" LEFT JOIN "_s;
    const QString rest = m.captured(3);
    if (rest.trimmed().startsWith(u'(')) {
        const QList<Token> tokens = topLevelTokens(rest);
        if (tokens.isEmpty() || tokens.first().kind != Token::Kind::Paren) return {};
        const int open = tokens.first().pos, close = tokens.first().end;
        const auto c = onCond.match(rest.mid(close + 1));
        if (!c.hasMatch()) return {};
        const QString nested = flattenJoin(rest.mid(open + 1, close - open - 1));
        if (nested.isEmpty()) return {};
        return nested + join + left + u" ON "_s + c.captured(1).trimmed();
    }
    const auto p = plainRight.match(rest);
    if (!p.hasMatch() || p.captured(2).contains(u"JOIN"_s, Qt::CaseInsensitive)) return {};
    if (inner) return left + join + p.captured(1) + u" ON "_s + p.captured(2).trimmed();
    return p.captured(1) + join + left + u" ON "_s + p.captured(2).trimmed();
}

} // namespace

QString qualifySelectItems(const QString& sql)
{
    int begin = 0, end = 0;
    if (!selectListRange(sql, begin, end)) return sql;
    static const QRegularExpression qualified(uR"(^\s*(\[[^\]]+\]|\w+)\.(\[[^\]]+\]|\w+)\s*$)"_s);
    QList<int> bounds{begin};
    for (const Token& t : topLevelTokens(sql, begin, end))
        if (t.kind == Token::Kind::Comma) bounds << t.pos + 1;
    bounds << end + 1;
    QStringList items;
    for (int k = 0; k + 1 < bounds.size(); ++k) {
        const QString item = sql.mid(bounds[k], bounds[k + 1] - 1 - bounds[k]);
        const auto m = qualified.match(item);
        items << (m.hasMatch() ? item.trimmed() + u" AS "_s + quoteIdent(unbracket(m.captured(1)) + u'.' + unbracket(m.captured(2))) + u' '
                               : item);
    }
    return sql.left(begin) + items.join(u',') + sql.mid(end);
}

QString dropOrderByInsideUnion(const QString& sql)
{
    QList<Token> words;
    for (const Token& t : topLevelTokens(sql))
        if (isWord(t, u"ORDER") || isWord(t, u"UNION")) words << t;
    QString out = sql;
    // From the back, so earlier positions stay valid.
    for (int k = int(words.size()) - 2; k >= 0; --k)
        if (words[k].word == u"ORDER" && words[k + 1].word == u"UNION") out.remove(words[k].pos, words[k + 1].pos - words[k].pos);
    return out;
}

QString flattenRightJoins(const QString& sql)
{
    if (!sql.contains(u"RIGHT"_s, Qt::CaseInsensitive)) return sql;
    int begin = 0, end = 0;
    if (!selectListRange(sql, begin, end)) return sql;
    const int fromStart = end + 4;
    // The FROM clause ends at the first top-level clause keyword or semicolon.
    int fromEnd = int(sql.size());
    for (const Token& t : topLevelTokens(sql, fromStart)) {
        if (t.kind == Token::Kind::Semicolon || isWord(t, u"WHERE") || isWord(t, u"GROUP") || isWord(t, u"ORDER") || isWord(t, u"HAVING") ||
            isWord(t, u"UNION")) {
            fromEnd = t.pos;
            break;
        }
    }
    const QString flat = flattenJoin(sql.mid(fromStart, fromEnd - fromStart));
    if (flat.isEmpty()) return sql;
    return sql.left(fromStart) + u' ' + flat + u' ' + sql.mid(fromEnd);
}

QString prepare(const QString& sql) { return qualifySelectItems(flattenRightJoins(dropOrderByInsideUnion(sql))); }

QList<Column> describeColumns(sqlite3* db, sqlite3_stmt* st)
{
    static const QRegularExpression renamed(uR"(:[0-9A-Za-z]+$)"_s);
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
            if (sqlite3_table_column_metadata(db, sqlite3_column_database_name(st, i), table, origin, &dt, &coll, &notNull, &pk,
                                              &autoinc) == SQLITE_OK) {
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
