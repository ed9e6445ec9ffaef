#pragma once

#include "report/Template.h"

// The personnel printouts' templates (A4 portrait, millimetres).
namespace tirsa::personnel {

report::Template makePerSicil();    // registry card, one page per person
report::Template makePerSicilTop(); // photo list
report::Template makePerIzin();     // leave report
report::Template makePerMaas();     // the person's period statement
report::Template makeMaasTop();     // period report of all persons
report::Template makePerYillik();   // the person's yearly report
report::Template makePerMasraf();   // travel advances and expenses

} // namespace tirsa::personnel
