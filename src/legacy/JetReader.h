#pragma once

#include "JetFile.h"

// What a JetFile asks of the library tirsa_jet (mdbtools' libmdb), loaded when the first old file
// is opened so the start of the program does not load it.
namespace tirsa::legacy {

class JetReader {
public:
    virtual ~JetReader() = default;
    virtual int jetVersion() const = 0;
    virtual const QList<JetTable>& tables() const = 0;
    // Throws JetError naming the file.
    virtual void readRows(const QString& table, const std::function<bool(const JetRow&)>& row) = 0;
};

// Opens `path`, a whole Jet file of the header's `version` byte whose password was checked; null
// with `why` (without the file's name) when the library cannot read it.
using OpenJetReader = JetReader* (*)(const QString& path, int version, QString* why);
inline constexpr char kJetLibrary[] = "tirsa_jet";
inline constexpr char kOpenJetReader[] = "tirsaOpenJetReader";

} // namespace tirsa::legacy
