/*
 * Rewrites program SQL for a server that takes numbered $n placeholders. translate chains four
 * passes in order: dropOrderByInsideUnion, then quoteOutputNames marks each output name with
 * kExact so it keeps its spelling, then foldNames lowercases every other bracketed or quoted name
 * while dropping the marks, then numberParameters turns :name into $n. rewrite is the shared
 * scanner that copies string literals, quoted names and -- comments untouched. insertTarget and
 * readsOnly inspect a statement through JetSelect's top-level tokens.
 */
#include "JetPg.h"

#include "JetDdl.h"
#include "JetSelect.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tirsa::db::JetPg {

namespace {

using JetSelect::isWord;
using JetSelect::Token;
using JetSelect::topLevelTokens;

// UseUnicodeProperties lets \p{L} in kName match Turkish letters.
constexpr auto kPattern = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption |
                          QRegularExpression::DotMatchesEverythingOption;

// One name: bracketed, double-quoted, or a plain word.
const QString kName = uR"((?:\[[^\]]+\]|"(?:[^"]|"")+"|[\p{L}_][\p{L}\p{N}_]*))"_s;

// "a""b" gives a"b; a bracketed or plain name goes through unbracket.
QString nameOf(const QString& written)
{
    if (written.startsWith(u'"')) return written.mid(1, written.size() - 2).replace(u"\"\""_s, u"\""_s);
    return unbracket(written);
}

// Walks a statement, handing each piece outside texts, quoted names and comments to `plain`
// (with the index it may advance) and copying the rest as it is.
template <typename Plain>
QString rewrite(const QString& sql, Plain plain)
{
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar ch = sql[i];
        if (ch == u'\'' || ch == u'"') {
            // A doubled quote inside is two quotes in a row: the scan simply goes on.
            const qsizetype close = sql.indexOf(ch, i + 1);
            const qsizetype end = close < 0 ? n : close + 1;
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (ch == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype eol = sql.indexOf(u'\n', i);
            const qsizetype end = eol < 0 ? n : eol;
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else {
            plain(sql, i, out);
        }
    }
    return out;
}

// Marks a quoted output name between the two passes of translate(); no statement holds it.
constexpr QChar kExact(0xE000);

bool startsName(QChar c) { return c.isLetter() || c == u'_'; }
bool insideName(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

} // namespace

// Only ASCII A–Z are lowered, so Müşteri_ID gives müşteri_id and other non-ASCII letters stay as
// written.
QString foldIdentifier(const QString& name)
{
    QString out = name;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return out;
}

// Unquoted words are copied as they stand; only bracketed and double-quoted names are folded and
// quoted again.
QString foldNames(const QString& sql)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar ch = sql[i];
        if (ch == kExact) { // an output name exactly as the program spells it: copied, mark dropped
            // The search starts at i+2 to skip the mark and the opening quote; doubled quotes
            // inside are stepped over.
            qsizetype close = sql.indexOf(u'"', i + 2);
            while (close >= 0 && close + 1 < n && sql[close + 1] == u'"') close = sql.indexOf(u'"', close + 2);
            const qsizetype end = close < 0 ? n : close + 1;
            out += QStringView(sql).mid(i + 1, end - i - 1);
            i = end;
        } else if (ch == u'\'' || (ch == u'-' && i + 1 < n && sql[i + 1] == u'-')) {
            const qsizetype close = ch == u'\'' ? sql.indexOf(u'\'', i + 1) : sql.indexOf(u'\n', i);
            const qsizetype end = close < 0 ? n : close + (ch == u'\'' ? 1 : 0);
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (ch == u'[' || ch == u'"') {
            const QChar closing = ch == u'[' ? u']' : u'"';
            qsizetype close = sql.indexOf(closing, i + 1);
            // A doubled quote inside a quoted name is one quote.
            while (ch == u'"' && close >= 0 && close + 1 < n && sql[close + 1] == u'"') close = sql.indexOf(closing, close + 2);
            // A name that is never closed is copied raw, along with the rest of the statement.
            if (close < 0) {
                out += QStringView(sql).mid(i);
                break;
            }
            QString name = sql.mid(i + 1, close - i - 1);
            if (ch == u'"') name.replace(u"\"\""_s, u"\""_s);
            out += quoteIdent(foldIdentifier(name));
            i = close + 1;
        } else {
            out += ch;
            ++i;
        }
    }
    return out;
}

// "a = :Id OR b = :ID AND c = :x" gives "a = $1 OR b = $1 AND c = $2" with params [Id, x]. Names
// match case-insensitively, and each parameter keeps its first spelling.
Statement numberParameters(const QString& sql)
{
    Statement st;
    QHash<QString, int> numbers; // upper-cased name -> its number
    st.text = rewrite(sql, [&](const QString& s, qsizetype& i, QString& out) {
        const QChar ch = s[i];
        if (ch == u'[') { // a bracketed name may hold a colon
            const qsizetype close = s.indexOf(u']', i);
            const qsizetype end = close < 0 ? s.size() : close + 1;
            out += QStringView(s).mid(i, end - i);
            i = end;
            return;
        }
        if (ch != u':') {
            out += ch;
            ++i;
            return;
        }
        // The type word after :: is copied as well, so in "x::int" the int is not read as a
        // parameter.
        if (i + 1 < s.size() && s[i + 1] == u':') { // a cast
            out += u"::"_s;
            i += 2;
            while (i < s.size() && insideName(s[i])) out += s[i++];
            return;
        }
        // A colon not followed by a letter or underscore stays a plain colon.
        if (i + 1 >= s.size() || !startsName(s[i + 1])) {
            out += ch;
            ++i;
            return;
        }
        qsizetype j = i + 1;
        while (j < s.size() && insideName(s[j])) ++j;
        const QString name = s.mid(i + 1, j - i - 1);
        // A name seen for the first time is default-inserted as 0, which tells a new name from a
        // known one.
        int& number = numbers[name.toUpper()];
        if (number == 0) {
            st.params << name;
            number = int(st.params.size());
        }
        out += u'$' + QString::number(number);
        i = j;
    });
    return st;
}

// "a = ? AND b = ?" gives "a = $1 AND b = $2" and sets *count to 2. A ? inside a string or comment
// is not counted.
QString numberPositional(const QString& sql, int* count)
{
    int next = 0;
    const QString text = rewrite(sql, [&](const QString& s, qsizetype& i, QString& out) {
        if (s[i] == u'?')
            out += u'$' + QString::number(++next);
        else
            out += s[i];
        ++i;
    });
    if (count) *count = next;
    return text;
}

namespace {

// Quotes an output name, marked (when `mark`) so that foldNames leaves it as it is.
QString exact(const QString& name, bool mark) { return mark ? kExact + quoteIdent(name) : quoteIdent(name); }

// Gives each select item that has a recognisable name an explicit AS "name", then points the final
// ORDER BY keys at those names. With `mark`, each quoted name is prefixed with kExact. Without a
// select list, the statement comes back unchanged.
QString quoteOutputNames(const QString& sql, bool mark)
{
    int begin = 0, end = 0;
    if (!JetSelect::selectListRange(sql, begin, end)) return sql;

    static const QRegularExpression aliased(uR"(^\s*(.*?\S)\s+AS\s+(%1)\s*$)"_s.arg(kName), kPattern);
    static const QRegularExpression qualified(uR"(^\s*(%1)\.(%1)\s*$)"_s.arg(kName), kPattern);
    static const QRegularExpression bare(uR"(^\s*(%1)\s*$)"_s.arg(kName), kPattern);
    static const QStringList notNames{u"NULL"_s,        u"TRUE"_s, u"FALSE"_s, u"CURRENT_DATE"_s, u"CURRENT_TIME"_s, u"CURRENT_TIMESTAMP"_s,
                                      u"CURRENT_USER"_s};

    struct Item {
        QString expr;      // the item without its alias
        QString qualifier; // Q of Q.C
        QString name;      // the alias, or C
        bool alias = false;
    };
    // Item k runs from bounds[k] up to the character before bounds[k+1]. The end+1 bound lets the
    // last item stop at end.
    QList<int> bounds{begin};
    for (const Token& t : topLevelTokens(sql, begin, end))
        if (t.kind == Token::Kind::Comma) bounds << t.pos + 1;
    bounds << end + 1;
    QList<Item> items;
    QHash<QString, int> plainCount;
    for (int k = 0; k + 1 < bounds.size(); ++k) {
        Item it;
        it.expr = sql.mid(bounds[k], bounds[k + 1] - 1 - bounds[k]);
        // An alias wins over Q.C, and Q.C wins over a bare word. Bare words such as NULL or
        // CURRENT_DATE are values, not names.
        if (const auto m = aliased.match(it.expr); m.hasMatch()) {
            it.expr = m.captured(1);
            it.name = nameOf(m.captured(2));
            it.alias = true;
        } else if (const auto q = qualified.match(it.expr); q.hasMatch()) {
            it.qualifier = nameOf(q.captured(1));
            it.name = nameOf(q.captured(2));
        } else if (const auto b = bare.match(it.expr); b.hasMatch() && !notNames.contains(b.captured(1).toUpper())) {
            it.name = nameOf(b.captured(1));
        }
        // Aliases are counted too, case-insensitively.
        if (!it.name.isEmpty()) ++plainCount[it.name.toUpper()];
        items << it;
    }

    QStringList outputs; // per item, the quoted output name or empty
    QStringList rebuilt;
    for (const Item& it : std::as_const(items)) {
        if (it.name.isEmpty()) {
            // Items without a name, such as a+b, keep their text; their output is empty, so ORDER
            // BY never matches them.
            outputs << QString();
            rebuilt << it.expr;
            continue;
        }
        // An unaliased Q.C whose column name occurs more than once is output as "Q.C". So SELECT
        // a.Id, b.Id gives the distinct names "a.Id" and "b.Id".
        const bool repeated = !it.alias && !it.qualifier.isEmpty() && plainCount.value(it.name.toUpper()) > 1;
        const QString output = repeated ? it.qualifier + u'.' + it.name : it.name;
        outputs << output;
        rebuilt << u' ' + it.expr.trimmed() + u" AS "_s + exact(output, mark) + u' ';
    }
    QString out = sql.left(begin) + rebuilt.join(u',') + sql.mid(end);

    // The ORDER BY of the whole statement: the last one at the top level.
    const QList<Token> tokens = topLevelTokens(out);
    bool isUnion = false;
    qsizetype orderAt = -1;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        // A UNION forgets any earlier ORDER BY, so only one after the last UNION is rewritten.
        if (isWord(tokens[k], u"UNION")) isUnion = true, orderAt = -1;
        if (isWord(tokens[k], u"ORDER") && k + 1 < tokens.size() && isWord(tokens[k + 1], u"BY")) orderAt = k + 1;
    }
    if (orderAt < 0) return out;
    const int from = tokens[orderAt].end;
    int to = int(out.size());
    QList<int> cuts{from};
    for (qsizetype k = orderAt + 1; k < tokens.size(); ++k) {
        // The key list ends at a semicolon, LIMIT or OFFSET, or at the end of the text.
        if (tokens[k].kind == Token::Kind::Semicolon || isWord(tokens[k], u"LIMIT") || isWord(tokens[k], u"OFFSET")) {
            to = tokens[k].pos;
            break;
        }
        if (tokens[k].kind == Token::Kind::Comma) cuts << tokens[k].pos + 1;
    }
    cuts << to + 1;
    static const QRegularExpression key(uR"(^(\s*)(?:(%1)\.)?(%1)(\s+(?:ASC|DESC))?(\s*)$)"_s.arg(kName), kPattern);
    const auto find = [&](const QString& name) -> QString {
        for (const QString& o : std::as_const(outputs))
            if (!o.isEmpty() && o.compare(name, Qt::CaseInsensitive) == 0) return o;
        return {};
    };
    QStringList keys;
    for (int k = 0; k + 1 < cuts.size(); ++k) {
        const QString item = out.mid(cuts[k], cuts[k + 1] - 1 - cuts[k]);
        const auto m = key.match(item);
        // Outside a union, a qualified key still names a table column and is left as written. In a
        // union, keys must name output columns.
        if (!m.hasMatch() || (!isUnion && m.capturedLength(2) > 0)) {
            keys << item;
            continue;
        }
        const QString column = nameOf(m.captured(3));
        QString output;
        // "Q.C" is looked up first, then C alone. In a union, a key with no match still becomes a
        // quoted column name, so SELECT k.Ad … ORDER BY Ad gives ORDER BY "Ad".
        if (m.capturedLength(2) > 0) output = find(nameOf(m.captured(2)) + u'.' + column);
        if (output.isEmpty()) output = find(column);
        if (output.isEmpty() && isUnion) output = column;
        // The leading spaces, ASC/DESC and trailing spaces of the key are kept.
        keys << (output.isEmpty() ? item : m.captured(1) + exact(output, mark) + m.captured(4) + m.captured(5));
    }
    return out.left(from) + keys.join(u',') + out.mid(to);
}

} // namespace

// Unmarked: the quoted names are left for the caller to use as they are.
QString quoteOutputNames(const QString& sql) { return quoteOutputNames(sql, false); }

Statement translate(const QString& sql)
{
    // The marks must be added before foldNames, which removes them. Parameters are numbered last,
    // on the folded text.
    return numberParameters(foldNames(quoteOutputNames(JetSelect::dropOrderByInsideUnion(sql), true)));
}

// Returns the target as written, brackets or quotes included, and possibly qualified. It is empty
// for anything other than INSERT INTO and for a statement with a top-level RETURNING.
QString insertTarget(const QString& sql)
{
    static const QRegularExpression insert(uR"(^\s*INSERT\s+INTO\s+(%1(?:\.%1)?))"_s.arg(kName), kPattern);
    const auto m = insert.match(sql);
    if (!m.hasMatch()) return {};
    for (const Token& t : topLevelTokens(sql))
        if (isWord(t, u"RETURNING")) return {};
    return m.captured(1);
}

// VALUES, TABLE and SHOW read only. SELECT and WITH read only unless a top-level write word
// appears, INTO included, so SELECT … INTO counts as a write. Every other first word, and an empty
// statement, counts as a write.
bool readsOnly(const QString& sql)
{
    const QList<Token> tokens = topLevelTokens(sql);
    if (tokens.isEmpty() || tokens.first().kind != Token::Kind::Word) return false;
    static const QStringList writes{u"INSERT"_s, u"UPDATE"_s, u"DELETE"_s, u"MERGE"_s, u"INTO"_s};
    const QString first = tokens.first().word;
    if (first == u"VALUES" || first == u"TABLE" || first == u"SHOW") return true;
    if (first != u"SELECT" && first != u"WITH") return false;
    for (const Token& t : tokens) {
        if (t.kind == Token::Kind::Word && writes.contains(t.word)) return false;
        // The parts of a WITH: each must be a query too.
        if (first == u"WITH" && t.kind == Token::Kind::Paren) {
            // Each parenthesised part of a WITH is scanned on its own, so a part that starts with
            // INSERT, UPDATE, DELETE or MERGE makes the statement a write.
            const QList<Token> inner = topLevelTokens(sql, t.pos + 1, t.end);
            if (!inner.isEmpty() && inner.first().kind == Token::Kind::Word && writes.contains(inner.first().word)) return false;
        }
    }
    return true;
}

} // namespace tirsa::db::JetPg
