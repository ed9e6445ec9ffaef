/*
 * Gathers every row the database holds about one person and writes them out as an indented JSON
 * file or an A4 PDF, then records the export in the history. collectPersonData refuses callers
 * without admin rights. It then takes the Personel row, followed by the matching rows of each
 * other table that has a PersonelID column, sorted by name. Both writers walk the same sections:
 * the JSON writer turns values through jsonOf, and the PDF writer turns them through textOf into
 * one small HTML table per row. Both writers return an empty string on success and a message on
 * failure.
 */
#include "PersonData.h"
#include "Rights.h"

#include "History.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "export/SafeWrite.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// What a table is to the person reading the export; a table without a title here shows its name.
QString titleOf(const QString& table)
{
    // Keys are lower case because the lookup lowercases the table name, so "PerMaas" and "permaas"
    // get the same title.
    static const QHash<QString, QString> titles = {
        {u"personel"_s, u"Kişi kaydı"_s},
        {u"arachareket"_s, u"Araç kullanımları"_s},
        {u"aracyakit"_s, u"Yakıt alımları"_s},
        {u"ogshareket"_s, u"OGS hareketleri"_s},
        {u"permaas"_s, u"Maaşlar"_s},
        {u"permaaskesinti"_s, u"Maaş kesintileri"_s},
        {u"perizin"_s, u"İzinler"_s},
        {u"perizinkota"_s, u"İzin hakları"_s},
        {u"perharcirah"_s, u"Harcırahlar"_s},
        {u"perharcama"_s, u"Harcamalar"_s},
        {u"vize"_s, u"Vizeler"_s},
        {u"viziteper"_s, u"Vizite kâğıtları"_s},
        {u"vizitepuantaj"_s, u"Vizite puantajı"_s},
        {u"viziteyakin"_s, u"Yakın vizite kâğıtları"_s},
        {u"yakinsaglik"_s, u"Yakın sağlık karneleri"_s},
        {u"isegiris"_s, u"İşe giriş bildirgeleri"_s},
        {u"sskek7"_s, u"SSK Ek-7 formları"_s},
        {u"iab"_s, u"İşten ayrılma bildirgeleri"_s},
        {u"iabdil"_s, u"İşsizlik ödeneği dilekçeleri"_s},
        {u"isakit"_s, u"İş sözleşmeleri"_s},
        {u"oncekiis"_s, u"Önceki işler"_s},
        {u"gecmis"_s, u"Değişiklik geçmişi"_s},
    };
    return titles.value(table.toLower(), table);
}

QJsonValue jsonOf(const QVariant& v)
{
    // A null or invalid value becomes JSON null, so the column's key is still present in the row
    // object.
    if (v.isNull() || !v.isValid()) return QJsonValue::Null;
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A datetime at exactly 00:00 is written as a date alone. Any other time keeps its seconds
        // and carries no zone.
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(u"yyyy-MM-ddTHH:mm:ss"_s);
    }
    case QMetaType::QTime: return v.toTime().toString(u"HH:mm:ss"_s);
    // Binary data is written as standard base64 with padding.
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toBase64());
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    default: return v.toString();
    }
}

QString textOf(const QVariant& v, const QLocale& tr)
{
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    // In the Turkish locale, a double 1234.5 reads "1.234,50". Int and LongLong go through plain
    // toString, so a number such as 12345 keeps no group separator.
    case QMetaType::QDate: return tr.toString(v.toDate(), u"dd.MM.yyyy"_s);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return tr.toString(dt, dt.time() == QTime(0, 0) ? u"dd.MM.yyyy"_s : u"dd.MM.yyyy HH:mm"_s);
    }
    // Binary data is reported by size, for example 2048 bytes gives "(2.048 bayt)".
    // writePersonDataPdf replaces this with the picture when the bytes decode as an image.
    case QMetaType::QByteArray: return u"(%1 bayt)"_s.arg(tr.toString(v.toByteArray().size()));
    case QMetaType::Int:
    case QMetaType::LongLong: return v.toString();
    case QMetaType::Double:
    case QMetaType::Float: return tr.toString(v.toDouble(), 'f', 2);
    default: return v.toString();
    }
}

} // namespace

QString personDataRefusal(db::Database& db)
{
    // With no access guard nothing is restricted, and an empty string means the caller is allowed.
    // A guard that is not a Rights object always refuses.
    const db::AccessGuard* guard = db.accessGuard();
    if (!guard) return {};
    const auto* rights = dynamic_cast<const Rights*>(guard);
    return rights && rights->isAdmin() ? QString() : u"Kişisel veri dökümünü yalnızca yöneticiler alabilir."_s;
}

PersonData collectPersonData(db::Database& db, qint64 personId)
{
    if (const QString refusal = personDataRefusal(db); !refusal.isEmpty()) throw db::DbError(refusal);
    PersonData data;
    data.id = personId;
    const db::ResultSet person = db.query(u"SELECT * FROM Personel WHERE ID = :ID"_s, {{u"ID"_s, personId}});
    // An unknown ID throws rather than returning an empty dump.
    if (person.rows.isEmpty()) throw db::DbError(u"%1 numaralı personel kaydı yok."_s.arg(personId));
    data.name = person.value(0, u"AdSoyad"_s).toString();
    const auto section = [](const QString& table, const db::ResultSet& rs) {
        PersonDataSection s;
        s.table = table;
        s.title = titleOf(table);
        // The column names stay in the same order as each row's values, and both writers pair them
        // by position.
        for (const db::Column& c : rs.columns) s.columns << c.name;
        s.rows = rs.rows;
        return s;
    };
    // Personel is added first, so it leads both the JSON and the PDF.
    data.sections << section(u"Personel"_s, person);

    QStringList tables = db.tableNames();
    tables.sort(Qt::CaseInsensitive);
    for (const QString& table : std::as_const(tables)) {
        if (table.compare(u"Personel"_s, Qt::CaseInsensitive) == 0) continue;
        QString personColumn;
        for (const db::ColumnInfo& c : db.tableColumns(table))
            if (c.name.compare(u"PersonelID"_s, Qt::CaseInsensitive) == 0) personColumn = c.name;
        if (personColumn.isEmpty()) continue;
        // The table and column names are placed into the SQL text because only values can be
        // bound. Both names come from tableNames and tableColumns, while the person's ID is bound.
        const db::ResultSet rows = db.query(u"SELECT * FROM %1 WHERE %2 = :ID"_s.arg(table, personColumn), {{u"ID"_s, personId}});
        // Tables that hold no rows for the person get no section.
        if (!rows.rows.isEmpty()) data.sections << section(table, rows);
    }
    return data;
}

QByteArray personDataJson(const PersonData& data, const QDateTime& when)
{
    QJsonObject tables;
    for (const PersonDataSection& s : data.sections) {
        QJsonArray rows;
        for (const QVariantList& row : s.rows) {
            QJsonObject o;
            // row.value(i) gives an invalid QVariant when a row is shorter than its columns, and
            // jsonOf writes that as null.
            for (qsizetype i = 0; i < s.columns.size(); ++i) o.insert(s.columns[i], jsonOf(row.value(i)));
            rows.append(o);
        }
        tables.insert(s.table, rows);
    }
    QJsonObject root;
    root.insert(u"kisi"_s, data.id);
    root.insert(u"adSoyad"_s, data.name);
    root.insert(u"olusturma"_s, when.toString(u"yyyy-MM-ddTHH:mm:ss"_s));
    root.insert(u"tablolar"_s, tables);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QString writePersonDataJson(const QString& path, const PersonData& data, const QDateTime& when)
{
    QString reason;
    // An empty return means success, the same rule writePersonDataPdf follows.
    if (exporting::writeBytes(path, personDataJson(data, when), &reason)) return {};
    return exporting::writeFailureText(u"Kişisel veri dökümü"_s, path, reason);
}

QString writePersonDataPdf(const QString& path, const PersonData& data, const QDateTime& when)
{
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    QTextDocument doc;
    QString html = u"<h2>Kişisel Veri Dökümü</h2><p>%1 (kayıt no %2)<br>Oluşturulma: %3</p>"_s.arg(
        esc(data.name), QString::number(data.id), esc(tr.toString(when, u"dd.MM.yyyy HH:mm"_s)));
    // The counter runs across all sections, so each image resource gets a name the document has
    // not used yet.
    int picture = 0;
    for (const PersonDataSection& s : data.sections) {
        html += u"<h3>%1</h3>"_s.arg(esc(s.title));
        for (const QVariantList& row : s.rows) {
            // Each row gets its own two-column table of column name against value, so a wide table
            // reads downward.
            html += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">"_s;
            for (qsizetype i = 0; i < s.columns.size(); ++i) {
                const QVariant v = row.value(i);
                QString cell = esc(textOf(v, tr));
                // A stored photograph is shown, not only counted.
                if (v.typeId() == QMetaType::QByteArray) {
                    const QImage image = QImage::fromData(v.toByteArray());
                    if (!image.isNull()) {
                        const QString name = u"resim%1"_s.arg(++picture);
                        // The image is scaled to fit within 160×200 while keeping its aspect
                        // ratio, so a 400×400 photo becomes 160×160.
                        doc.addResource(QTextDocument::ImageResource, QUrl(name), image.scaled(160, 200, Qt::KeepAspectRatio));
                        cell = u"<img src=\"%1\">"_s.arg(name);
                    }
                }
                html += u"<tr><td width=\"35%\">%1</td><td>%2</td></tr>"_s.arg(esc(s.columns[i]), cell);
            }
            html += u"</table><br>"_s;
        }
    }
    doc.setHtml(html);
    QString reason;
    // The lambda renders into the scratch path that writeViaTemporary hands it, and the helper
    // fills `reason` when the write fails.
    const bool written = exporting::writeViaTemporary(
        path,
        [&](const QString& scratch) {
            QPdfWriter pdf(scratch);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setTitle(u"Kişisel Veri Dökümü"_s);
            pdf.setCreator(u"Tirsa"_s);
            doc.print(&pdf);
            return true;
        },
        &reason);
    return written ? QString() : exporting::writeFailureText(u"Kişisel veri dökümü"_s, path, reason);
}

namespace {

HistoryEvent exportEvent(qint64 personId, const QString& format, const QString& path)
{
    // Key and personId both carry the person's ID, and the vehicle is left empty. The note names
    // the format and the target path.
    return {QString::fromUtf16(HistoryAction::Export),         u"Personel"_s, personId, personId, {},
            u"Kişisel veri dökümü, %1: %2"_s.arg(format, path)};
}

} // namespace

void logPersonDataExport(db::Database& db, qint64 personId, const QString& format, const QString& path)
{
    logHistoryEvent(db, exportEvent(personId, format, path));
}

// This overload writes the same event through a connection of its own, for a caller that reads
// through a read-only connection.
void logPersonDataExport(const QString& databasePath, qint64 personId, const QString& format, const QString& path)
{
    logHistoryEvent(databasePath, exportEvent(personId, format, path));
}

} // namespace tirsa::data
