#pragma once

#include "report/Template.h"

// The printed SSK forms, each reproducing its official layout on one A4 sheet: the form above its
// premium-day table in the title band, one table line per query row, section D at every page's foot.
namespace tirsa::forms {

report::Template makeCalisanVizite(); // EK-4, medical-visit form of the insured employee
report::Template makeYakinVizite();   // EK-5, medical-visit form of a relative
report::Template makeYakinSaglik();   // EK-6, health certificate of a relative
report::Template makeIseGiris();      // EK-2, entry declaration (one row: no table)
report::Template makeIseGirisEk7();   // EK-7, insured-person notification (one row: no table)
report::Template makeIab();           // İŞKUR leaving declaration, one table line per premium-day line
report::Template makeIabDilekce();    // İŞKUR unemployment-benefit petition, one block per previous job
report::Template makeIsAkit();        // service contract (one row, all in the title band)

} // namespace tirsa::forms
