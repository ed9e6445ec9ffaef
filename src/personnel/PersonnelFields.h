#pragma once

#include "app/FieldForm.h"

#include <QList>
#include <QString>

namespace tirsa::personnel {

// The person's own fields on the record window, one table per tab, read by app::FieldForm.

// "Standart Bilgiler": identity, employment and education (the photograph sits beside them).
app::FieldSection standardFields();
// "Kişisel Bilg.": address, personal details, civil registration.
app::FieldSection personalFields();
// "Kayıt Evr.": documents handed in (personal ones, health ones) and the bank account.
app::FieldSection personalDocumentFields();
app::FieldSection bankFields();
app::FieldSection healthDocumentFields();
// "Pasaport ve Vize", upper part.
app::FieldSection passportFields();

// The tabs of the record window, in order.
QStringList recordTabCaptions();

} // namespace tirsa::personnel
