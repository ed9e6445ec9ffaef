/*
 * Turns Jet DDL text into SQLite DDL. parseJetDdl reads a statement with regular expressions into
 * a JetDdlStatement, and translateJetDdl turns each column through sqliteColumnDef into a
 * definition with CHECK and NOT NULL constraints. Each constraint is named by the sentence a
 * refused value should get, so SQLite's constraint-failure report carries that sentence.
 * jetColumnFromDeclared runs the other way, from a SQLite declared type back to a Jet column, so a
 * caller can rebuild a table for ALTER COLUMN.
 */
#include "JetDdl.h"

#include "TurkishText.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tirsa::db {

namespace {

// DotMatchesEverything lets a CREATE TABLE spread over several lines match as one statement.
const auto kOpts = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

// Splits at commas outside parentheses.
QStringList splitTopLevel(const QString& s)
{
    QStringList parts;
    int depth = 0;
    QString cur;
    for (QChar ch : s) {
        if (ch == u'(')
            ++depth;
        else if (ch == u')')
            --depth;
        if (ch == u',' && depth == 0) {
            parts << cur.trimmed();
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.trimmed().isEmpty()) parts << cur.trimmed();
    return parts;
}

// "[Ad Soyad] Text(50) not null" gives the name "Ad Soyad", the type Text, width 50 and the rest
// "NOT NULL". The rest is simplified and upper-cased so that spacing and case do not hide the
// keywords. Without a width, width becomes 0.
bool parseColumn(const QString& def, JetColumnDef& out)
{
    static const QRegularExpression re(uR"(^\s*(\[[^\]]+\]|\w+)\s+(\w+)\s*(?:\(\s*(\d+)\s*\))?(.*)$)"_s, kOpts);
    const auto m = re.match(def);
    if (!m.hasMatch()) return false;
    out.name = unbracket(m.captured(1));
    out.jetType = m.captured(2);
    out.width = m.captured(3).toInt();
    const QString rest = m.captured(4).simplified().toUpper();
    out.notNull = rest.contains(u"NOT NULL");
    out.primaryKey = rest.contains(u"PRIMARY KEY");
    static const QRegularExpression known(uR"(\bNOT NULL\b|\bCONSTRAINT \w+ PRIMARY KEY\b|\bPRIMARY KEY\b)"_s);
    // unread keeps whatever stays after the known phrases are removed, e.g. a DEFAULT clause.
    out.unread = QString(rest).remove(known).simplified();
    return true;
}

// The sentence becomes a quoted identifier, so any quotes inside it are doubled.
QString constraintName(const QString& text) { return quoteIdent(text); }

} // namespace

// Strips one pair of brackets and then one pair of double quotes; doubled quotes inside are left
// as they are.
QString unbracket(const QString& ident)
{
    QString s = ident.trimmed();
    if (s.startsWith(u'[') && s.endsWith(u']')) s = s.mid(1, s.size() - 2);
    if (s.startsWith(u'"') && s.endsWith(u'"')) s = s.mid(1, s.size() - 2);
    return s;
}

// a"b becomes "a""b", so any name, even one holding quotes, is a single identifier.
QString quoteIdent(const QString& name)
{
    QString n = name;
    n.replace(u'"', u"\"\""_s);
    return u'"' + n + u'"';
}

QString sqliteColumnDef(const QString& table, const JetColumnDef& col)
{
    const QString q = quoteIdent(col.name);
    const QString label = table + u'.' + col.name;
    const QString upper = col.jetType.toUpper();
    // These become SQLite's auto-numbered key. Width, NOT NULL and the range checks are not
    // applied in this branch.
    if (upper == u"COUNTER" || upper == u"AUTOINCREMENT" || (col.primaryKey && (upper == u"INTEGER" || upper == u"LONG"))) {
        // The auto-numbered key: SQLite numbers only an INTEGER PRIMARY KEY.
        return q + u" INTEGER CONSTRAINT PKEY PRIMARY KEY AUTOINCREMENT"_s;
    }
    // The width is put back so typeFromDeclared sees "Text(50)" and not just "Text".
    const TypeInfo t = typeFromDeclared(col.width > 0 ? u"%1(%2)"_s.arg(col.jetType).arg(col.width) : col.jetType);
    QString def = q + u' ';
    QString check;
    // The typeof test refuses 1.5 and the text '5' as well as numbers out of range. A Byte column
    // Yas gets the check "Yas" IS NULL OR (typeof("Yas") = 'integer' AND "Yas" BETWEEN 0 AND 255).
    auto range = [&](qint64 lo, qint64 hi) {
        check = u"%1 IS NULL OR (typeof(%1) = 'integer' AND %1 BETWEEN %2 AND %3)"_s.arg(q).arg(lo).arg(hi);
        return rangeSentence(label, lo, hi);
    };
    QString message;
    switch (t.kind) {
    case FieldKind::Text:
        def += u"Text(%1) COLLATE %2"_s.arg(t.width).arg(QLatin1String(TurkishText::collationName));
        check = u"%1 IS NULL OR length(%1) <= %2"_s.arg(q).arg(t.width);
        message = refusalSentence(label, t);
        break;
    case FieldKind::Memo:
        // LongText keeps TEXT affinity: a memo holding "0123" stays text.
        def += u"LongText COLLATE %1"_s.arg(QLatin1String(TurkishText::collationName));
        break;
    case FieldKind::Byte:
        def += u"Byte"_s;
        message = range(0, 255);
        break;
    case FieldKind::Short:
        def += u"Short"_s;
        message = range(-32768, 32767);
        break;
    case FieldKind::Long:
        // Long keeps the type word as written, such as Integer or Long.
        def += col.jetType;
        message = range(-2147483648LL, 2147483647LL);
        break;
    case FieldKind::Boolean:
        def += u"YesNo"_s;
        message = range(-1, 1);
        break;
    case FieldKind::Date:
        def += u"Date"_s;
        check = u"%1 IS NULL OR typeof(%1) IN ('integer', 'real')"_s.arg(q);
        message = refusalSentence(label, t);
        break;
    case FieldKind::Currency:
    case FieldKind::Single:
    case FieldKind::Float:
        def += t.kind == FieldKind::Currency ? u"Currency"_s : (t.kind == FieldKind::Single ? u"Single"_s : u"Float"_s);
        check = u"%1 IS NULL OR typeof(%1) IN ('integer', 'real')"_s.arg(q);
        message = refusalSentence(label, t);
        break;
    // Blobs and unknown kinds get no CHECK, because their message stays empty and check stays
    // unset.
    case FieldKind::Blob: def += u"OleObject"_s; break;
    default: def += col.jetType; break;
    }
    if (col.notNull) def += u" CONSTRAINT %1 NOT NULL"_s.arg(constraintName(notNullSentence(label)));
    // Added only when a check was set; each branch that sets one also sets its message.
    if (!check.isEmpty()) def += u" CONSTRAINT %1 CHECK (%2)"_s.arg(constraintName(message), check);
    return def;
}

// Counter, Text (with its width) and Memo get fixed Jet names. Any other type keeps the word
// before a size, so "NUMERIC(10)" gives NUMERIC, or the trimmed declared type, and an empty
// declared type gives Float.
JetColumnDef jetColumnFromDeclared(const QString& name, const QString& declType, bool notNull, bool primaryKey)
{
    JetColumnDef c;
    c.name = name;
    c.notNull = notNull;
    c.primaryKey = primaryKey;
    const TypeInfo t = typeFromDeclared(declType, primaryKey);
    switch (t.kind) {
    case FieldKind::Counter: c.jetType = u"COUNTER"_s; break;
    case FieldKind::Text:
        c.jetType = u"Text"_s;
        c.width = t.width;
        break;
    case FieldKind::Memo: c.jetType = u"Memo"_s; break;
    default: {
        static const QRegularExpression sized(uR"(^\s*(\w+)\s*\(\s*(\d+)\s*\))"_s);
        const auto m = sized.match(declType);
        c.jetType = m.hasMatch() ? m.captured(1) : declType.trimmed();
        if (c.jetType.isEmpty()) c.jetType = u"Float"_s;
        break;
    }
    }
    return c;
}

JetDdlStatement parseJetDdl(const QString& sql)
{
    // The greedy (.*) runs to the last closing parenthesis, so column sizes inside stay in the
    // captured list.
    static const QRegularExpression createRe(uR"(^\s*create\s+table\s+(\[[^\]]+\]|\w+)\s*\((.*)\)\s*;?\s*$)"_s, kOpts);
    static const QRegularExpression alterColumnRe(uR"(^\s*alter\s+table\s+(\[[^\]]+\]|\w+)\s+alter\s+column\s+(.*?)\s*;?\s*$)"_s, kOpts);
    static const QRegularExpression addRe(uR"(^\s*alter\s+table\s+(\[[^\]]+\]|\w+)\s+add\s+(?:column\s+)?(.*?)\s*;?\s*$)"_s, kOpts);

    JetDdlStatement st;
    QString columns;
    if (const auto m = createRe.match(sql); m.hasMatch()) {
        st.kind = JetDdlStatement::Kind::CreateTable;
        st.table = unbracket(m.captured(1));
        columns = m.captured(2);
    } else if (const auto m = alterColumnRe.match(sql); m.hasMatch()) {
        JetColumnDef col;
        // ALTER COLUMN holds a single column, so its text is not split at commas.
        if (!parseColumn(m.captured(2), col)) return {};
        st.kind = JetDdlStatement::Kind::AlterColumn;
        st.table = unbracket(m.captured(1));
        st.columns << col;
        return st;
    } else if (const auto m = addRe.match(sql); m.hasMatch()) {
        // The COLUMN keyword after ADD is optional, and several comma-separated columns are
        // accepted.
        st.kind = JetDdlStatement::Kind::AddColumns;
        st.table = unbracket(m.captured(1));
        columns = m.captured(2);
    } else {
        return {};
    }
    for (const QString& part : splitTopLevel(columns)) {
        JetColumnDef col;
        if (!parseColumn(part, col)) return {}; // let the engine report it
        st.columns << col;
    }
    return st;
}

QString rangeSentence(const QString& label, qint64 lo, qint64 hi)
{
    return u"%1 alanına %2 ile %3 arasında bir tam sayı girilmelidir"_s.arg(label).arg(lo).arg(hi);
}

QString notNullSentence(const QString& label) { return label + u" alanı boş bırakılamaz"_s; }

// Its ranges and wording match the ones sqliteColumnDef builds. Memo, Blob, Counter and other
// kinds get an empty sentence.
QString refusalSentence(const QString& label, const TypeInfo& type)
{
    switch (type.kind) {
    case FieldKind::Text: return u"%1 alanı en fazla %2 karakter olabilir"_s.arg(label).arg(type.width);
    case FieldKind::Byte: return rangeSentence(label, 0, 255);
    case FieldKind::Short: return rangeSentence(label, -32768, 32767);
    case FieldKind::Long: return rangeSentence(label, -2147483648LL, 2147483647LL);
    case FieldKind::Boolean: return rangeSentence(label, -1, 1);
    case FieldKind::Date: return u"%1 alanına geçerli bir tarih girilmelidir"_s.arg(label);
    case FieldKind::Currency:
    case FieldKind::Single:
    case FieldKind::Float: return u"%1 alanına bir sayı girilmelidir"_s.arg(label);
    default: return {};
    }
}

// A statement that does not parse leaves the plan as Passthrough with no statements.
DdlPlan translateJetDdl(const QString& sql)
{
    const JetDdlStatement st = parseJetDdl(sql);
    DdlPlan plan;
    switch (st.kind) {
    case JetDdlStatement::Kind::None: break;
    case JetDdlStatement::Kind::CreateTable: {
        QStringList defs;
        for (const JetColumnDef& col : st.columns) defs << sqliteColumnDef(st.table, col);
        plan.kind = DdlPlan::Kind::Statements;
        // One CREATE statement holds every column definition, each carrying its own named
        // constraints.
        plan.statements << u"CREATE TABLE %1 (%2)"_s.arg(quoteIdent(st.table), defs.join(u", "_s));
        break;
    }
    case JetDdlStatement::Kind::AlterColumn:
        // No SQL is produced here: the table and the column with its new type go to the caller,
        // who rebuilds the table.
        plan.kind = DdlPlan::Kind::AlterColumn;
        plan.table = st.table;
        plan.column = st.columns.first();
        break;
    case JetDdlStatement::Kind::AddColumns:
        plan.kind = DdlPlan::Kind::Statements;
        for (const JetColumnDef& col : st.columns)
            plan.statements << u"ALTER TABLE %1 ADD COLUMN %2"_s.arg(quoteIdent(st.table), sqliteColumnDef(st.table, col));
        break;
    }
    return plan;
}

} // namespace tirsa::db
