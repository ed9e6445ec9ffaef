#include "Plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

using namespace Qt::StringLiterals;

namespace tirsa::app {

QFunctionPointer pluginFunction(const char* name, const char* symbol)
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString file = u"lib"_s + QString::fromLatin1(name) + u".so"_s;
    for (const QString& folder : {dir, dir + u"/.."_s, dir + u'/' + QString::fromUtf8(TIRSA_PLUGIN_RELDIR)}) {
        const QString path = QDir::cleanPath(folder + u'/' + file);
        if (!QFile::exists(path)) continue;
        // Never unloaded: objects it made may live until the program ends.
        QLibrary library(path);
        if (const QFunctionPointer f = library.resolve(symbol)) return f;
    }
    return nullptr;
}

} // namespace tirsa::app
