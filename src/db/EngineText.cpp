/*
 * Puts a Turkish explanation before each known English engine message in a text and keeps the
 * engine's words after it in parentheses. Each table entry is tried once, in order, and replaces
 * only its first match. An entry that captures a name puts it into its Turkish sentence.
 */
#include "DbError.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tirsa::db {

namespace {

struct Explained {
    QRegularExpression english; // the engine's words; a name it mentions is the first capture
    QString turkish;            // %1: that name
};

const std::vector<Explained>& explanations()
{
    // An engine text already explained stands in parentheses and is not explained twice.
    auto rx = [](const QString& pattern) { return QRegularExpression(u"(?<!\\()"_s + pattern); };
    // Built once, on the first call; the narrow permission patterns come before the generic one so
    // that the more exact sentence wins.
    static const std::vector<Explained> table{
        {rx(u"database or disk is full"_s), u"Diskte yer kalmadı; yarım kalan işlem geri alındı. Diskte yer açıp yeniden deneyin"_s},
        {rx(u"database disk image is malformed"_s),
         u"Veritabanı dosyası bozuk. Son yedeği geri yükleyin ya da dosyayı bir uzmana kurtartın"_s},
        {rx(u"file is not a database"_s), u"Dosya bir veritabanı değil ya da bozuk"_s},
        {rx(u"disk I/O error"_s), u"Disk okunurken ya da yazılırken hata oluştu; diski ve boş yeri denetleyin"_s},
        {rx(u"attempt to write a readonly database"_s),
         u"Veritabanına yazılamıyor: dosya ya da klasörü salt okunur. Yazma izni verip yeniden deneyin"_s},
        {rx(u"unable to open database file"_s),
         u"Veritabanı dosyası açılamadı; dosyanın ve klasörünün var olduğunu ve izinlerini denetleyin"_s},
        {rx(u"database (?:table )?is locked"_s), u"Veritabanını şu anda başka bir işlem kullanıyor; biraz sonra yeniden deneyin"_s},
        {rx(u"out of memory"_s), u"Bellek yetmedi; başka programları kapatıp yeniden deneyin"_s},
        {rx(u"no such table: ([^\\s)]+)"_s), u"Veritabanında %1 tablosu yok"_s},
        {rx(u"no such column: ([^\\s)]+)"_s), u"%1 adlı bir sütun yok"_s},
        {rx(u"permission denied for (?:table|relation) ([^\\s)]+)"_s),
         u"Sunucuda %1 tablosunu kullanma yetkiniz yok; veritabanı yöneticisinden yetki isteyin"_s},
        {rx(u"permission denied for schema ([^\\s)]+)"_s),
         u"Sunucuda %1 şemasını kullanma yetkiniz yok; veritabanı yöneticisinden yetki isteyin"_s},
        {rx(u"permission denied for \\w+ ([^\\s)]+)"_s), u"Sunucuda %1 için yetkiniz yok; veritabanı yöneticisinden yetki isteyin"_s},
        {rx(u"server closed the connection unexpectedly"_s),
         u"Sunucu bağlantıyı beklenmedik biçimde kapattı; sunucunun çalıştığını denetleyip yeniden deneyin"_s},
        {rx(u"terminating connection due to administrator command"_s),
         u"Sunucu durduruldu ya da bağlantıyı kesti; sunucu yeniden çalışınca yeniden deneyin"_s},
        {rx(u"no connection to the server"_s), u"Sunucuyla bağlantı yok; sunucunun çalıştığını denetleyip yeniden deneyin"_s},
        {rx(u"Connection refused"_s), u"Sunucu bağlantıyı kabul etmedi; adresi ve sunucunun çalıştığını denetleyin"_s},
    };
    return table;
}

} // namespace

QString explainEngineText(const QString& message)
{
    QString out = message;
    for (const Explained& e : explanations()) {
        const QRegularExpressionMatch m = e.english.match(out);
        if (!m.hasMatch()) continue;
        QString turkish = e.turkish;
        if (e.english.captureCount() > 0) turkish = turkish.arg(m.captured(1));
        // "no such table: Musteri" becomes "Veritabanında Musteri tablosu yok (no such table:
        // Musteri)"; the captured name stops at whitespace or ")".
        out.replace(m.capturedStart(), m.capturedLength(), u"%1 (%2)"_s.arg(turkish, m.captured(0)));
    }
    return out;
}

} // namespace tirsa::db
