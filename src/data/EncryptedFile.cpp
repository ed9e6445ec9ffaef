/*
 * Seals a file with a passphrase and opens it again, streaming it through libsodium's secretstream
 * in chunks. sealFile writes a fixed header (mark, version, algorithm, chunk size, argon2id
 * limits, random salt), derives the key from the passphrase and salt, appends the stream header,
 * then writes one sealed chunk per read, the last carrying the final tag. openSealedFile reads the
 * same header back, checks its fields against bounds before spending memory on argon2id, and pulls
 * chunks until the final tag. Both bind the fixed header to every chunk as additional data and
 * wipe the plain buffer and stream state at the end.
 */
#include "EncryptedFile.h"

#include <QFile>
#include <QtEndian>

#include <sodium.h>

#include <array>
#include <cstring>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// Header offsets 0 to 7, so the version sits at offset 8 and the algorithm at 9.
constexpr char kMark[8] = {'T', 'I', 'R', 'S', 'A', 'S', 'F', '1'};
constexpr quint8 kVersion = 1;
// One MiB of plain bytes per chunk when sealing; the value is written into the header, and opening
// sizes its buffers from the header's value, not this one.
constexpr qsizetype kChunk = 1 << 20;

// Argon2id at three passes over 64 MiB: a fraction of a second for the office's machine once per
// backup, costly for whoever tries passphrases one after another.
constexpr quint64 kOpsLimit = 3;
// 64 MiB, passed to crypto_pwhash as size_t.
constexpr quint64 kMemLimit = quint64(64) << 20;
// A header asking for more than this is damaged, not a file the program wrote.
constexpr quint64 kMostOps = 64;
// 4 GiB; with kMostOps it keeps a damaged header from making argon2id run very long or allocate a
// huge amount.
constexpr quint64 kMostMem = quint64(4) << 30;

// mark, version, algorithm, two bytes unused, chunk size, opslimit, memlimit, salt; then the
// stream's own header. Everything before the stream's header is bound to every chunk.
constexpr qsizetype kFixedHeader = 8 + 1 + 1 + 2 + 4 + 8 + 8 + crypto_pwhash_SALTBYTES;
// The chunk size is at offset 12, opslimit at 16, memlimit at 24 and the salt at 32; the stream
// header follows at kFixedHeader.
constexpr qsizetype kHeader = kFixedHeader + crypto_secretstream_xchacha20poly1305_HEADERBYTES;

void initSodium()
{
    // sodium_init returns 1 when it already ran, so calling it before each seal or open is
    // harmless; only a negative result fails.
    if (sodium_init() < 0) throw db::DbError(u"Şifreleme kitaplığı başlatılamadı (libsodium)"_s);
}

// The key, wiped when it goes.
struct Key {
    std::array<unsigned char, crypto_secretstream_xchacha20poly1305_KEYBYTES> bytes{};
    // Runs on every exit, also when deriveKey or a later step throws, so the derived key does not
    // stay in memory after the call.
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

void deriveKey(Key& key, const QByteArray& passphrase, const unsigned char* salt, quint64 ops, quint64 mem)
{
    // On opening, `mem` comes from the header and has already been capped at kMostMem before this
    // call.
    if (crypto_pwhash(key.bytes.data(), key.bytes.size(), passphrase.constData(), quint64(passphrase.size()), salt, ops, size_t(mem),
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw db::DbError(u"Parolanın anahtarı çıkarılamadı: bellek yetmedi"_s);
}

QString readFailure(const QFile& f) { return u"Dosya okunamadı: %1 (%2)"_s.arg(f.fileName(), f.errorString()); }
QString writeFailure(const QFile& f) { return u"Dosyaya yazılamadı: %1 (%2)"_s.arg(f.fileName(), f.errorString()); }

// Reads up to `size` bytes, fewer only at the end of the file.
qsizetype readFully(QFile& f, char* into, qsizetype size)
{
    // Loops because a read may return fewer bytes than asked; a return of 0 ends the loop, so a
    // result below `size` means the file ended there.
    qsizetype got = 0;
    while (got < size) {
        const qint64 n = f.read(into + got, size - got);
        if (n < 0) throw db::DbError(readFailure(f));
        if (n == 0) break;
        got += n;
    }
    return got;
}

void writeFully(QFile& f, const char* data, qsizetype size)
{
    // A short write counts as a failure, the same as an error.
    if (f.write(data, size) != size) throw db::DbError(writeFailure(f));
}

void finish(QFile& f)
{
    // Both flush and close are checked, because a buffered write can fail only when the file is
    // closed.
    if (!f.flush()) throw db::DbError(writeFailure(f));
    f.close();
    if (f.error() != QFileDevice::NoError) throw db::DbError(writeFailure(f));
}

SealRefused refused()
{
    // The same text is given for a wrong passphrase and for a changed file; the two are not told
    // apart.
    return SealRefused(u"Şifreli yedek açılamadı: parola yanlış ya da dosya değiştirilmiş veya bozuk. Hiçbir şey yazılmadı."_s);
}

} // namespace

bool isSealedFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(sizeof kMark);
    // A file that cannot be opened, or is shorter than the mark, counts as not sealed.
    return head.size() == qsizetype(sizeof kMark) && std::memcmp(head.constData(), kMark, sizeof kMark) == 0;
}

void sealFile(const QString& plainPath, const QString& sealedPath, const QByteArray& passphrase)
{
    initSodium();
    // Checked before either file is opened, so a short passphrase leaves sealedPath untruncated.
    if (passphrase.size() < kShortestPassphrase) throw db::DbError(u"Parola en az %1 karakter olmalı."_s.arg(kShortestPassphrase));
    QFile in(plainPath), out(sealedPath);
    if (!in.open(QIODevice::ReadOnly)) throw db::DbError(readFailure(in));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw db::DbError(writeFailure(out));

    unsigned char header[kHeader];
    unsigned char* p = header;
    std::memcpy(p, kMark, sizeof kMark);
    p += sizeof kMark;
    *p++ = kVersion;
    *p++ = quint8(crypto_pwhash_ALG_ARGON2ID13);
    *p++ = 0;
    *p++ = 0;
    // Little-endian, so the header reads the same on any machine; each step of `p` matches the
    // width of the field just written.
    qToLittleEndian<quint32>(quint32(kChunk), p);
    p += 4;
    qToLittleEndian<quint64>(kOpsLimit, p);
    p += 8;
    qToLittleEndian<quint64>(kMemLimit, p);
    p += 8;
    unsigned char* salt = p;
    // A fresh salt per file, so the same passphrase gives a different key each time.
    randombytes_buf(salt, crypto_pwhash_SALTBYTES);

    Key key;
    deriveKey(key, passphrase, salt, kOpsLimit, kMemLimit);
    crypto_secretstream_xchacha20poly1305_state state;
    // Writes the stream header in place right after the fixed part, so the whole header goes out
    // in one write.
    crypto_secretstream_xchacha20poly1305_init_push(&state, header + kFixedHeader, key.bytes.data());
    writeFully(out, reinterpret_cast<const char*>(header), kHeader);

    QByteArray plain(kChunk, Qt::Uninitialized);
    QByteArray sealed(kChunk + crypto_secretstream_xchacha20poly1305_ABYTES, Qt::Uninitialized);
    // A chunk is sealed once the next one was read, so the last carries the final tag (an empty
    // last chunk where the size is a multiple of the chunk).
    qsizetype got = readFully(in, plain.data(), kChunk);
    while (true) {
        // A chunk is last when the read came back short or nothing remains; an empty input gives
        // one empty chunk carrying the final tag.
        const bool last = got < kChunk || in.atEnd();
        unsigned long long sealedSize = 0;
        // The fixed header is additional data for every chunk, so on opening a changed parameter
        // or salt makes the pull fail.
        crypto_secretstream_xchacha20poly1305_push(&state, reinterpret_cast<unsigned char*>(sealed.data()), &sealedSize,
                                                   reinterpret_cast<const unsigned char*>(plain.constData()), quint64(got), header,
                                                   kFixedHeader, last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0);
        writeFully(out, sealed.constData(), qsizetype(sealedSize));
        if (last) break;
        got = readFully(in, plain.data(), kChunk);
    }
    // The key itself is wiped by Key's destructor.
    sodium_memzero(plain.data(), size_t(plain.size()));
    sodium_memzero(&state, sizeof state);
    finish(out);
}

void openSealedFile(const QString& sealedPath, const QString& plainPath, const QByteArray& passphrase)
{
    initSodium();
    QFile in(sealedPath), out(plainPath);
    if (!in.open(QIODevice::ReadOnly)) throw db::DbError(readFailure(in));

    unsigned char header[kHeader];
    // A file too short for the whole header, or without the mark, gets its own message naming the
    // path.
    if (readFully(in, reinterpret_cast<char*>(header), kHeader) != kHeader || std::memcmp(header, kMark, sizeof kMark) != 0)
        throw SealRefused(u"Dosya programın şifreli yedeği değil ya da eksik: %1. Hiçbir şey yazılmadı."_s.arg(sealedPath));
    // Offsets 8 and 9 are the version and algorithm bytes written by sealFile.
    if (header[8] != kVersion || header[9] != crypto_pwhash_ALG_ARGON2ID13) throw refused();
    const quint32 chunk = qFromLittleEndian<quint32>(header + 12);
    const quint64 ops = qFromLittleEndian<quint64>(header + 16);
    const quint64 mem = qFromLittleEndian<quint64>(header + 24);
    // These limits set argon2id's cost and the buffer sizes, so they are checked before deriveKey;
    // 64u << 20 is 64 MiB.
    if (chunk < 4096 || chunk > (64u << 20) || ops < crypto_pwhash_OPSLIMIT_MIN || ops > kMostOps || mem < crypto_pwhash_MEMLIMIT_MIN ||
        mem > kMostMem)
        throw refused();

    Key key;
    deriveKey(key, passphrase, header + 32, ops, mem);
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, header + kFixedHeader, key.bytes.data()) != 0) throw refused();
    // Opened only after the header passed, so a foreign or damaged header leaves plainPath
    // untouched.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw db::DbError(writeFailure(out));

    // A sealed chunk is its plain bytes plus ABYTES of tag, so one read of this size takes exactly
    // one full chunk.
    QByteArray sealed(qsizetype(chunk) + crypto_secretstream_xchacha20poly1305_ABYTES, Qt::Uninitialized);
    QByteArray plain(qsizetype(chunk), Qt::Uninitialized);
    while (true) {
        const qsizetype got = readFully(in, sealed.data(), sealed.size());
        // Ending without the final tag: the file was cut off.
        if (got < qsizetype(crypto_secretstream_xchacha20poly1305_ABYTES)) throw refused();
        unsigned long long plainSize = 0;
        unsigned char tag = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(&state, reinterpret_cast<unsigned char*>(plain.data()), &plainSize, &tag,
                                                       reinterpret_cast<const unsigned char*>(sealed.constData()), quint64(got), header,
                                                       kFixedHeader) != 0)
            throw refused();
        writeFully(out, plain.constData(), qsizetype(plainSize));
        if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) {
            // Bytes after the final chunk were added by someone else.
            char extra;
            // Any byte after the chunk with the final tag is refused.
            if (readFully(in, &extra, 1) != 0) throw refused();
            break;
        }
        // Only the final chunk may be short; a short chunk without the final tag means the file
        // was cut.
        if (got < sealed.size()) throw refused();
    }
    sodium_memzero(plain.data(), size_t(plain.size()));
    sodium_memzero(&state, sizeof state);
    finish(out);
}

} // namespace tirsa::data
