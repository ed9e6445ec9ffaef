#include "support/TempDir.h"

#include "legacy/JetFile.h"
#include "legacy/LegacyImport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tirsa::legacy;

namespace {

// The stream cipher the Jet header block is masked with.
QByteArray rc4(const QByteArray& key, QByteArray data)
{
    unsigned char s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        data[n] = char(static_cast<unsigned char>(data[n]) ^ s[(s[i] + s[j]) & 0xff]);
    }
    return data;
}

// The first pages of an Access 97 (Jet 3) file: 2 KB pages, version byte 0, the database
// password in clear inside the masked block, in the Windows code page. The catalogue pages hold nothing.
QByteArray jet3File(const QByteArray& password, int pages)
{
    QByteArray file(2048 * pages, '\0');
    file[1] = 1;
    file.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
    QByteArray block(126, '\0');
    block.replace(0x42 - 0x18, password.size(), password);
    file.replace(0x18, block.size(), rc4(QByteArray::fromHex("c7da396b"), block));
    return file;
}

} // namespace

// An Access 97 file goes through the same reader as an Access 2000 one: its smaller pages and
// its password are recognised; a file whose catalogue cannot be read is named, nothing written.
TEST(Jet3File, PasswordPagesAndAnUnreadableCatalogue)
{
    TempDir dir;
    const QByteArray file = jet3File("kovrantelimazu", 4);
    EXPECT_EQ(storedPassword(file.left(2048)), u"kovrantelimazu"_s);
    EXPECT_EQ(storedPassword(jet3File({}, 4).left(2048)), QString());
    // Turkish letters in code page 1254: Ş i f r e ı ğ
    EXPECT_EQ(storedPassword(jet3File(QByteArray::fromHex("de69667265fdf0"), 4).left(2048)), u"Şifreığ"_s);

    auto write = [&](const QString& name, const QByteArray& content) {
        QFile f(dir.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return QFileInfo(f.fileName()).absoluteFilePath();
    };
    struct Case {
        const char* name;
        QString path;
        QString password;
        QString says;
    };
    const Case cases[] = {
        {"wrong password", write(u"pw.mdb"_s, file), u"yanlis"_s, u"parolası yanlış"_s},
        {"cut inside a 2 KB page", write(u"cut.mdb"_s, file.left(2048 * 3 + 100)), u"kovrantelimazu"_s, u"eksik"_s},
        // 2 KB pages are whole pages of a Jet 3 file, not a cut Jet 4 one.
        {"empty catalogue", write(u"bos.mdb"_s, file), u"kovrantelimazu"_s, u"okunamadı"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportOptions o;
        o.source = c.path;
        o.password = c.password;
        o.target = dir.file(u"new.db"_s);
        o.dryRun = true;
        const ImportReport r = importLegacyFile(o);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error.contains(c.path)) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(c.says)) << r.error.toStdString();
        EXPECT_FALSE(QFile::exists(o.target));
    }
}
