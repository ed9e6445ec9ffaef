#pragma once

#include <QDate>
#include <QStringList>
#include <QTextStream>

namespace tirsa::cli {

// `tirsa due [--days N] [--format txt|json]`: everything that has run out or runs out within N
// days (10 unless given) of `today`, one line each, sorted by date: the five vehicle dates,
// passports, visas and the salaries paid today. An empty list prints nothing and succeeds, so a
// daily job can mail whatever it prints. `args` are the words after "due".
int runDue(const QStringList& args, const QString& databasePath, QTextStream& out, QTextStream& err,
           const QDate& today = QDate::currentDate());

} // namespace tirsa::cli
