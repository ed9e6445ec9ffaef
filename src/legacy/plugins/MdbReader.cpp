// The Jet library: an older installation's Access file through mdbtools' libmdb.

#include "legacy/JetReader.h"

#include <QFile>
#include <QUuid>

#include <cmath>
#include <cstring>
#include <sys/stat.h>

extern "C" {
#include <mdbtools.h>
}

using namespace Qt::StringLiterals;

namespace tirsa::legacy {

namespace {

constexpr int kOffsetMask = 0x1fff; // row offsets carry flags in their top bits
constexpr int kMemoHeader = 12;     // length word, page/row pointer, spare word

// Maps libmdb's column type codes onto JetType; any code not listed becomes Other, and readRows's
// default branch keeps such a value as its raw bytes.
JetType typeOf(int code)
{
    switch (code) {
    case MDB_BOOL: return JetType::Boolean;
    case MDB_BYTE: return JetType::Byte;
    case MDB_INT: return JetType::Integer;
    case MDB_LONGINT: return JetType::Long;
    case MDB_MONEY: return JetType::Currency;
    case MDB_FLOAT: return JetType::Single;
    case MDB_DOUBLE: return JetType::Double;
    case MDB_DATETIME: return JetType::DateTime;
    case MDB_BINARY: return JetType::Binary;
    case MDB_TEXT: return JetType::Text;
    case MDB_OLE: return JetType::Ole;
    case MDB_MEMO: return JetType::Memo;
    case MDB_REPID: return JetType::Guid;
    case MDB_NUMERIC: return JetType::Numeric;
    default: return JetType::Other;
    }
}

// Copying through memcpy instead of casting the pointer lets values be read at any byte offset
// inside a page.
template <typename T>
T readLe(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v); // the files are little-endian, as is every machine we build for
    return v;
}

// Jet 4 text: UTF-16LE, or, behind the marker FF FE, "compressed" runs of one byte per character
// (the low byte, high byte zero) switched with the full two-byte form at every zero byte.
QString jet4Text(const unsigned char* p, int len)
{
    // Example: FF FE 41 42 00 41 01 gives 'A' and 'B' one byte each, then the zero switches to
    // two-byte form and 41 01 gives U+0141; a lone byte left over in two-byte form ends the text.
    if (len >= 2 && p[0] == 0xff && p[1] == 0xfe) {
        QString s;
        s.reserve(len);
        bool compressed = true;
        for (int i = 2; i < len;) {
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                s += QChar(char16_t(p[i]));
                ++i;
            } else if (i + 1 < len) {
                s += QChar(char16_t(p[i] | (p[i + 1] << 8)));
                i += 2;
            } else {
                break;
            }
        }
        return s;
    }
    // Plain UTF-16LE takes len / 2 code units, so an odd last byte is dropped.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(p), len / 2);
}

// Takes ownership of a string the library allocated: copies it as UTF-8, then releases it with
// g_free, so it suits only strings the caller must free, such as mdb_numeric_to_string's result.
QString takeString(char* text)
{
    QString s = QString::fromUtf8(text);
    g_free(text);
    return s;
}

// A JetReader over one libmdb handle: open checks the file and collects every user table's name,
// row count and columns into m_tables once, after which tables() serves that list, and readRows
// loads one table's definition by name on each call and reads its rows in file order.
class MdbReader final : public JetReader {
public:
    // A failed open still reaches here through the unique_ptr in tirsaOpenJetReader, so whatever
    // handle mdb_open returned is closed either way.
    ~MdbReader() override
    {
        if (m_mdb) mdb_close(m_mdb);
    }

    // False with `why` when the file cannot be read.
    bool open(const QString& path, int version, QString* why)
    {
        m_path = path;
        auto fail = [why](const QString& text) {
            *why = text;
            return false;
        };
        // A null handle means libmdb could not open or recognise the file; nothing else is set up
        // then.
        m_mdb = mdb_open(QFile::encodeName(m_path).constData(), MDB_NOFLAGS);
        if (!m_mdb) return fail(u"veritabanı açılamadı (bozuk ya da desteklenmeyen biçim)"_s);
        // The library converts a Jet 3 file's names and texts from the code page its header names, or
        // from Western European when it names none; this handle reads them as Turkish, as JetFile reads the password.
        if (version == 0 && qEnvironmentVariableIsEmpty("MDB_JET3_CHARSET")) {
            m_mdb->f->code_page = 1254;
            // The converters were built from the header's code page when the file was opened, so
            // they are closed and re-initialised for 1254 to take effect; setting MDB_JET3_CHARSET
            // leaves the code page alone.
            mdb_iconv_close(m_mdb);
            mdb_iconv_init(m_mdb);
        }
        struct stat st {};
        if (fstat(fileno(m_mdb->f->stream), &st) != 0) return fail(u"dosyanın boyu okunamadı"_s);
        // Whole pages only, rounded down: 10,000 bytes at 4096-byte pages gives 2 pages, numbered
        // 0 and 1, and any page number of 2 or more counts as lying past the end.
        m_pages = guint32(st.st_size / m_mdb->fmt->pg_size);
        const QString cut = u"dosya eksik: %1 dosyanın sonundan sonraki bir sayfada; dosya yarıda kesilmiş (kopyalanırken ya da "
                            u"indirilirken), eski bilgisayardaki dosyayı yeniden kopyalayın"_s;
        {
            // The catalogue itself: a file cut inside it would list fewer tables, silently.
            MdbCatalogEntry objects{};
            // A catalogue entry built by hand for the system catalogue, read from page 2, so its
            // usage map can be checked against the file's length before mdb_read_catalog lists the
            // tables from it.
            objects.mdb = m_mdb;
            std::strcpy(objects.object_name, "MSysObjects");
            objects.object_type = MDB_TABLE;
            objects.table_pg = 2;
            MdbTableDef* t = mdb_read_table(&objects);
            if (!t) return fail(u"tablo listesi okunamadı (dosya bozuk ya da şifrelenmiş)"_s);
            const bool whole = pagesInFile(t);
            mdb_free_tabledef(t);
            if (!whole) return fail(cut.arg(u"tablo listesinin bir kısmı"_s));
        }
        // mdb_read_catalog fills m_mdb->catalog and num_catalog, which the loop below walks.
        GPtrArray* catalog = mdb_read_catalog(m_mdb, MDB_TABLE);
        if (!catalog) return fail(u"tablo listesi okunamadı (dosya bozuk ya da şifrelenmiş)"_s);

        for (guint i = 0; i < m_mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            // Only user tables enter m_tables; system tables and other object types are skipped
            // without any check.
            if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) continue;
            // The definition page is checked before it is read, so a truncated file is reported as
            // cut rather than as a read failure.
            if (entry->table_pg >= m_pages) return fail(cut.arg(u"\"%1\" tablosunun tanımı"_s.arg(QString::fromUtf8(entry->object_name))));
            MdbTableDef* t = mdb_read_table(entry);
            if (!t)
                return fail(
                    u"\"%1\" tablosunun tanımı okunamadı (dosya bozuk ya da şifrelenmiş)"_s.arg(QString::fromUtf8(entry->object_name)));
            // Every failure after mdb_read_table frees the table definition before returning.
            if (!mdb_read_columns(t)) {
                mdb_free_tabledef(t);
                return fail(u"\"%1\" tablosunun sütunları okunamadı"_s.arg(QString::fromUtf8(entry->object_name)));
            }
            if (!pagesInFile(t)) {
                mdb_free_tabledef(t);
                return fail(cut.arg(u"\"%1\" tablosunun satırlarının bir kısmı"_s.arg(QString::fromUtf8(entry->object_name))));
            }
            JetTable table;
            table.name = QString::fromUtf8(entry->object_name);
            table.rowCount = t->num_rows;
            for (guint c = 0; c < t->num_cols; ++c) {
                auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
                // A Jet 4 text column's col_size is halved to characters (100 gives 50), while a
                // Jet 3 text column's size is used as it stands.
                table.columns.append({QString::fromUtf8(col->name), typeOf(col->col_type),
                                      col->col_type == MDB_TEXT && version != 0 ? col->col_size / 2 : col->col_size});
            }
            mdb_free_tabledef(t);
            m_tables.append(table);
        }
        return true;
    }

    // Any version other than Jet 3 or Jet 4 is reported as 5.
    int jetVersion() const override
    {
        switch (m_mdb->f->jet_version) {
        case MDB_VER_JET3: return 3;
        case MDB_VER_JET4: return 4;
        default: return 5;
        }
    }

    const QList<JetTable>& tables() const override { return m_tables; }

    // Throws JetError when the table, a row or a value cannot be read; rowSink returning false
    // stops reading at once and also skips the row-count check at the end.
    void readRows(const QString& tableName, const std::function<bool(const JetRow&)>& rowSink) override
    {
        MdbHandle* mdb = m_mdb;
        const QByteArray name = tableName.toUtf8();
        MdbTableDef* t = mdb_read_table_by_name(mdb, const_cast<gchar*>(name.constData()), MDB_TABLE);
        if (!t) throw JetError(u"%1: \"%2\" tablosu okunamadı"_s.arg(m_path, tableName));
        // Frees the table definition on every way out, including the throws from needs, longValue
        // and rowSink.
        struct Free {
            MdbTableDef* t;
            ~Free() { mdb_free_tabledef(t); }
        } freeLater{t};
        if (!mdb_read_columns(t)) throw JetError(u"%1: \"%2\" tablosunun sütunları okunamadı"_s.arg(m_path, tableName));
        mdb_rewind_table(t);

        const bool jet3 = mdb->f->jet_version == MDB_VER_JET3;
        const int ncols = int(t->num_cols);
        QList<MdbColumn*> cols(ncols);
        for (int c = 0; c < ncols; ++c) cols[c] = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
        // Sized to the library's column maximum so mdb_crack_row has a slot for each column it
        // reports.
        std::vector<MdbField> fields(MDB_MAX_COLS);
        // One row object is reused for every row, so a sink must copy whatever it keeps beyond its
        // own call.
        JetRow row(ncols);

        // The bytes of a long value (memo or OLE): in the row itself, on one other page, or chained
        // over several pages.
        auto longValue = [&](const unsigned char* p, int len, QByteArray& out) -> bool {
            // The 12-byte header's first word holds the length in its low 30 bits; its top bit
            // means the bytes follow the header in the row itself, e.g. 0x80000005 is five bytes
            // inline and needs len of at least 17.
            out.clear();
            if (len == 0) return true; // an empty value stored without its header
            if (len < kMemoHeader) return false;
            const quint32 word = readLe<quint32>(p);
            const quint32 total = word & 0x3fffffff;
            if (word & 0x80000000) {
                if (int(total) > len - kMemoHeader) return false;
                out = QByteArray(reinterpret_cast<const char*>(p + kMemoHeader), int(total));
                return true;
            }
            // Otherwise the word at offset 4 names the page and row holding the bytes; bit 30
            // means that one row holds them all, else each row starts with the next row's pointer
            // and a zero pointer ends the chain.
            qint32 pgRow = readLe<qint32>(p + 4);
            const bool single = word & 0x40000000;
            out.reserve(int(total));
            // The cap of 2^20 hops ends a chain that points back into itself.
            for (int hops = 0; pgRow && hops < 1 << 20; ++hops) {
                void* buf = nullptr;
                int off = 0;
                size_t size = 0;
                if (mdb_find_pg_row(mdb, pgRow, &buf, &off, &size) != 0) return false;
                const auto* r = static_cast<const unsigned char*>(buf) + (off & kOffsetMask);
                // The row's bytes must end inside the page buffer before any of them are copied.
                if ((off & kOffsetMask) + size > size_t(mdb->fmt->pg_size)) return false;
                if (single) {
                    out.append(reinterpret_cast<const char*>(r), int(qMin<size_t>(size, total)));
                    return true;
                }
                if (size < 4) return false;
                pgRow = readLe<qint32>(r);
                out.append(reinterpret_cast<const char*>(r + 4), int(size - 4));
                if (quint32(out.size()) >= total) break;
            }
            // The last row of a chain may carry more than is needed, so the value is cut to the
            // header's length; a chain that ended short returns false.
            out.truncate(int(total));
            return quint32(out.size()) == total;
        };

        // Jet 3 text converted whole through the handle's code page: the library's conversion of a
        // column's value into its bound buffer silently stops at the buffer's size.
        auto jet3Text = [mdb](const QByteArray& bytes) {
            // Example: 10 source bytes get a 31-byte buffer; n, the length the library reports,
            // bounds the UTF-8 actually read back.
            QByteArray utf8(3 * bytes.size() + 1, Qt::Uninitialized); // a single-byte code page's letters take at most 3 bytes
            const int n = mdb_unicode2ascii(mdb, bytes.constData(), size_t(bytes.size()), utf8.data(), size_t(utf8.size()));
            return QString::fromUtf8(utf8.constData(), n);
        };

        QByteArray bytes;
        qint64 read = 0;
        while (mdb_fetch_row(t)) {
            ++read;
            int start = 0;
            size_t size = 0;
            // mdb_fetch_row has already advanced cur_row, so cur_row - 1 is the row just fetched;
            // cracking it again here gives this code the raw field bytes instead of the library's
            // bound buffers.
            if (mdb_find_row(mdb, int(t->cur_row) - 1, &start, &size) != 0)
                throw JetError(u"%1: \"%2\" tablosunun bir satırı okunamadı"_s.arg(m_path, tableName));
            const int n = mdb_crack_row(t, start & kOffsetMask, size, fields.data());
            // Every slot is reset first, so columns the cracked row does not report, or that are
            // null, reach the sink as null values.
            for (QVariant& v : row) v = QVariant();
            for (int i = 0; i < n; ++i) {
                const MdbField& f = fields[i];
                if (f.colnum < 0 || f.colnum >= ncols) continue;
                MdbColumn* col = cols[f.colnum];
                QVariant& v = row[f.colnum];
                if (col->col_type == MDB_BOOL) {
                    v = !f.is_null; // a Yes/No value lives in the null mask
                    continue;
                }
                if (f.is_null) continue;
                const auto* p = static_cast<const unsigned char*>(f.value);
                const int len = f.siz;
                // Throws when a field holds fewer bytes than its type's fixed width, instead of
                // reading past it.
                auto needs = [&](int bytesWanted) {
                    if (len < bytesWanted)
                        throw JetError(
                            u"%1: \"%2\" tablosunda \"%3\" sütununun değeri bozuk"_s.arg(m_path, tableName, QString::fromUtf8(col->name)));
                };
                switch (col->col_type) {
                case MDB_BYTE: needs(1), v = int(p[0]); break;
                case MDB_INT: needs(2), v = int(readLe<qint16>(p)); break;
                case MDB_LONGINT: needs(4), v = int(readLe<qint32>(p)); break;
                // Currency stays the stored 64-bit integer; no scaling is applied here.
                case MDB_MONEY: needs(8), v = readLe<qint64>(p); break;
                case MDB_FLOAT: needs(4), v = readLe<float>(p); break;
                case MDB_DOUBLE:
                // Date/time values pass on as the stored double, unconverted.
                case MDB_DATETIME: needs(8), v = readLe<double>(p); break;
                case MDB_REPID:
                    needs(16);
                    // The first three groups are read little-endian and the last eight bytes taken
                    // in order, then formatted with braces in upper case.
                    v = QUuid(readLe<quint32>(p), readLe<quint16>(p + 4), readLe<quint16>(p + 6), p[8], p[9], p[10], p[11], p[12], p[13],
                              p[14], p[15])
                            .toString(QUuid::WithBraces)
                            .toUpper();
                    break;
                // Built from the field's start offset and the column's scale and precision;
                // takeString frees the library's string.
                case MDB_NUMERIC: v = takeString(mdb_numeric_to_string(mdb, f.start, col->col_scale, col->col_prec)); break;
                case MDB_BINARY: v = QByteArray(reinterpret_cast<const char*>(p), len); break;
                case MDB_TEXT:
                    // fromRawData wraps the page bytes without copying; they are converted before
                    // the next fetch replaces them.
                    v = jet3 ? jet3Text(QByteArray::fromRawData(reinterpret_cast<const char*>(p), len)) : jet4Text(p, len);
                    break;
                case MDB_MEMO:
                    if (!longValue(p, len, bytes))
                        throw JetError(u"%1: \"%2\" tablosunda \"%3\" sütununun uzun metni okunamadı"_s.arg(m_path, tableName,
                                                                                                            QString::fromUtf8(col->name)));
                    v = jet3 ? jet3Text(bytes) : jet4Text(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
                    break;
                case MDB_OLE:
                    if (!longValue(p, len, bytes))
                        throw JetError(u"%1: \"%2\" tablosunda \"%3\" sütununun nesnesi okunamadı"_s.arg(m_path, tableName,
                                                                                                         QString::fromUtf8(col->name)));
                    v = bytes;
                    break;
                default: v = QByteArray(reinterpret_cast<const char*>(p), len); break;
                }
            }
            // An early stop returns here, so a partial read is never treated as a short table.
            if (!rowSink(row)) return;
        }
        // The table's header counts its rows; fewer read means pages the library could not read.
        if (read < qint64(t->num_rows))
            throw JetError(u"%1: \"%2\" tablosunda %3 satır olmalı, %4 satır okunabildi; dosya eksik ya da bozuk. Eski bilgisayardaki "
                           u"dosyayı yeniden kopyalayın"_s.arg(m_path, tableName)
                               .arg(t->num_rows)
                               .arg(read));
    }

private:
    // Whether every data page the table's usage map names lies inside the file.
    bool pagesInFile(MdbTableDef* t) const
    {
        // A table without a usage map has no data pages to check.
        if (!t->usage_map) return true;
        gint32 pg = 0;
        // At most m_pages + 1 steps, so a map that keeps naming pages cannot keep the loop
        // running; a negative answer means the map has no further page.
        for (guint32 n = 0; n <= m_pages; ++n) {
            pg = mdb_map_find_next(m_mdb, t->usage_map, t->map_sz, guint32(pg));
            if (pg < 0) return true;
            if (guint32(pg) >= m_pages) return false;
        }
        return true;
    }

    MdbHandle* m_mdb = nullptr;
    guint32 m_pages = 0;
    QString m_path;
    QList<JetTable> m_tables;
};

} // namespace

} // namespace tirsa::legacy

// Exported entry point: returns a reader the caller owns, or null with `why` set; on failure the
// unique_ptr deletes the half-opened reader.
extern "C" Q_DECL_EXPORT tirsa::legacy::JetReader* tirsaOpenJetReader(const QString& path, int version, QString* why)
{
    auto reader = std::make_unique<tirsa::legacy::MdbReader>();
    if (!reader->open(path, version, why)) return nullptr;
    return reader.release();
}
