#pragma once

#include "db/DbError.h"

#include <QByteArray>
#include <QString>

// A file sealed with a passphrase: libsodium's secretstream (XChaCha20-Poly1305) in chunks, the key
// made from the passphrase by argon2id. The header holds only what opening needs (a mark, the
// argon2id parameters, the salt, the stream's header), so nothing of the contents shows in the
// file's bytes. A changed byte anywhere, a cut-off end or a wrong passphrase is refused.
namespace tirsa::data {

// The passphrase could not open the file: wrong, or the file was changed.
class SealRefused : public db::DbError {
public:
    using db::DbError::DbError;
};

// The fewest characters a passphrase that seals a file has.
constexpr int kShortestPassphrase = 8;

// Whether the file begins with the mark of a sealed file.
bool isSealedFile(const QString& path);

// Writes `plainPath` sealed into `sealedPath` (which exists, made readable by its owner only, and
// is truncated). Throws db::DbError naming what failed; the caller removes `sealedPath` then.
void sealFile(const QString& plainPath, const QString& sealedPath, const QByteArray& passphrase);

// Writes the contents of the sealed `sealedPath` into `plainPath` (existing, truncated). Throws
// SealRefused for a wrong passphrase or a changed, cut-off or foreign file, db::DbError when a
// file cannot be read or written; whatever was written into `plainPath` is then the caller's to
// remove.
void openSealedFile(const QString& sealedPath, const QString& plainPath, const QByteArray& passphrase);

} // namespace tirsa::data
