#include "TurkishText.h"

#include <QCollator>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace tirsa::db::TurkishText {

namespace {

const QLocale& turkish()
{
    static const QLocale loc(QLocale::Turkish, QLocale::Turkey);
    return loc;
}

// QCollator is not thread-safe; each thread gets its own.
QCollator& collator()
{
    thread_local QCollator c = [] {
        QCollator col(turkish());
        col.setCaseSensitivity(Qt::CaseInsensitive);
        col.setNumericMode(false);
        col.setIgnorePunctuation(false);
        return col;
    }();
    return c;
}

bool isPlainAscii(const QString& s)
{
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        if (u >= 0x80) return false;
        // i and I differ from the Turkish letters only by case rules; let the collator decide.
        if (u == 'i' || u == 'I') return false;
    }
    return true;
}

} // namespace

int compare(const QString& a, const QString& b)
{
    // Fast path: identical texts need no collator.
    if (a == b) return 0;
    const int r = collator().compare(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool equals(const QString& a, const QString& b)
{
    if (a.size() == b.size() && isPlainAscii(a) && isPlainAscii(b)) return a.compare(b, Qt::CaseInsensitive) == 0;
    return compare(a, b) == 0;
}

QString upper(const QString& s) { return turkish().toUpper(s); }

QString foldKey(const QString& s) { return upper(s); }

QString toAscii(const QString& s)
{
    static const QString from = u"çÇğĞıİöÖşŞüÜâÂîÎûÛ"_s;
    static const QString to = u"cCgGiIoOsSuUaAiIuU"_s;
    QString out;
    out.reserve(s.size());
    for (QChar ch : s) {
        if (ch == QChar(0x0307)) continue; // the dot of a decomposed İ
        const qsizetype i = from.indexOf(ch);
        out += i >= 0 ? to[i] : ch;
    }
    return out;
}

} // namespace tirsa::db::TurkishText
