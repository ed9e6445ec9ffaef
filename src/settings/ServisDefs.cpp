/*
 * Describes the settings window "Servis" as static data: the navigation tree, the list pages, the
 * general page and the five entry dialogs, each table built once on its first call and never
 * changed afterwards. A list page made by listPage looks up its entry dialog by window class and
 * keeps a pointer into the static dialog list, which stays valid for the whole run. The users'
 * page is the only one with a password field, a save refusal, a delete refusal and a side panel.
 * The companies' page is written out by hand because its dialog is FrmFirmaKayit, not one of the
 * five entry dialogs.
 */
#include "ServisDefs.h"

#include "DlgServis.h"
#include "UserRightsPanel.h"

#include "app/FieldDefs.h"
#include "app/Session.h"
#include "data/Dm1.h"
#include "data/Rights.h"
#include "data/Users.h"
#include "db/Dataset.h"
#include "forms/FrmFirmaKayit.h"

using namespace Qt::StringLiterals;

namespace tirsa::settings {

namespace {

using app::defs::text;

// The width of the single list column on every list page here.
constexpr int kColumnWidth = 320;

// A user the login could not tell from another, or without a name, could never log in as itself.
QString userRefusal(db::Dataset& row)
{
    // Blanks around a name are not seen at the login: "ismail " is "ismail".
    const QString name = row.text(u"UserName"_s).trimmed();
    // A name that is empty after trimming is refused before the database is asked; a name of only
    // blanks counts as empty.
    if (name.isEmpty()) return u"Kullanıcı adı boş bırakılamaz."_s;
    // A row being inserted has no stored ID yet, so 0 is passed as the row to leave out of the
    // count.
    const qint64 self = row.state() == db::Dataset::State::Insert ? 0 : row.asInt(u"ID"_s);
    // For example, editing user 5 as "ismail " is checked as "ismail"; if another user row already
    // holds that name the count is above zero and the save is refused.
    if (data::otherUserNamed(row.database(), name, self) > 0)
        return u"\"%1\" adında bir kullanıcı zaten var. Lütfen başka bir kullanıcı adı girin."_s.arg(name);
    // The trimmed name is written back only when it differs, so the stored name is what the login
    // compares, and an unchanged row is not touched.
    if (row.text(u"UserName"_s) != name) row.setValue(u"UserName"_s, name);
    return {};
}

// Without a user nobody can log in again; without one's own user the running session has none.
QString userDeleteRefusal(db::Dataset& users)
{
    // With one row or none left the delete is refused outright.
    if (users.recordCount() <= 1) return u"Son kullanıcı silinemez: programa girebilmek için en az bir kullanıcı tanımlı olmalıdır."_s;
    // The current row's ID is compared with the session's user, so the user who is logged in can
    // never delete their own entry.
    if (users.asInt(u"ID"_s) == app::loggedInUserId())
        return u"Programa bu kullanıcıyla girdiniz; kullanmakta olduğunuz kullanıcıyı silemezsiniz."_s;
    // The last word goes to the data layer, whose empty text lets the delete go ahead.
    return data::userDeleteRefusal(users.database(), users.asInt(u"ID"_s));
}

const QList<EntryDialogDef>& entryDialogs()
{
    // The list is built once and then kept unchanged, so the pointers that entryDialog hands out
    // stay valid.
    static const QList<EntryDialogDef> dialogs = [] {
        // Every dialog gets one labelled input for its single field, 250 wide.
        auto editor = [](const char* cls, const QString& title, const QString& header, const QString& caption, const QString& field) {
            return app::ListEditorDef{QString::fromLatin1(cls), title, header, {text(caption, field).width(250)}, true};
        };
        // Only the first dialog, the users' one, sets the password caption and field and the
        // refusal; the other four keep the empty defaults.
        return QList<EntryDialogDef>{
            {editor("DlgServis_KB", u"Kullanıcı bilgileri"_s, u"         Kullanıcı Bilgileri"_s, u"Kullanıcı Adı"_s, u"UserName"_s),
             u"Şifre"_s, u"Password"_s, userRefusal},
            {editor("DlgServis_ST", u"Şehir tanımlamaları"_s, u"         Şehirler"_s, u"Şehir ismi"_s, u"Sehir"_s)},
            {editor("DlgServis_UT", u"Ülke bilgileri"_s, u"         Ülke Bilgileri"_s, u"Ülke ismi"_s, u"Ulke"_s)},
            {editor("DlgServis_DT", u"Departman bilgileri"_s, u"         Departman bilgileri"_s, u"Departman ismi"_s, u"Departman"_s)},
            {editor("DlgServis_GT", u"Görev tanımlamaları"_s, u"         Görev Tanımlamaları"_s, u"Görev ismi"_s, u"Gorev"_s)},
        };
    }();
    return dialogs;
}

// A page whose entries are made in one of the five entry dialogs.
ListPageDef listPage(const QString& treeEntry, const QString& header, const QStringList& texts, const QString& listTitle,
                     const QString& dataset, const listview::ListColumn& column, const QString& searchLabel, const char* dialogClass)
{
    // The class passed in must be one of the five in entryDialogs; the assertion checks this only
    // in debug builds.
    const EntryDialogDef* def = entryDialog(QString::fromLatin1(dialogClass));
    Q_ASSERT(def);
    return {treeEntry,
            header,
            texts,
            listTitle,
            dataset,
            column,
            searchLabel,
            def->editor.windowClass,
            [def, dataset](data::Dm1& dm1, QWidget* parent) -> QDialog* {
                // The factory captures the static dialog definition and the dataset name, and
                // gives the dialog a way to look up other Dm1 datasets by name.
                return new DlgServis(
                    *dm1.dataset(dataset), *def, [&dm1](const QString& name) { return dm1.dataset(name); }, parent);
            }};
}

} // namespace

const QList<TreeNode>& servisTree()
{
    // Entries appear in this order, and only the group node has children.
    static const QList<TreeNode> tree = {
        {u"Kullanıcı tanımlamaları"_s},
        {u"Firma tanımlamaları"_s},
        {u"Genel ayarlar"_s},
        // The keeping periods of personal data and their erasure, beside the other settings; the
        // reference lists stay last, where End finds them.
        {u"Saklama ve İmha"_s},
        {u"Sabit tanımlamalar"_s, {u"Ülkeler"_s, u"Şehirler"_s, u"Departmanlar"_s, u"Görevler"_s}},
    };
    return tree;
}

const QList<ListPageDef>& listPages()
{
    static const QList<ListPageDef> pages = [] {
        const QString fixed = u"Sabit tanımlamalar"_s;
        // listPage fills only the fields every page shares; the users' extras are set on the copy
        // afterwards.
        ListPageDef users = listPage(u"Kullanıcı tanımlamaları"_s, u"Kullanıcı tanımlamaları"_s,
                                     {u"Bu kısımda programı kullanacak kullanıcıları tanımlayabilirsiniz."_s,
                                      u"* Her bir kullanıcı için bir şifre ve kullanıcı adı tanımlanması gerekir."_s},
                                     u"Kullanıcılar Listesi"_s, u"User"_s, {u"Kullanıcı Adı"_s, u"UserName"_s, kColumnWidth},
                                     u"Kullanıcı Adı"_s, "DlgServis_KB");
        users.deleteRefusal = userDeleteRefusal;
        users.makeSidePanel = [](data::Dm1& dm1, QWidget* parent) -> QWidget* { return new UserRightsPanel(dm1.User, parent); };
        // Built field by field because its dialog is a form of its own rather than one of the
        // entry dialogs.
        const ListPageDef companies{
            u"Firma tanımlamaları"_s,
            u"Firma Tanımlamaları"_s,
            {u"Bu kısımda tanımlayacağınız Firma bilgileri Matbu belge dökümlerinde kullanılacaktır."_s},
            u"Firma Listesi"_s,
            u"Firma"_s,
            {u"Firma Adı"_s, u"Firma"_s, kColumnWidth},
            u"Firma Adı"_s,
            u"FrmFirmaKayit"_s,
            [](data::Dm1& dm1, QWidget* parent) -> QDialog* { return new forms::FrmFirmaKayit(dm1, parent); },
        };
        // Each page's treeEntry matches one leaf of servisTree, which is how a tree click finds
        // its page.
        return QList<ListPageDef>{
            users,
            companies,
            listPage(u"Şehirler"_s, fixed,
                     {u"Bu kısımda tanımlayacağınız Şehirler Personel tanımlamalarında kullanılacaktır."_s, u" - Şehirler"_s},
                     u"Şehir Listesi"_s, u"Sehir"_s, {u"Şehir"_s, u"Sehir"_s, kColumnWidth}, u"Şehir"_s, "DlgServis_ST"),
            listPage(u"Ülkeler"_s, fixed,
                     {u"Bu kısımda tanımlayacağınız Ülkeler Personel tanımlamalarında kullanılacaktır."_s, u" - Ülkeler"_s},
                     u"Ülke Listesi"_s, u"Ulke"_s, {u"Ülke"_s, u"Ulke"_s, kColumnWidth}, u"Ülke"_s, "DlgServis_UT"),
            listPage(u"Departmanlar"_s, fixed,
                     {u"Bu kısımda tanımlayacağınız Departmanlar Personel tanımlamalarında kullanılacaktır."_s, u" - Departmanlar"_s},
                     u"Departman Listesi"_s, u"Departman"_s, {u"Departman"_s, u"Departman"_s, kColumnWidth}, u"Departman"_s,
                     "DlgServis_DT"),
            listPage(u"Görevler"_s, fixed,
                     {u"Bu kısımda tanımlayacağınız Görevler, Personel tanımlamalarında kullanılacaktır."_s, u" - Görevler"_s},
                     u"Görev Tanımları Listesi"_s, u"Gorev"_s, {u"Görev Tanımı"_s, u"Gorev"_s, kColumnWidth}, u"Görev tanımı"_s,
                     "DlgServis_GT"),
        };
    }();
    return pages;
}

const GeneralPageDef& generalPage()
{
    static const GeneralPageDef page{
        u"Genel ayarlar"_s, u"Genel ayarlar"_s, {u"Bu kısımda programla ilgili genel ayarları yapabilirsiniz."_s}};
    return page;
}

// A linear search over the five definitions; it returns a pointer into the static list, or null
// for any other class.
const EntryDialogDef* entryDialog(const QString& windowClass)
{
    for (const EntryDialogDef& d : entryDialogs())
        if (d.editor.windowClass == windowClass) return &d;
    return nullptr;
}

} // namespace tirsa::settings
