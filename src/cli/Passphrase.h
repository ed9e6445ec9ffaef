#pragma once

#include <QByteArray>
#include <QString>
#include <QTextStream>

#include <optional>

namespace tirsa::cli {

// The passphrase of a sealed backup, never from the command line: the file `passphraseFile` names
// (its first line), else the variable TIRSA_BACKUP_PASSPHRASE, else asked on the terminal without
// showing it (twice when `confirm`, for a new backup). Nothing when none can be had or the two
// answers differ; the reason is then on `err`.
std::optional<QByteArray> readPassphrase(const QString& passphraseFile, bool confirm, QTextStream& err);

} // namespace tirsa::cli
