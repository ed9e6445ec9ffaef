#include "RowStore.h"

#include <sqlite3.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace tirsa::db {

namespace {

constexpr quint32 kBlockBits = 20;
constexpr quint32 kBlock = 1u << kBlockBits; // chars per pool block
constexpr qsizetype kLongest = 1 << 16;      // longer texts are kept aside

} // namespace

void RowStore::reset(int columns)
{
    m_columns = columns;
    m_rowCount = 0;
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_types.clear();
    m_types.shrink_to_fit();
    m_blocks.clear();
    m_used = kBlock;
    m_others.clear();
    m_others.shrink_to_fit();
}

void RowStore::putText(size_t at, const char16_t* text, qsizetype length)
{
    if (length == 0) {
        m_cells[at] = 0;
        m_types[at] = Text;
        return;
    }
    if (length >= kLongest || quint64(m_blocks.size()) >= (quint64(1) << (32 - kBlockBits))) {
        putOther(at, QVariant(QString::fromUtf16(text, length)));
        return;
    }
    if (m_used + quint32(length) > kBlock) {
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(kBlock));
        m_used = 0;
    }
    const quint32 offset = quint32(m_blocks.size() - 1) * kBlock + m_used;
    std::memcpy(m_blocks.back().get() + m_used, text, size_t(length) * sizeof(char16_t));
    m_used += quint32(length);
    m_cells[at] = (quint64(offset) << 32) | quint64(length);
    m_types[at] = Text;
}

void RowStore::putOther(size_t at, QVariant v)
{
    m_cells[at] = m_others.size();
    m_types[at] = Other;
    m_others.push_back(std::move(v));
}

void RowStore::put(size_t at, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        m_cells[at] = 0;
        m_types[at] = Null;
        return;
    case QMetaType::LongLong:
        m_cells[at] = quint64(v.toLongLong());
        m_types[at] = Int;
        return;
    case QMetaType::Double: {
        const double d = v.toDouble();
        std::memcpy(&m_cells[at], &d, sizeof d);
        m_types[at] = Real;
        return;
    }
    case QMetaType::QString: {
        // A null string reads back as a null string: kept as it is.
        const QString s = v.toString();
        if (s.isNull()) break;
        putText(at, reinterpret_cast<const char16_t*>(s.utf16()), s.size());
        return;
    }
    default: break;
    }
    putOther(at, v);
}

void RowStore::appendFromStatement(sqlite3_stmt* st)
{
    const size_t base = m_cells.size();
    m_cells.resize(base + size_t(m_columns));
    m_types.resize(base + size_t(m_columns));
    for (int i = 0; i < m_columns; ++i) {
        const size_t at = base + size_t(i);
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            m_cells[at] = quint64(sqlite3_column_int64(st, i));
            m_types[at] = Int;
            break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(st, i);
            std::memcpy(&m_cells[at], &d, sizeof d);
            m_types[at] = Real;
            break;
        }
        case SQLITE_TEXT: {
            const auto* p = static_cast<const char16_t*>(sqlite3_column_text16(st, i));
            const int bytes = sqlite3_column_bytes16(st, i);
            // A leading byte-order mark is read as one (dropped, or the text byte-swapped), as a
            // query reads it; such texts are rare enough to keep aside.
            if (!p || (bytes >= 2 && (p[0] == u'\uFEFF' || p[0] == u'\uFFFE'))) {
                putOther(at, QVariant(QString::fromUtf16(p, bytes / 2)));
                break;
            }
            putText(at, p, bytes / 2);
            break;
        }
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(st, i);
            const int bytes = sqlite3_column_bytes(st, i);
            putOther(at, QVariant(QByteArray(static_cast<const char*>(p), bytes)));
            break;
        }
        default:
            m_cells[at] = 0;
            m_types[at] = Null;
            break;
        }
    }
    ++m_rowCount;
}

void RowStore::append(const QVariantList& values) { insert(m_rowCount, values); }

void RowStore::insert(int row, const QVariantList& values)
{
    const size_t at = cell(row, 0);
    m_cells.insert(m_cells.begin() + qsizetype(at), size_t(m_columns), 0);
    m_types.insert(m_types.begin() + qsizetype(at), size_t(m_columns), Null);
    ++m_rowCount;
    for (int c = 0; c < m_columns; ++c) put(at + size_t(c), values.value(c));
}

void RowStore::replace(int row, const QVariantList& values)
{
    // What the old cells held in the pool stays there unused: edits are few beside a load.
    for (int c = 0; c < m_columns; ++c) put(cell(row, c), values.value(c));
}

void RowStore::remove(int row)
{
    const size_t at = cell(row, 0);
    m_cells.erase(m_cells.begin() + qsizetype(at), m_cells.begin() + qsizetype(at + size_t(m_columns)));
    m_types.erase(m_types.begin() + qsizetype(at), m_types.begin() + qsizetype(at + size_t(m_columns)));
    --m_rowCount;
}

QVariantList RowStore::row(int row) const
{
    QVariantList out;
    out.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c) out.append(value(row, c));
    return out;
}

double RowStore::realAt(int row, int column) const
{
    double d;
    std::memcpy(&d, &m_cells[cell(row, column)], sizeof d);
    return d;
}

QStringView RowStore::textAt(int row, int column) const
{
    const quint64 bits = m_cells[cell(row, column)];
    if (bits == 0) return QStringView(u"", 0);
    const quint32 offset = quint32(bits >> 32);
    return QStringView(m_blocks[offset >> kBlockBits].get() + (offset & (kBlock - 1)), qsizetype(bits & 0xffffffffu));
}

QVariant RowStore::value(int row, int column) const
{
    const size_t at = cell(row, column);
    switch (m_types[at]) {
    case Null: return {};
    case Int: return QVariant(qlonglong(m_cells[at]));
    case Real: return QVariant(realAt(row, column));
    case Text: return QVariant(textAt(row, column).toString());
    case Other: return m_others[size_t(m_cells[at])];
    }
    return {};
}

} // namespace tirsa::db
