#include "db/Database.h"
#include "db/RowStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa::db;

// Texts of a file keep their UTF-8 as the file holds it only when reading those bytes gives what
// the query reads through SQLite's UTF-16; anything else (a foreign file's broken bytes) is kept
// as the query reads it. Either way a text reads back exactly as the query gives it, and what is
// kept as UTF-8 is the file's own bytes.
TEST(RowStoreText, FileTextsReadBackAsTheQueryReadsThem)
{
    struct Case {
        const char* hex; // the bytes of the text
        bool keptAsUtf8;
    };
    const Case cases[] = {
        {"", true},
        {"41", true},
        {"4142434445464748494a4b4c4d4e4f50", true},   // ASCII eight bytes at a time
        {"c387c4b1c49f20c396c49fc3bc5f", true},       // Çığ Öğü_
        {"414243444546474849c59f", true},             // a two-byte letter after nine ASCII
        {"41424344454647c59f4142434445464748", true}, // a letter across eight bytes' end
        {"c38741424344454647484950c59f", true},       // letters at both ends of a long text
        {"c387414243444546474849efbfbe", false},      // U+FFFE ending a long text
        {"e282ac", true},                             // €
        {"f09f9880", true},                           // past U+FFFF: a surrogate pair either way
        {"f48fbfbf", true},                           // U+10FFFF, the last code point
        {"41efbbbf42", true},                         // a byte-order mark inside is a character
        {"efbbbf41", false},                          // a leading one a QString would drop
        {"efbfbe41", false},                          // U+FFFE: SQLite reads U+FFFD
        {"4142434445464748efbfbf", false},            // U+FFFF after eight ASCII
        {"ff41", false},                              // never a UTF-8 byte
        {"41424344454647484980", false},              // a lone continuation byte
        {"c080", false},                              // overlong NUL
        {"c1bf", false},                              // overlong
        {"e08080", false},                            // overlong three-byte
        {"f08f8080", false},                          // overlong four-byte
        {"eda080", false},                            // a surrogate
        {"f4908080", false},                          // past U+10FFFF
        {"f5808080", false},                          // no such lead byte
        {"e282", false},                              // cut short
        {"41424344454647484950c3", false},            // cut short at the end of a long text
        {"c341", false},                              // a lead without its continuation
        {"e228a1", false},                            // a continuation byte missing in the middle
    };
    TempDir dir;
    Database db(dir.file(u"yabanci.db"_s));
    db.exec("Create Table Metin (ID COUNTER CONSTRAINT PKEY Primary Key, Deger Memo)");
    for (const Case& c : cases) db.exec(u"INSERT INTO Metin (Deger) VALUES (CAST(x'%1' AS TEXT))"_s.arg(QString::fromLatin1(c.hex)));

    const QString sql = u"SELECT Deger FROM Metin ORDER BY ID"_s;
    const ResultSet query = db.query(sql);
    RowStore store;
    db.queryInto(sql, {}, store);
    ASSERT_EQ(store.size(), int(std::size(cases)));
    for (int r = 0; r < store.size(); ++r) {
        const Case& c = cases[r];
        EXPECT_EQ(store.value(r, 0), query.rows[r][0]) << c.hex;
        EXPECT_EQ(store.value(r, 0).typeId(), QMetaType::QString) << c.hex;
        EXPECT_EQ(store.type(r, 0) == RowStore::Text, c.keptAsUtf8) << c.hex;
        if (store.type(r, 0) == RowStore::Text) {
            const std::string_view kept = store.utf8(r, 0);
            EXPECT_EQ(QByteArray(kept.data(), qsizetype(kept.size())).toHex(), QByteArray(c.hex)) << c.hex;
        }
    }
}

// Texts made of the bytes that begin, continue and break sequences, in every length around the
// eight bytes taken at a time: kept as UTF-8 exactly when Qt's own check finds them well formed and
// they hold no U+FFFE or U+FFFF and no leading byte-order mark.
TEST(RowStoreText, KeptAsUtf8ExactlyWhenWellFormed)
{
    const unsigned char bytes[] = {'a',  'Z',  0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBB, 0xBE, 0xBF,
                                   0xC0, 0xC2, 0xC5, 0xDF, 0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    quint32 seed = 41;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    RowStore store;
    store.reset(1);
    for (int i = 0; i < 50000; ++i) {
        QByteArray text;
        const int length = int(next() % 20);
        for (int k = 0; k < length; ++k) text += char(next() % 4 == 0 ? 'a' + k % 26 : bytes[next() % std::size(bytes)]);
        const QString read = QString::fromUtf8(text);
        const bool wellFormed = QByteArrayView(text).isValidUtf8() && !text.startsWith("\xEF\xBB\xBF") && !read.contains(QChar(0xFFFE)) &&
                                !read.contains(QChar(0xFFFF));
        store.beginRow();
        ASSERT_EQ(store.setUtf8(0, text.constData(), text.size()), wellFormed) << text.toHex().constData();
    }
}
