#include "RowStore.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace tirsa::db {

namespace {

constexpr quint32 kRowsPerBlock = 1024;
constexpr quint32 kPoolBits = 20;
constexpr quint32 kPoolBlock = 1u << kPoolBits; // bytes per pool block
constexpr qsizetype kLongest = 1 << 16;         // longer texts are kept aside
constexpr quint64 kPoolLimit = quint64(1) << 32;

bool fitsInt(qint64 n) { return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max(); }

// A double that is a whole number in range, and not -0, reads back the same from an int.
bool wholeReal(double d)
{
    if (!(d >= std::numeric_limits<qint32>::min() && d <= std::numeric_limits<qint32>::max())) return false;
    return double(qint32(d)) == d && !(d == 0 && std::signbit(d));
}

constexpr quint64 kHighBits = 0x8080808080808080ull;

// Eight bytes from `p` as one number, the first byte lowest.
quint64 word(const unsigned char* p)
{
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = qbswap(w);
    return w;
}

// What SQLite gives as UTF-8 and a QString reads from it the same way SQLite's own UTF-16 would
// read: well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF), without
// U+FFFE and U+FFFF (SQLite reads those as U+FFFD) and not starting with a byte-order mark. Most
// cells are short and mostly ASCII: ASCII is passed eight bytes at a time (the last bytes of a
// text as the eight ending it), the first byte that is not found at once; the rest is checked a
// sequence at a time.
bool plainUtf8(const char* text, qsizetype bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const begin = p;
    const unsigned char* const end = p + bytes;
    if (bytes >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return false;
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        if (end - p >= 8) {
            const quint64 high = word(p) & kHighBits;
            if (!high) {
                p += 8;
                continue;
            }
            p += std::countr_zero(high) / 8;
        } else if (end - begin >= 8) {
            // The eight bytes ending the text, without those already passed.
            const int passed = int(8 - (end - p));
            const quint64 high = (word(end - 8) & kHighBits) >> (8 * passed);
            if (!high) return true;
            p += std::countr_zero(high) / 8;
        } else {
            while (p < end && *p < 0x80) ++p;
            if (p == end) return true;
        }
        const unsigned char lead = *p;
        const qsizetype left = end - p;
        if (lead < 0xC2) return false; // a continuation byte, or an overlong two-byte form
        if (lead < 0xE0) {
            if (left < 2 || !continuation(p[1])) return false;
            p += 2;
        } else if (lead < 0xF0) {
            if (left < 3 || !continuation(p[2])) return false;
            const unsigned char second = p[1];
            const bool fits = lead == 0xE0   ? second >= 0xA0 && second <= 0xBF // not overlong
                              : lead == 0xED ? second >= 0x80 && second <= 0x9F // not a surrogate
                                             : continuation(second);
            if (!fits || (lead == 0xEF && second == 0xBF && p[2] >= 0xBE)) return false;
            p += 3;
        } else if (lead < 0xF5) {
            if (left < 4 || !continuation(p[2]) || !continuation(p[3])) return false;
            const unsigned char second = p[1];
            const bool fits = lead == 0xF0   ? second >= 0x90 && second <= 0xBF // not overlong
                              : lead == 0xF4 ? second >= 0x80 && second <= 0x8F // not past U+10FFFF
                                             : continuation(second);
            if (!fits) return false;
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

struct RowStore::Block {
    quint32 rows = 0; // room for this many rows
    std::unique_ptr<quint32[]> cells;
    std::unique_ptr<Type[]> types;
};

RowStore::RowStore() = default;
RowStore::~RowStore() = default;

void RowStore::reset(int columns)
{
    m_columns = columns;
    std::vector<quint32>().swap(m_rowSlot);
    m_blocks.clear();
    m_slots = 0;
    m_pool.clear();
    m_poolUsed = kPoolBlock;
    std::vector<qint64>().swap(m_wide);
    std::vector<double>().swap(m_reals);
    std::vector<QVariant>().swap(m_others);
}

quint32 RowStore::newSlot()
{
    const size_t width = size_t(std::max(m_columns, 1));
    const quint32 inBlock = m_slots % kRowsPerBlock;
    if (inBlock == 0) {
        // The first block starts small, so that a short list takes little; later ones are whole.
        const quint32 rows = m_blocks.empty() ? 16 : kRowsPerBlock;
        auto b = std::make_unique<Block>();
        b->rows = rows;
        b->cells = std::make_unique_for_overwrite<quint32[]>(rows * width);
        b->types = std::make_unique_for_overwrite<Type[]>(rows * width);
        m_blocks.push_back(std::move(b));
    } else if (Block& b = *m_blocks.back(); inBlock == b.rows) {
        const quint32 rows = std::min(b.rows * 4, kRowsPerBlock);
        auto cells = std::make_unique_for_overwrite<quint32[]>(rows * width);
        auto types = std::make_unique_for_overwrite<Type[]>(rows * width);
        std::memcpy(cells.get(), b.cells.get(), b.rows * width * sizeof(quint32));
        std::memcpy(types.get(), b.types.get(), b.rows * width * sizeof(Type));
        b.cells = std::move(cells);
        b.types = std::move(types);
        b.rows = rows;
    }
    return m_slots++;
}

void RowStore::set(quint32 slot, int column, Type t, quint32 bits)
{
    Block& b = *m_blocks[slot / kRowsPerBlock];
    const size_t at = size_t(slot % kRowsPerBlock) * size_t(m_columns) + size_t(column);
    b.cells[at] = bits;
    b.types[at] = t;
}

RowStore::Type RowStore::type(int row, int column) const
{
    const quint32 slot = m_rowSlot[size_t(row)];
    return m_blocks[slot / kRowsPerBlock]->types[size_t(slot % kRowsPerBlock) * size_t(m_columns) + size_t(column)];
}

void RowStore::putInt(quint32 slot, int column, qint64 n)
{
    if (fitsInt(n)) {
        set(slot, column, Int, quint32(qint32(n)));
        return;
    }
    set(slot, column, Wide, quint32(m_wide.size()));
    m_wide.push_back(n);
}

void RowStore::putReal(quint32 slot, int column, double d)
{
    if (wholeReal(d)) {
        set(slot, column, WholeReal, quint32(qint32(d)));
        return;
    }
    set(slot, column, Real, quint32(m_reals.size()));
    m_reals.push_back(d);
}

void RowStore::putOther(quint32 slot, int column, QVariant v)
{
    set(slot, column, Other, quint32(m_others.size()));
    m_others.push_back(std::move(v));
}

void RowStore::putText(quint32 slot, int column, const char* utf8, qsizetype bytes)
{
    const qsizetype need = bytes + 3;
    if (bytes >= kLongest || (m_poolUsed + quint64(need) > kPoolBlock && quint64(m_pool.size() + 1) * kPoolBlock > kPoolLimit)) {
        putOther(slot, column, QVariant(QString::fromUtf8(utf8, bytes)));
        return;
    }
    if (m_poolUsed + quint64(need) > kPoolBlock) {
        m_pool.push_back(std::make_unique_for_overwrite<char[]>(kPoolBlock));
        m_poolUsed = 0;
    }
    const quint32 offset = quint32(m_pool.size() - 1) * kPoolBlock + m_poolUsed;
    char* out = m_pool.back().get() + m_poolUsed;
    // The length: one byte below 128, else three.
    if (bytes < 0x80) {
        *out++ = char(bytes);
        m_poolUsed += 1;
    } else {
        *out++ = char(0x80 | (bytes >> 16));
        *out++ = char(bytes >> 8);
        *out++ = char(bytes);
        m_poolUsed += 3;
    }
    std::memcpy(out, utf8, size_t(bytes));
    m_poolUsed += quint32(bytes);
    set(slot, column, Text, offset);
}

void RowStore::put(quint32 slot, int column, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType: set(slot, column, Null, 0); return;
    case QMetaType::LongLong: putInt(slot, column, v.toLongLong()); return;
    case QMetaType::Double: putReal(slot, column, v.toDouble()); return;
    case QMetaType::QString: {
        // A null string, or one that would not read back the same from UTF-8, stays as it is.
        const QString s = v.toString();
        if (s.isNull() || s.startsWith(u'\uFEFF') || s.startsWith(u'\uFFFE')) break;
        const QByteArray utf8 = s.toUtf8();
        if (QString::fromUtf8(utf8) != s) break;
        putText(slot, column, utf8.constData(), utf8.size());
        return;
    }
    default: break;
    }
    putOther(slot, column, v);
}

void RowStore::beginRow()
{
    m_filling = newSlot();
    m_rowSlot.push_back(m_filling);
}

bool RowStore::setUtf8(int column, const char* utf8, qsizetype bytes)
{
    if (!plainUtf8(utf8, bytes)) return false;
    putText(m_filling, column, utf8, bytes);
    return true;
}

bool RowStore::setCheckedUtf8(int column, const char* utf8, qsizetype bytes)
{
    if (bytes >= 3 && utf8[0] == '\xEF' && utf8[1] == '\xBB' && utf8[2] == '\xBF') return false;
    putText(m_filling, column, utf8, bytes);
    return true;
}

void RowStore::append(const QVariantList& values) { insert(size(), values); }

void RowStore::insert(int row, const QVariantList& values)
{
    const quint32 slot = newSlot();
    for (int c = 0; c < m_columns; ++c) put(slot, c, values.value(c));
    m_rowSlot.insert(m_rowSlot.begin() + row, slot);
}

void RowStore::replace(int row, const QVariantList& values)
{
    // What the old cells held aside stays there unused: edits are few beside a load.
    const quint32 slot = m_rowSlot[size_t(row)];
    for (int c = 0; c < m_columns; ++c) put(slot, c, values.value(c));
}

void RowStore::remove(int row) { m_rowSlot.erase(m_rowSlot.begin() + row); }

void RowStore::clearColumn(int column, int fromRow)
{
    for (size_t r = size_t(std::max(fromRow, 0)); r < m_rowSlot.size(); ++r) set(m_rowSlot[r], column, Null, 0);
}

QVariantList RowStore::row(int row) const
{
    QVariantList out;
    out.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c) out.append(value(row, c));
    return out;
}

QString RowStore::text(int row, int column) const
{
    const std::string_view bytes = utf8(row, column);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

std::string_view RowStore::utf8(int row, int column) const
{
    const quint32 slot = m_rowSlot[size_t(row)];
    const quint32 offset = m_blocks[slot / kRowsPerBlock]->cells[size_t(slot % kRowsPerBlock) * size_t(m_columns) + size_t(column)];
    const char* p = m_pool[offset >> kPoolBits].get() + (offset & (kPoolBlock - 1));
    qsizetype bytes = quint8(*p++);
    if (bytes & 0x80) {
        bytes = ((bytes & 0x7f) << 16) | (qsizetype(quint8(p[0])) << 8) | qsizetype(quint8(p[1]));
        p += 2;
    }
    return std::string_view(p, size_t(bytes));
}

QVariant RowStore::value(int row, int column) const
{
    const quint32 slot = m_rowSlot[size_t(row)];
    const Block& b = *m_blocks[slot / kRowsPerBlock];
    const size_t at = size_t(slot % kRowsPerBlock) * size_t(m_columns) + size_t(column);
    const quint32 bits = b.cells[at];
    switch (b.types[at]) {
    case Null: return {};
    case Int: return QVariant(qlonglong(qint32(bits)));
    case Wide: return QVariant(qlonglong(m_wide[bits]));
    case WholeReal: return QVariant(double(qint32(bits)));
    case Real: return QVariant(m_reals[bits]);
    case Text: return QVariant(text(row, column));
    case Other: return m_others[bits];
    }
    return {};
}

} // namespace tirsa::db
