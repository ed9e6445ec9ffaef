#include "data/RecordRules.h"

#include "data/Dm1.h"
#include "data/Dm2.h"
#include "data/Rights.h"
#include "db/AccessGuard.h"
#include "db/Database.h"
#include "db/DbError.h"

#include <QByteArray>
#include <QImage>

#include <utility>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

using Member = db::Dataset Dm1::*;
using ListSlot = ListWindowHook* RuleTargets::*;

// After each post and delete of these datasets the window's list query is read again.
struct ListRefreshDef {
    Member member;
    ListSlot window;
};

const ListRefreshDef kListRefresh[] = {
    {&Dm1::VizitePer, &RuleTargets::viziteList},
    {&Dm1::ViziteYakin, &RuleTargets::viziteYakinList},
    {&Dm1::YakinSaglik, &RuleTargets::yakinSaglikList},
    {&Dm1::IseGiris, &RuleTargets::iseGirisList},
    {&Dm1::SSKEk7, &RuleTargets::ek7List},
    {&Dm1::IAB, &RuleTargets::iabList},
    {&Dm1::IABDil, &RuleTargets::iabDilList},
    {&Dm1::IsAkit, &RuleTargets::isAkitList},
};

const Member kPersonRuleDatasets[] = {&Dm1::VizitePer, &Dm1::ViziteYakin, &Dm1::YakinSaglik, &Dm1::IseGiris,
                                      &Dm1::IAB,       &Dm1::IABDil,      &Dm1::IsAkit,      &Dm1::SSKEk7};

bool editing(const db::Dataset& ds) { return ds.state() == db::Dataset::State::Edit || ds.state() == db::Dataset::State::Insert; }

int sumAsInt(const QVariant& v) { return v.isNull() ? 0 : int(qRound64(v.toDouble())); }

const QString kPersonId = u"PersonelID"_s;

} // namespace

RecordRules::RecordRules(Dm1& dm1)
    : m_dm1(dm1)
{
    bind();
}

namespace {

// A person's lists, which go with the person, in the order they are deleted, each with what a
// person calls its rows (and the "too" that follows them).
struct PersonList {
    const char16_t* table;
    const char16_t* rows;
};
const PersonList kPersonLists[] = {
    {u"VizitePuantaj", u"vizite puantajları da"},
    {u"VizitePer", u"vizite kağıtları da"},
    {u"ViziteYakin", u"yakınlarının vizite kağıtları da"},
    {u"Vize", u"vizeleri de"},
    {u"IsAkit", u"hizmet akitleri de"},
    {u"IseGiris", u"işe giriş bildirgeleri de"},
    {u"YakinSaglik", u"yakınlarının sağlık kayıtları da"},
    {u"IAB", u"işten ayrılma bildirgeleri de"},
    {u"IABDil", u"işten ayrılma dilekçeleri de"},
    {u"PerIzin", u"izinleri de"},
    {u"PerIzinKota", u"izin hakları da"},
    {u"PerMaas", u"maaş satırları da"},
    {u"PerMaasKesinti", u"maaş kesintileri de"},
    {u"PERHARCIRAH", u"harcırahları da"},
    {u"PERHARCAMA", u"harcamaları da"},
};

// A person's delete takes their lists along: a user who may not delete the rows of one of them
// (a clerk without the salary area's delete right, for the salary lines) may not delete the
// person either, while the person has such rows.
void refusePersonDelete(db::Database& db, qint64 id)
{
    const db::AccessGuard* guard = db.accessGuard();
    if (!guard) return;
    for (const PersonList& list : kPersonLists) {
        const QString table = QString::fromUtf16(list.table);
        if (guard->may(table, {}, db::AccessGuard::Delete)) continue;
        if (db.scalar(u"Select Count(*) From %1 Where PersonelID=:PerID"_s.arg(table), {{u"PerID"_s, id}}).toLongLong() == 0) continue;
        throw db::DbError(u"Bu kişi silinemez: kişiyle birlikte %1 silinir, \"%2\" alanında ise silme yetkiniz yok."_s.arg(
            QString::fromUtf16(list.rows), guard->areaTitle(table, {})));
    }
}

} // namespace

const QStringList& RecordRules::personDeleteStatements()
{
    static const QStringList statements = [] {
        QStringList s;
        for (const PersonList& list : kPersonLists) s << u" Delete From %1  Where PersonelID=:PerID "_s.arg(QString::fromUtf16(list.table));
        return s;
    }();
    return statements;
}

const QStringList& RecordRules::vehicleDeleteStatements()
{
    static const QStringList statements = {
        u" Delete From ARACHAREKET  Where AracID=:AID "_s,
        u" Delete From AracYakit  Where AracID=:AID "_s,
        u" Delete From ARACBakim  Where AracID=:AID "_s,
        u" Delete From OGSHAREKET  Where AracID=:AID "_s,
    };
    return statements;
}

void RecordRules::bind()
{
    using E = db::Dataset::Event;
    Dm1& d = m_dm1;

    // Photos follow the current row of the person and vehicle lists.
    for (E e : {E::AfterOpen, E::AfterScroll}) {
        d.Personel.on(e, [this](db::Dataset& ds) { photoRule(ds, false); });
        d.Araclar.on(e, [this](db::Dataset& ds) { photoRule(ds, true); });
    }

    // Delete cascades. They run inside the delete's transaction: when one statement fails the
    // row is not deleted either.
    // On a server other clerks write at the same time: the person (or vehicle) is locked before
    // its records go, and a record being saved for one takes a shared lock on it, so a record
    // saved meanwhile waits for the delete instead of being left without its owner.
    d.Personel.on(E::BeforeDelete, [this](db::Dataset& ds) {
        m_deletingPersonId = ds.asInt(u"ID"_s);
        m_dm1.database().lockRow(u"Personel"_s, u"ID"_s, m_deletingPersonId, true);
        refusePersonDelete(m_dm1.database(), m_deletingPersonId);
    });
    d.Personel.on(E::AfterDelete, [this](db::Dataset& ds) {
        const qint64 id = std::exchange(m_deletingPersonId, 0);
        for (const QString& sql : personDeleteStatements()) m_dm1.database().exec(sql, {{u"PerID"_s, id}});
        if (PersonnelListHook* w = m_dm1.targets().personnelList) w->listRowChanged(ds.lastRowChange().key);
    });
    d.Araclar.on(E::BeforeDelete, [this](db::Dataset& ds) {
        m_deletingVehicleId = ds.asInt(u"ID"_s);
        m_dm1.database().lockRow(u"Araclar"_s, u"ID"_s, m_deletingVehicleId, true);
    });
    // The last administrator stays; a user's rights go with the user, in the same transaction.
    d.User.on(E::BeforeDelete, [this](db::Dataset& ds) {
        const qint64 id = ds.asInt(u"ID"_s);
        if (const QString why = userDeleteRefusal(m_dm1.database(), id); !why.isEmpty()) throw db::DbError(why);
        forgetRights(m_dm1.database(), id);
    });
    for (db::Dataset* ds : d.datasets()) ds->on(E::BeforePost, [this](db::Dataset& row) { ownerRule(row); });
    d.Araclar.on(E::AfterDelete, [this](db::Dataset&) {
        const qint64 id = std::exchange(m_deletingVehicleId, 0);
        for (const QString& sql : vehicleDeleteStatements()) m_dm1.database().exec(sql, {{u"AID"_s, id}});
    });

    // Person rules: a person chosen in a record window.
    for (Member m : kPersonRuleDatasets) (d.*m).onFieldChange(kPersonId, [this](db::Dataset& ds, const QString&) { personRule(ds); });
    d.IAB.onFieldChange(u"Madde193"_s, [this](db::Dataset& ds, const QString&) {
        if (m_dm1.targets().iabRecord && editing(ds) && ds.asInt(kPersonId) > 0) disabilityRule();
    });

    // A leaving declaration saved gives the person their leaving date, where none was entered; the
    // clerk changes it in the person's record.
    d.IAB.on(E::AfterPost, [this](db::Dataset& ds) {
        const QVariant left = ds.value(u"Is_Cikis"_s);
        if (left.isNull() || ds.asInt(kPersonId) <= 0) return;
        m_dm1.database().exec(u"UPDATE Personel SET IstenAyrilisTarihi = :D WHERE ID = :P AND IstenAyrilisTarihi IS NULL"_s,
                              {{u"D"_s, left}, {u"P"_s, ds.asInt(kPersonId)}});
    });

    // List refresh.
    for (const ListRefreshDef& def : kListRefresh) {
        const ListSlot slot = def.window;
        for (E e : {E::AfterPost, E::AfterDelete})
            (d.*def.member).on(e, [this, slot](db::Dataset& ds) {
                if (ListWindowHook* w = m_dm1.targets().*slot) w->listRowChanged(ds.lastRowChange().key);
            });
    }
    for (E e : {E::AfterPost, E::AfterDelete}) {
        d.AracHareket.on(e, [this](db::Dataset&) {
            if (VehicleRecordHook* w = m_dm1.targets().vehicleRecord) w->requeryUses();
        });
        d.AracYakit.on(e, [this](db::Dataset&) {
            if (VehicleRecordHook* w = m_dm1.targets().vehicleRecord) w->requeryFuel();
        });
    }

    // Totals of the personnel record window; a list read again (another clerk's save) counts too.
    for (E e : {E::AfterOpen, E::AfterPost, E::AfterDelete}) {
        d.PerIzin.on(e, [this](db::Dataset&) { leaveTotals(); });
        d.PerIzinKota.on(e, [this](db::Dataset&) { leaveTotals(); });
        d.PerMaas.on(e, [this](db::Dataset&) { periodTotals(); });
        d.PerMaasKesinti.on(e, [this](db::Dataset&) { periodTotals(); });
        d.PerHarcirah.on(e, [this](db::Dataset&) { travelTotals(); });
        d.PerHarcama.on(e, [this](db::Dataset&) { travelTotals(); });
    }
}

void RecordRules::ownerRule(db::Dataset& row)
{
    // The person, vehicle or company a record belongs to; deleting the owner removes (or locks)
    // its records inside the same kind of lock, so one of the two saves waits for the other.
    static const std::pair<QString, QString> kOwners[] = {
        {u"PersonelID"_s, u"Personel"_s}, {u"AracID"_s, u"Araclar"_s}, {u"FirmaID"_s, u"Firma"_s}};
    for (const auto& [field, table] : kOwners) {
        if (!row.hasField(field) || row.asInt(field) <= 0 || row.updateTable().compare(table, Qt::CaseInsensitive) == 0) continue;
        const bool there = m_dm1.database().lockRow(table, u"ID"_s, row.asInt(field), false);
        // A record that kept an old file's reference to a row it never had is still saved;
        // a record newly tied to an owner that is gone is not.
        const bool newlyTied = row.state() == db::Dataset::State::Insert || row.isFieldChanged(field);
        if (!there && newlyTied) throw db::DbError(u"Kayıt bulunamadı; başka bir yerden silinmiş olabilir"_s);
    }
}

void RecordRules::photoRule(db::Dataset& ds, bool vehicle)
{
    PhotoWindowHook* w = vehicle ? m_dm1.targets().vehicleList : m_dm1.targets().personnelList;
    if (!w) return;
    // The photo never reports an error: a picture that cannot be read leaves the previous one.
    try {
        const QByteArray bytes = ds.isOpen() && ds.hasField(u"Resim"_s) ? ds.value(u"Resim"_s).toByteArray() : QByteArray();
        if (bytes.size() < 1) {
            w->clearPhoto();
            return;
        }
        QImage image;
        if (image.loadFromData(bytes, "JPEG")) w->showPhoto(image);
    } catch (const db::DbError&) {
        // A row whose picture cannot be read keeps the previous picture, as a broken JPEG does.
    }
}

qint64 RecordRules::currentPersonId() const
{
    const db::Dataset& per = m_dm1.Personel;
    return per.isOpen() ? per.asInt(u"ID"_s) : 0;
}

void RecordRules::leaveTotals()
{
    PersonnelRecordHook* w = m_dm1.targets().personnelRecord;
    const qint64 id = currentPersonId();
    if (id <= 0 || !w) return;
    db::Database& db = m_dm1.database();
    const db::Params p{{u"PerID"_s, id}};
    const int used = sumAsInt(db.scalar(u" Select Sum(GunSayi) as TopIzin From PerIzin  Where PersonelID=:PerID "_s, p));
    const int quota = sumAsInt(db.scalar(u" Select Sum(GunSayi) as TopIzin From PerIzinKota  Where PersonelID=:PerID "_s, p));
    w->setLeaveTotals(quota, used, quota - used);
}

void RecordRules::periodTotals()
{
    if (PersonnelRecordHook* w = m_dm1.targets().personnelRecord) w->runPeriodTotals(currentPersonId(), w->selectedPeriod());
}

void RecordRules::travelTotals()
{
    if (PersonnelRecordHook* w = m_dm1.targets().personnelRecord) w->runTravelTotals(currentPersonId(), w->selectedTravelDay());
}

QVariantMap RecordRules::personColumns(qint64 id, db::Dataset* list, const QStringList& columns)
{
    QVariantMap out;
    // The chooser leaves its list on the chosen person; a person set another way is looked up.
    if (list && list->isOpen()) {
        const QString idField = u"ID"_s;
        const bool onRow = (list->recNo() >= 0 && list->asInt(idField) == id) || list->locate(idField, id);
        if (onRow) {
            for (const QString& c : columns) out.insert(c, list->value(c));
            return out;
        }
    }
    const db::ResultSet rs = m_dm1.database().query(
        u"Select ID, SSKSicilNo, Sak_Derece, Sak_Dilim, GirisTarih, FirmaID From Personel Where ID=:ID"_s, {{u"ID"_s, id}});
    for (const QString& c : columns) out.insert(c, rs.rows.isEmpty() ? QVariant() : rs.value(0, c));
    return out;
}

void RecordRules::reopenForPerson(db::Dataset* query, qint64 personId)
{
    if (!query) return;
    query->close();
    query->setParam(u"PerID"_s, personId);
    query->open();
}

void RecordRules::personRule(db::Dataset& ds)
{
    Dm1& d = m_dm1;
    RuleTargets& t = d.targets();
    Dm2* lists = d.dm2();
    const qint64 id = ds.asInt(kPersonId);
    if (id <= 0) return;

    if (&ds == &d.VizitePer || &ds == &d.ViziteYakin || &ds == &d.YakinSaglik) {
        PremiumDaysHook* w = &ds == &d.VizitePer ? t.viziteRecord : (&ds == &d.ViziteYakin ? t.viziteYakinRecord : t.yakinSaglikRecord);
        if (w) reopenForPerson(w->premiumDays(), id);
    } else if (&ds == &d.IAB) {
        LeavingDeclarationHook* w = t.iabRecord;
        if (!w) return;
        reopenForPerson(w->premiumDays(), id);
        if (!editing(ds)) return; // a declaration only looked at is not changed
        const QVariantMap p = personColumns(id, lists ? &lists->IAB_Per : nullptr, {u"GirisTarih"_s, u"FirmaID"_s});
        ds.setValue(u"Is_Giris"_s, p.value(u"GirisTarih"_s));
        ds.setValue(u"FirmaID"_s, p.value(u"FirmaID"_s));
        disabilityRule();
    } else if (&ds == &d.IABDil) {
        if (PreviousJobsHook* w = t.iabDilRecord) reopenForPerson(w->previousJobs(), id);
    } else if (&ds == &d.IsAkit) {
        if (!t.isAkitRecord || !editing(ds)) return;
        const QVariantMap p = personColumns(id, lists ? &lists->IsAkitPer : nullptr, {u"FirmaID"_s});
        ds.setValue(u"FirmaID"_s, p.value(u"FirmaID"_s));
    } else if (&ds == &d.IseGiris || &ds == &d.SSKEk7) {
        SicilNoHook* w = &ds == &d.IseGiris ? t.iseGirisRecord : t.ek7Record;
        if (!w) return;
        const QVariantMap p = personColumns(id, lists ? &lists->Personel : nullptr, {u"SSKSicilNo"_s});
        w->setSskSicilNo(p.value(u"SSKSicilNo"_s).toString());
    }
}

void RecordRules::disabilityRule()
{
    LeavingDeclarationHook* w = m_dm1.targets().iabRecord;
    db::Dataset& iab = m_dm1.IAB;
    if (!w || !editing(iab)) return;
    const qint64 id = iab.asInt(kPersonId);
    if (id <= 0) return;
    QVariant degree = 0, bracket = 0;
    if (w->madde193Ticked()) {
        Dm2* lists = m_dm1.dm2();
        const QVariantMap p = personColumns(id, lists ? &lists->IAB_Per : nullptr, {u"Sak_Derece"_s, u"Sak_Dilim"_s});
        degree = p.value(u"Sak_Derece"_s);
        bracket = p.value(u"Sak_Dilim"_s);
    }
    iab.setValue(u"Sak_Derece"_s, degree);
    iab.setValue(u"Sak_Dilim"_s, bracket);
}

} // namespace tirsa::data
