#pragma once

#include "personnel/DlgPerBul.h"

namespace tirsa::data {
class Dm1;
}

namespace tirsa::forms {

// The company finder "Firma Bul": typing or a click writes the company into FirmaID of the row
// being edited by the record window beneath (target 0 IseGiris, 1 IAB, 2 IsAkit, 3 SSKEk7).
// Moving through the list with keys or the wheel picks nothing.
class DlgFirmaBul : public personnel::NameFinder {
    Q_OBJECT
public:
    explicit DlgFirmaBul(data::Dm1& dm1, QWidget* parent = nullptr);

    static db::Dataset* targetDataset(data::Dm1& dm1, int code);
};

} // namespace tirsa::forms
