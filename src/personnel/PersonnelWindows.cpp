#include "PersonnelWindows.h"

#include "FrmPersonel.h"
#include "FrmPersonelKayit.h"
#include "PersonnelPrintouts.h"

#include "app/Session.h"
#include "app/WindowRegistry.h"
#include "data/Dm1.h"

#include <QMdiArea>

using namespace Qt::StringLiterals;

namespace tirsa::personnel {

void registerPersonnelWindows()
{
    app::WindowRegistry::instance().registerFactory(u"FrmPersonel"_s, [](QWidget* parent) -> QWidget* {
        data::Dm1* dm1 = app::context().dm1;
        return dm1 ? new FrmPersonel(*dm1, parent) : nullptr;
    });
    // The record window of the current row of Dm1.Personel, for windows beside this subsystem
    // (the control lists) that open a person's record.
    app::WindowRegistry::instance().registerFactory(u"FrmPersonelKayit"_s, [](QWidget* parent) -> QWidget* {
        data::Dm1* dm1 = app::context().dm1;
        return dm1 ? new FrmPersonelKayit(*dm1, parent) : nullptr;
    });
    // The windows print these; registered once with them, like the forms' printouts.
    registerPersonnelPrintouts(report::Registry::instance());
}

} // namespace tirsa::personnel
