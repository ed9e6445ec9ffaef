/*
 * Maps a column's declared SQLite type to a field kind and, for text, a width, and groups kinds
 * for callers that test for text or numbers. Only the type name decides the kind, with an optional
 * "(n)" taken off first; a name outside every list gives Unknown with width 0.
 */
#include "FieldKind.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tirsa::db {

TypeInfo typeFromDeclared(const QString& declType, bool primaryKey)
{
    // Only a name of letters and spaces followed by one integer in parentheses is split:
    // "Text(25)" gives TEXT and 25. Any other text is compared whole, trimmed and upper-cased.
    static const QRegularExpression sized(uR"(^\s*([A-Za-z ]+?)\s*\(\s*(\d+)\s*\)\s*$)"_s);
    QString base = declType.trimmed().toUpper();
    int width = 0;
    if (const auto m = sized.match(declType); m.hasMatch()) {
        base = m.captured(1).trimmed().toUpper();
        width = m.captured(2).toInt();
    }
    TypeInfo t;
    // INTEGER is a Counter only on a primary key; on any other column it falls through to Long.
    if (primaryKey && (base == u"INTEGER" || base == u"COUNTER" || base == u"AUTOINCREMENT")) {
        t.kind = FieldKind::Counter;
    } else if (base == u"TEXT" || base == u"VARCHAR" || base == u"CHAR" || base == u"NVARCHAR" || base == u"STRING") {
        t.kind = FieldKind::Text;
        // Text without a declared width gets 255.
        t.width = width > 0 ? width : 255;
    } else if (base == u"LONGTEXT" || base == u"MEMO" || base == u"NOTE" || base == u"CLOB") {
        t.kind = FieldKind::Memo;
    } else if (base == u"BYTE" || base == u"TINYINT") {
        t.kind = FieldKind::Byte;
    } else if (base == u"SHORT" || base == u"SMALLINT" || base == u"INTEGER2") {
        t.kind = FieldKind::Short;
    } else if (base == u"INTEGER" || base == u"LONG" || base == u"INT" || base == u"INTEGER4" || base == u"BIGINT") {
        t.kind = FieldKind::Long;
    } else if (base == u"DATE" || base == u"DATETIME" || base == u"TIME" || base == u"TIMESTAMP") {
        t.kind = FieldKind::Date;
    } else if (base == u"CURRENCY" || base == u"MONEY") {
        t.kind = FieldKind::Currency;
    } else if (base == u"SINGLE" || base == u"REAL" || base == u"FLOAT4") {
        t.kind = FieldKind::Single;
    } else if (base == u"FLOAT" || base == u"DOUBLE" || base == u"FLOAT8" || base == u"NUMERIC" || base == u"DECIMAL") {
        t.kind = FieldKind::Float;
    } else if (base == u"OLEOBJECT" || base == u"LONGBINARY" || base == u"BLOB" || base == u"IMAGE" || base == u"BINARY") {
        t.kind = FieldKind::Blob;
    } else if (base == u"YESNO" || base == u"BIT" || base == u"BOOLEAN" || base == u"LOGICAL") {
        t.kind = FieldKind::Boolean;
    }
    return t;
}

bool isTextKind(FieldKind k) { return k == FieldKind::Text || k == FieldKind::Memo; }

bool isIntegerKind(FieldKind k)
{
    // Boolean counts as an integer kind, and so isNumericKind is true for it as well.
    return k == FieldKind::Counter || k == FieldKind::Long || k == FieldKind::Short || k == FieldKind::Byte || k == FieldKind::Boolean;
}

bool isNumericKind(FieldKind k) { return isIntegerKind(k) || k == FieldKind::Currency || k == FieldKind::Single || k == FieldKind::Float; }

} // namespace tirsa::db
