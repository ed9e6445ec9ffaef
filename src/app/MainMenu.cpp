/*
 * Holds the main menu as one ordered table of entries. Consecutive entries share a menu-bar
 * caption, and separators are entries of their own. The table is built once, on the first call,
 * and returned by reference.
 */
#include "MainMenu.h"

namespace tirsa::app {

const QList<MainMenuEntry>& mainMenuTable()
{
    using enum OpenHow;
    using I = IconKind;
    // A function-local static, so the table is built on the first call and lives for the rest of
    // the program. Entries of one menu stay together because the table is read top to bottom.
    static const QList<MainMenuEntry> table = {
        {"&Personel", "&Personel Tanımlamaları", "FrmPersonel", "Personel Tanımlamaları", Child, I::Person},
        {"&Personel", {}, {}, {}, Separator, {}},
        {"&Personel", "&Navigator", "FrmNavigator", "Navigator", Child, I::Navigator},
        {"&Personel", {}, {}, {}, Separator, {}},
        {"&Personel", "Çı&kış", {}, {}, CloseMain, I::Exit},

        {"&Tanımlamalar", "&Araç Tanımlamaları", "FrmAraclar", "Araç Tanımlamaları", Child, I::Vehicle},
        {"&Tanımlamalar", {}, {}, {}, Separator, {}},
        {"&Tanımlamalar", "&Servis", "FrmServis", "Servis", Modal, I::Settings},
        {"&Tanımlamalar", "Şi&fre Değiştir", "DlgSifreDegistir", "Şifre Değiştir", Modal, I::Settings},
        {"&Tanımlamalar", "&Değişiklik Kayıtları", "FrmDegisiklikKayitlari", "Değişiklik Kayıtları", Child, I::Navigator},

        {"&Matbu Formlar", "&Hizmet Akti", "FrmHizmetAkdi", "Personel Hizmet Akdi", Child, I::Contract},
        {"&Matbu Formlar", {}, {}, {}, Separator, {}},
        {"&Matbu Formlar", "SSK Sigortalı İşe Giriş Bildirgesi EK-&2", "FrmIseGiris", "Sigortalı İşe Giriş Bildirgesi", Child, I::SskForm},
        {"&Matbu Formlar", {}, {}, {}, Separator, {}},
        {"&Matbu Formlar", "SSK Vizite Kağıdı [Personel İçin] EK-&4", "FrmVizitePer", "Personel İçin Vizite Kağıdı", Child, I::SskVisit},
        {"&Matbu Formlar", "SSK Vizite Kağıdı [Personel Yakını İçin] EK-&5", "FrmViziteYakin", "Personel Yakınları İçin Vizite Kağıdı",
         Child, I::SskVisit},
        {"&Matbu Formlar", "SSK Sağlık Belgesi [Personel Yakınları İçin] EK-&6", "FrmYakinSaglik", "Personel Yakınları İçin Sağlık Belgesi",
         Child, I::SskVisit},
        {"&Matbu Formlar", "SSK Sigortalı Bildirim Belgesi EK-&7", "FrmSSKEk7", "Sigortalı Bildirim Belgesi [Ek-7]", Child, I::SskForm},
        {"&Matbu Formlar", {}, {}, {}, Separator, {}},
        {"&Matbu Formlar", "İŞKUR İşten &Ayrılma Bildirgesi", "FrmIAB", "İŞKUR İşten Ayrılma Bildirgesi", Child, I::IskurForm},
        {"&Matbu Formlar", "İŞKUR İşsizlik Ödeneği Talep &Dilekçesi", "FrmIABDil", "İŞKUR İşsizlik Ödeneği Talep Dilekçesi", Child,
         I::IskurForm},

        {"K&ontrol Formları", "&Maaş/Tahakkuk Kontrol Formu", "FrmMaasKontrol", "Personel Maaş/Tahakkuk kontrol formu", Child, I::Salary},
        {"K&ontrol Formları", {}, {}, {}, Separator, {}},
        {"K&ontrol Formları", "&Pasaport Kontrol Formu", "FrmPasKontrol", "Pasaport Kontrol Formu", Child, I::Passport},
        {"K&ontrol Formları", "&Vize Kontrol Formu", "FrmVizeKontrol", "Vize Kontrol Formu", Child, I::Visa},
        {"K&ontrol Formları", {}, {}, {}, Separator, {}},
        {"K&ontrol Formları", "&Araç Kontrol Formu", "FrmAracKontrol", "Araç Kontrol Formu", Child, I::VehicleCheck},
        {"K&ontrol Formları", {}, {}, {}, Separator, {}},
        {"K&ontrol Formları", "&Yaklaşan Tarihler", "FrmYaklasanlar", "Yaklaşan Tarihler", Child, I::DueDates},

        {"Gra&fikler", {}, "FrmGrafik", "Grafikler", Child, I::Chart},

        {"Y&ardım", "&Hakkında", "DlgHakkinda", "Solvatrik Tirsa", Modal, I::About},
    };
    // The reference stays valid for the rest of the program.
    return table;
}

} // namespace tirsa::app
