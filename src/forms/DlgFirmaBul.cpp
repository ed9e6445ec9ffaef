#include "DlgFirmaBul.h"

#include "data/Dm1.h"

namespace tirsa::forms {

DlgFirmaBul::DlgFirmaBul(data::Dm1& dm1, QWidget* parent)
    : NameFinder(personnel::FinderSpec{QStringLiteral("DlgFirmaBul"), QStringLiteral("Firma Bul"),
                                       QStringLiteral("           Firma Bul"), QStringLiteral("  Firma İsmi"), QString(),
                                       QStringLiteral("Select * From Firma Order By Firma"), QStringLiteral("Firma"),
                                       QStringLiteral("FirmaID"), false},
                 dm1.database(), [&dm1](int code) { return targetDataset(dm1, code); }, parent)
{
}

db::Dataset* DlgFirmaBul::targetDataset(data::Dm1& dm1, int code)
{
    switch (code) {
    case 0: return &dm1.IseGiris;
    case 1: return &dm1.IAB;
    case 2: return &dm1.IsAkit;
    case 3: return &dm1.SSKEk7;
    default: return nullptr;
    }
}

} // namespace tirsa::forms
