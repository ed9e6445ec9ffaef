#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Files the user exports are written beside their target under another name and renamed over it
// only when complete, so a failed export leaves no partial file and an existing file intact.
namespace tirsa::exporting {

// For writers that need a file name (libxlsxwriter): `write` gets the temporary file's name and
// says whether it wrote it. False when the target's folder cannot take a file, `write` failed or
// the rename failed; the caller tells the user which path could not be written.
bool writeViaTemporary(const QString& path, const std::function<bool(const QString& temporary)>& write);

// For writers of a stream. On failure, `reason` (when given) gets the system's reason.
bool writeStreamed(const QString& path, const std::function<void(QIODevice&)>& write, QString* reason = nullptr);

} // namespace tirsa::exporting
