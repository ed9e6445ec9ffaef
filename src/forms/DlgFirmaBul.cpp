/*
 * Builds the company finder on the shared name finder from a fixed definition: captions, a query
 * returning all Firma rows ordered by name, the shown and id columns, and a callback mapping a
 * target code to one of Dm1's datasets.
 */
#include "DlgFirmaBul.h"

#include "data/Dm1.h"

using namespace Qt::StringLiterals;

namespace tirsa::forms {

DlgFirmaBul::DlgFirmaBul(data::Dm1& dm1, QWidget* parent)
    : NameFinder(
          personnel::FinderDef{u"DlgFirmaBul"_s, u"Firma Bul"_s, u"           Firma Bul"_s, u"  Firma İsmi"_s, QString(),
                               u"Select * From Firma Order By Firma"_s, u"Firma"_s, u"FirmaID"_s, false},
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
    // Any code outside 0 to 3 yields no dataset.
    default: return nullptr;
    }
}

} // namespace tirsa::forms
