#pragma once

#include "data/RecordRules.h"
#include "data/RuleTargets.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QList>
#include <QString>

namespace tirsa::data {

class Dm2;

// The shared datasets that the windows edit, the lookup lists of the reference tables, and the
// record rules bound to their events. No dataset is open after construction: each window opens
// what it shows and closes it again. Ad-hoc statements of the rules run on the database directly
// with bound parameters.
class Dm1 {
public:
    explicit Dm1(db::Database& db);
    ~Dm1();
    Dm1(const Dm1&) = delete;
    Dm1& operator=(const Dm1&) = delete;

    db::Database& database() const { return m_db; }

    // The windows the rules reach; each window fills its slot while it exists.
    RuleTargets& targets() { return m_targets; }

    // All shared datasets, in declaration order.
    QList<db::Dataset*> datasets();
    db::Dataset* dataset(const QString& name); // by name, without regard to case; null when unknown

    // The input mask of a field ("!99:99;1;_" for the time-of-day columns of VizitePer), or "".
    static QString editMask(const db::Dataset& ds, const QString& field);

    // The rules a record window runs itself when it is shown.
    void runPersonRule(db::Dataset& ds) { m_rules.personRule(ds); }
    void runDisabilityRule() { m_rules.disabilityRule(); }

    // Called by Dm2: lookups into its lists and the person rules' access to them.
    void attach(Dm2* dm2);
    Dm2* dm2() const { return m_dm2; }

private:
    db::Database& m_db;
    RuleTargets m_targets;
    Dm2* m_dm2 = nullptr;
    bool m_listsBound = false; // lookups into Dm2's lists are added once, for the first Dm2

public:
    db::Dataset Personel{m_db, QStringLiteral("Personel")};
    db::Dataset Firma{m_db, QStringLiteral("Firma")};
    db::Dataset Departman{m_db, QStringLiteral("Departman")};
    db::Dataset Gorev{m_db, QStringLiteral("Gorev")};
    db::Dataset Ulke{m_db, QStringLiteral("Ulke")};
    db::Dataset Sehir{m_db, QStringLiteral("Sehir")};
    db::Dataset User{m_db, QStringLiteral("User")};
    db::Dataset Config{m_db, QStringLiteral("Config")};
    db::Dataset VizitePuan{m_db, QStringLiteral("VizitePuan")};
    db::Dataset VizitePer{m_db, QStringLiteral("VizitePer")};
    db::Dataset Vize{m_db, QStringLiteral("Vize")};
    db::Dataset ViziteYakin{m_db, QStringLiteral("ViziteYakin")};
    db::Dataset YakinSaglik{m_db, QStringLiteral("YakinSaglik")};
    db::Dataset IseGiris{m_db, QStringLiteral("IseGiris")};
    db::Dataset IAB{m_db, QStringLiteral("IAB")};
    db::Dataset OncekiIS{m_db, QStringLiteral("OncekiIS")};
    db::Dataset IABDil{m_db, QStringLiteral("IABDil")};
    db::Dataset IsAkit{m_db, QStringLiteral("IsAkit")};
    db::Dataset Araclar{m_db, QStringLiteral("Araclar")};
    db::Dataset AracHareket{m_db, QStringLiteral("AracHareket")};
    db::Dataset AracYakit{m_db, QStringLiteral("AracYakit")};
    db::Dataset AracBakim{m_db, QStringLiteral("AracBakim")};
    db::Dataset PerIzin{m_db, QStringLiteral("PerIzin")};
    db::Dataset PerIzinKota{m_db, QStringLiteral("PerIzinKota")};
    db::Dataset PerMaas{m_db, QStringLiteral("PerMaas")};
    db::Dataset PerMaasKesinti{m_db, QStringLiteral("PerMaasKesinti")};
    db::Dataset SSKEk7{m_db, QStringLiteral("SSKEk7")};
    db::Dataset PerHarcirah{m_db, QStringLiteral("PerHarcirah")};
    db::Dataset PerHarcama{m_db, QStringLiteral("PerHarcama")};

private:
    RecordRules m_rules{*this}; // last: binds to the datasets above
};

} // namespace tirsa::data
