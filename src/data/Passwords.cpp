/*
 * Hashes and checks login passwords with libsodium's argon2id. hash() draws a fresh random salt,
 * derives a 16-byte key from the password in Turkish upper case, and joins the prefix, salt and
 * key in unpadded base64url. verify() splits a stored value back into salt and key, derives again
 * and compares the two in constant time. A stored value without the hash's shape is compared as
 * clear text instead. Each path that reaches libsodium first goes through ensureSodium.
 */
#include "Passwords.h"

#include "db/DbError.h"
#include "db/TurkishText.h"

#include <QByteArray>
#include <QRegularExpression>

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace tirsa::data::Passwords {

namespace {

// Sixteen bytes give 22 base64url characters without padding (16 × 4 / 3 ≈ 21.3, rounded up),
// which is the {22} the shape pattern in isHash expects.
constexpr int kSaltBytes = crypto_pwhash_SALTBYTES; // 16
constexpr int kHashBytes = 16;
const QString kPrefix = u"$A2$"_s;
constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

static_assert(crypto_pwhash_SALTBYTES == 16, "the stored form assumes a 16-byte salt");

void ensureSodium()
{
    // The static local runs sodium_init once per process, and later calls reuse its result, so a
    // failed start throws on every call.
    static const int rc = sodium_init();
    if (rc < 0) throw db::DbError(u"Şifreleme kitaplığı başlatılamadı"_s);
}

QByteArray derive(const QString& plain, const QByteArray& salt)
{
    ensureSodium();
    // Upper-casing before deriving makes two spellings that TurkishText::upper maps to the same
    // text produce the same key.
    const QByteArray text = db::TurkishText::upper(plain).toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (crypto_pwhash(reinterpret_cast<unsigned char*>(out.data()), kHashBytes, text.constData(), text.size(),
                      reinterpret_cast<const unsigned char*>(salt.constData()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                      crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw db::DbError(u"Şifre işlenemedi: bellek yetersiz"_s);
    return out;
}

QString encode(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64(kBase64)); }

bool decode(const QString& text, QByteArray& out, int expectedBytes)
{
    const auto r = QByteArray::fromBase64Encoding(text.toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.size() != expectedBytes) return false;
    out = r.decoded;
    return true;
}

} // namespace

bool isHash(const QString& stored)
{
    static const QRegularExpression shape(uR"(^\$A2\$[A-Za-z0-9_-]{22}\$[A-Za-z0-9_-]{22}$)"_s);
    return shape.match(stored).hasMatch();
}

QString hash(const QString& plain)
{
    ensureSodium();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Because each hash gets a new salt, the same password stored twice gives two different
    // strings.
    randombytes_buf(salt.data(), size_t(salt.size()));
    return kPrefix + encode(salt) + u'$' + encode(derive(plain, salt));
}

bool verify(const QString& plain, const QString& stored)
{
    // Anything without the hash's shape is taken as old clear text.
    if (!isHash(stored)) return db::TurkishText::equals(plain, stored);
    QByteArray salt, expected;
    const QString body = stored.mid(kPrefix.size());
    // isHash has already proved that exactly one '$' follows the prefix, because the base64url
    // alphabet has none.
    const qsizetype dollar = body.indexOf(u'$');
    if (!decode(body.left(dollar), salt, kSaltBytes) || !decode(body.mid(dollar + 1), expected, kHashBytes)) return false;
    const QByteArray got = derive(plain, salt);
    // sodium_memcmp takes the same time whether or not the bytes differ.
    return sodium_memcmp(got.constData(), expected.constData(), size_t(kHashBytes)) == 0;
}

} // namespace tirsa::data::Passwords
