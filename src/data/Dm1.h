#pragma once

#include "data/RecordRules.h"
#include "data/RuleTargets.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QList>
#include <QString>

namespace tirsa {
using namespace Qt::StringLiterals;
}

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
    db::Dataset Personel{m_db, u"Personel"_s};
    db::Dataset Firma{m_db, u"Firma"_s};
    db::Dataset Departman{m_db, u"Departman"_s};
    db::Dataset Gorev{m_db, u"Gorev"_s};
    db::Dataset Ulke{m_db, u"Ulke"_s};
    db::Dataset Sehir{m_db, u"Sehir"_s};
    db::Dataset User{m_db, u"User"_s};
    db::Dataset Config{m_db, u"Config"_s};
    db::Dataset VizitePuan{m_db, u"VizitePuan"_s};
    db::Dataset VizitePer{m_db, u"VizitePer"_s};
    db::Dataset Vize{m_db, u"Vize"_s};
    db::Dataset ViziteYakin{m_db, u"ViziteYakin"_s};
    db::Dataset YakinSaglik{m_db, u"YakinSaglik"_s};
    db::Dataset IseGiris{m_db, u"IseGiris"_s};
    db::Dataset IAB{m_db, u"IAB"_s};
    db::Dataset OncekiIS{m_db, u"OncekiIS"_s};
    db::Dataset IABDil{m_db, u"IABDil"_s};
    db::Dataset IsAkit{m_db, u"IsAkit"_s};
    db::Dataset Araclar{m_db, u"Araclar"_s};
    db::Dataset AracHareket{m_db, u"AracHareket"_s};
    db::Dataset AracYakit{m_db, u"AracYakit"_s};
    db::Dataset AracBakim{m_db, u"AracBakim"_s};
    db::Dataset PerIzin{m_db, u"PerIzin"_s};
    db::Dataset PerIzinKota{m_db, u"PerIzinKota"_s};
    db::Dataset PerMaas{m_db, u"PerMaas"_s};
    db::Dataset PerMaasKesinti{m_db, u"PerMaasKesinti"_s};
    db::Dataset SSKEk7{m_db, u"SSKEk7"_s};
    db::Dataset PerHarcirah{m_db, u"PerHarcirah"_s};
    db::Dataset PerHarcama{m_db, u"PerHarcama"_s};

private:
    RecordRules m_rules{*this}; // last: binds to the datasets above
};

} // namespace tirsa::data
