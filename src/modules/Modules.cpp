#include "Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

using namespace Qt::StringLiterals;

namespace tirsa::modules {

QFunctionPointer moduleFunction(const char* name, const char* symbol)
{
    // A benchmark or fuzz target may have no application object to ask.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QFileInfo(u"/proc/self/exe"_s).canonicalFilePath().section(u'/', 0, -2);
    const QString file = u"lib"_s + QString::fromLatin1(name) + u".so"_s;
    for (const QString& folder : {dir, dir + u"/.."_s, dir + u'/' + QString::fromUtf8(TIRSA_MODULE_RELDIR)}) {
        const QString path = QDir::cleanPath(folder + u'/' + file);
        if (!QFile::exists(path)) continue;
        // Never unloaded: objects it made may live until the program ends.
        QLibrary library(path);
        if (const QFunctionPointer f = library.resolve(symbol)) return f;
    }
    return nullptr;
}

QString missingModuleText(const char* name)
{
    return u"Programın lib%1.so kitaplığı bulunamadı ya da yüklenemedi; program yeniden kurulmalı."_s.arg(QString::fromLatin1(name));
}

} // namespace tirsa::modules
