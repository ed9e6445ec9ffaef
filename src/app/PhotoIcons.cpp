#include "PhotoIcons.h"

#include "Pictures.h"

using namespace Qt::StringLiterals;

namespace tirsa::app {

QIcon photoIcon(PhotoIcon kind)
{
    switch (kind) {
    case PhotoIcon::OpenFile: return resourceIcon(u"open-photo"_s);
    case PhotoIcon::Remove: return resourceIcon(u"remove-photo"_s);
    case PhotoIcon::Camera: return resourceIcon(u"camera"_s);
    case PhotoIcon::Shoot: return resourceIcon(u"shoot"_s);
    case PhotoIcon::Close: return programIcon(IconKind::Exit);
    }
    return {};
}

} // namespace tirsa::app
