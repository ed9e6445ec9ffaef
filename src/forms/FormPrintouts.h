#pragma once

namespace tirsa::report {
class Registry;
}

namespace tirsa::forms {

// Registers the printed SSK forms of module Report1 by kind: "ek4" (Calisan_Vizite), "ek5"
// (Yakin_Vizite), "ek6" (YakinSaglik), "ek2" (Ise_Giris) and "ek7" (Ise_GirisEK7), each with its
// print query and the form row's ID as key.
void registerFormPrintouts(report::Registry& registry);

} // namespace tirsa::forms
