#include "JetSelect.h"

#include "JetDdl.h"

#include <QHash>
#include <QRegularExpression>

#include <memory>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace tirsa::db::JetSelect {

QList<Token> topLevelTokens(const QString& sql, int from, int to)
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
        } else if (ch == u':' && i + 1 < to && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            // A parameter's name (":Order") is no keyword.
            while (i + 1 < to && (sql[i + 1].isLetterOrNumber() || sql[i + 1] == u'_')) ++i;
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

namespace {

// A FROM clause as a tree: a table (with its alias) or a join of two trees.
struct JoinNode {
    enum class Op { Table, Inner, Right };
    Op op = Op::Table;
    QString table; // "Sehir AS Sehir_1" for a table
    std::unique_ptr<JoinNode> left, right;
    QString on;
};

// Whether every column a join condition names is qualified ("Sehir.ID", not "ID"): once the
// tables of nested joins stand side by side, a bare name could meet a second column of that name.
bool qualifiedOnly(const QString& cond)
{
    static const QRegularExpression word(uR"((?<![\w.\]])([A-Za-z_]\w*)(?!\w)(?!\s*[.(]))"_s);
    static const QStringList keywords{u"AND"_s, u"OR"_s, u"NOT"_s, u"IS"_s, u"NULL"_s, u"IN"_s, u"LIKE"_s, u"BETWEEN"_s};
    QString plain = cond;
    static const QRegularExpression quoted(uR"('[^']*'|"[^"]*")"_s);
    plain.replace(quoted, u"''"_s);
    for (auto it = word.globalMatch(plain); it.hasNext();)
        if (!keywords.contains(it.next().captured(1).toUpper())) return false;
    return true;
}

// Parses "term (op term ON cond)*" where a term is a table, "Table AS Alias" or a parenthesised
// join, op an inner or right join; joins associate to the left. Null for any other shape
// (subqueries, commas, USING, brackets, left joins: without an ORDER BY their rows would come in
// another order once flattened).
std::unique_ptr<JoinNode> parseJoin(const QString& text)
{
    const QList<Token> tokens = topLevelTokens(text);
    qsizetype k = 0;
    const auto word = [&](const char16_t* w) { return k < tokens.size() && isWord(tokens[k], w); };
    const auto term = [&]() -> std::unique_ptr<JoinNode> {
        if (k >= tokens.size()) return nullptr;
        const Token& t = tokens[k];
        if (t.kind == Token::Kind::Paren) {
            ++k;
            return parseJoin(text.mid(t.pos + 1, t.end - t.pos - 1));
        }
        if (t.kind != Token::Kind::Word) return nullptr;
        static const QStringList reserved{u"ON"_s, u"JOIN"_s, u"INNER"_s, u"LEFT"_s, u"RIGHT"_s, u"OUTER"_s, u"AS"_s, u"SELECT"_s};
        if (reserved.contains(t.word)) return nullptr;
        auto node = std::make_unique<JoinNode>();
        int endPos = t.end;
        ++k;
        if (word(u"AS") && k + 1 < tokens.size() && tokens[k + 1].kind == Token::Kind::Word) {
            endPos = tokens[k + 1].end;
            k += 2;
        }
        node->table = text.mid(t.pos, endPos - t.pos);
        return node;
    };
    auto tree = term();
    if (!tree) return nullptr;
    while (k < tokens.size()) {
        JoinNode::Op op;
        if (word(u"INNER"))
            op = JoinNode::Op::Inner, ++k;
        else if (word(u"RIGHT"))
            op = JoinNode::Op::Right, ++k;
        else
            return nullptr;
        if (op != JoinNode::Op::Inner && word(u"OUTER")) ++k;
        if (!word(u"JOIN")) return nullptr;
        ++k;
        auto right = term();
        if (!right || !word(u"ON")) return nullptr;
        const int condFrom = tokens[k++].end;
        qsizetype next = k;
        while (next < tokens.size() && !isWord(tokens[next], u"INNER") && !isWord(tokens[next], u"LEFT") &&
               !isWord(tokens[next], u"RIGHT") && !isWord(tokens[next], u"JOIN"))
            ++next;
        for (qsizetype j = k; j < next; ++j)
            if (tokens[j].kind != Token::Kind::Word && tokens[j].kind != Token::Kind::Paren) return nullptr;
        const int condTo = next < tokens.size() ? tokens[next].pos : int(text.size());
        k = next;
        auto join = std::make_unique<JoinNode>();
        join->op = op;
        join->left = std::move(tree);
        join->right = std::move(right);
        join->on = text.mid(condFrom, condTo - condFrom).trimmed();
        if (join->on.isEmpty() || !qualifiedOnly(join->on)) return nullptr;
        tree = std::move(join);
    }
    return tree;
}

// Writes a tree as one chain "T0 op1 T1 ON c1 op2 T2 ON c2 …" evaluated from the left, which
// SQLite plans with the keys instead of materialising each nested level. Each step keeps the
// result: "A RIGHT JOIN X ON c" is "X LEFT JOIN A ON c"; an inner join takes its sides in either
// order. Empty when a table would have to join a whole nested chain (a right join with a nested
// join on its left, or an inner join of two nested joins).
QString chain(const JoinNode& n)
{
    if (n.op == JoinNode::Op::Table) return n.table;
    const JoinNode* nested = n.left.get();
    const JoinNode* single = n.right.get();
    QString op = u"INNER JOIN"_s;
    if (n.op == JoinNode::Op::Right) {
        op = u"LEFT JOIN"_s;
        std::swap(nested, single);
    } else if (single->op != JoinNode::Op::Table) {
        std::swap(nested, single);
    }
    if (single->op != JoinNode::Op::Table) return {};
    const QString head = chain(*nested);
    if (head.isEmpty()) return {};
    return head + u' ' + op + u' ' + single->table + u" ON "_s + n.on;
}

// Whether the select list has a bare "*", whose column order follows the order of the tables.
bool selectsStar(const QString& sql, int begin, int end)
{
    for (const QString& item : sql.mid(begin, end - begin).split(u','))
        if (item.trimmed() == u"*") return true;
    return false;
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
    if (selectsStar(sql, begin, end)) return sql;
    const auto tree = parseJoin(sql.mid(fromStart, fromEnd - fromStart));
    if (!tree || tree->op == JoinNode::Op::Table) return sql;
    const QString flat = chain(*tree);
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
