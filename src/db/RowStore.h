#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <string_view>
#include <vector>

namespace tirsa::db {

// The rows of an open dataset, kept compactly. A cell is four bytes and a type byte: a whole
// number that fits, the place of a text in a pool of UTF-8 blocks (copied as SQLite keeps it, read
// into a QString once per read), or the place of a wider value kept aside. Rows live in blocks
// that are never moved, reached through a row index, so a long list is never copied while it
// loads. A value reads back as the same QVariant the query gave or the program stored.
class RowStore {
public:
    enum Type : quint8 { Null, Int, Wide, WholeReal, Real, Text, Other };

    RowStore();
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    void reset(int columns); // empty, with this many fields per row
    int size() const { return int(m_rowSlot.size()); }
    int columnCount() const { return m_columns; }

    // A backend reading a result fills a new last row cell by cell; every cell is set once.
    void beginRow();
    void setNull(int column) { set(m_filling, column, Null, 0); }
    void setInt(int column, qint64 n) { putInt(m_filling, column, n); }
    void setReal(int column, double d) { putReal(m_filling, column, d); }
    // False, keeping nothing, for a text that would not read back the same from UTF-8; the
    // caller sets it as a QString then.
    bool setUtf8(int column, const char* utf8, qsizetype bytes);
    // The same for a text the engine has already found to be valid UTF-8 (a server's, sent in the
    // client encoding it checks): only a leading byte order mark is looked for.
    bool setCheckedUtf8(int column, const char* utf8, qsizetype bytes);
    void setValue(int column, QVariant v) { putOther(m_filling, column, std::move(v)); }

    void append(const QVariantList& values);
    void insert(int row, const QVariantList& values);
    void replace(int row, const QVariantList& values);
    void remove(int row);
    // Every row's cell of `column` from `fromRow` on made null (what the user may not see).
    void clearColumn(int column, int fromRow = 0);

    QVariantList row(int row) const;
    QVariant value(int row, int column) const;
    Type type(int row, int column) const;
    QString text(int row, int column) const; // a Text cell
    // A Text cell's UTF-8 bytes where they are kept: valid until the store is reset.
    std::string_view utf8(int row, int column) const;

private:
    struct Block;
    quint32 newSlot();
    void put(quint32 slot, int column, const QVariant& v);
    void putInt(quint32 slot, int column, qint64 n);
    void putReal(quint32 slot, int column, double d);
    void putText(quint32 slot, int column, const char* utf8, qsizetype bytes);
    void putOther(quint32 slot, int column, QVariant v);
    void set(quint32 slot, int column, Type t, quint32 bits);

    int m_columns = 0;
    quint32 m_filling = 0;          // the slot of the row a backend is filling
    std::vector<quint32> m_rowSlot; // row -> its slot in the blocks
    std::vector<std::unique_ptr<Block>> m_blocks;
    quint32 m_slots = 0;
    std::vector<std::unique_ptr<char[]>> m_pool; // texts: a length, then the UTF-8 bytes
    quint32 m_poolUsed = 0;                      // bytes used in the last pool block
    std::vector<qint64> m_wide;
    std::vector<double> m_reals;
    std::vector<QVariant> m_others;
};

} // namespace tirsa::db
