#include "BuildVersion.h"

// The four numbers come from the project's version in CMake.
#if !defined(TIRSA_VERSION_MAJOR) || !defined(TIRSA_VERSION_MINOR) || !defined(TIRSA_VERSION_PATCH) || !defined(TIRSA_VERSION_BUILD)
#error "TIRSA_VERSION_MAJOR/MINOR/PATCH/BUILD must be defined by the build"
#endif

namespace tirsa::app {

QString BuildVersionString()
{
    return QString::asprintf("Build %u.%u.%u.%u", unsigned(TIRSA_VERSION_MAJOR), unsigned(TIRSA_VERSION_MINOR),
                             unsigned(TIRSA_VERSION_PATCH), unsigned(TIRSA_VERSION_BUILD));
}

} // namespace tirsa::app
