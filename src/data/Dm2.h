#pragma once

#include "db/Database.h"
#include "db/Dataset.h"

#include <QList>
#include <QString>

namespace tirsa {
using namespace Qt::StringLiterals;
}

namespace tirsa::data {

class Dm1;

// Read-only lists of people and companies for the choosers of the record windows, and the
// navigator query. None is open after construction.
//
// Dm1's lookup fields read these lists: make Dm2 after Dm1, one per Dm1, and stop using Dm1's
// datasets once Dm2 is destroyed.
class Dm2 {
public:
    Dm2(db::Database& db, Dm1& dm1);
    ~Dm2();
    Dm2(const Dm2&) = delete;
    Dm2& operator=(const Dm2&) = delete;

    QList<db::Dataset*> datasets();
    db::Dataset* dataset(const QString& name); // by name, without regard to case; null when unknown

    // The navigator's query text.
    static const QString& navSql();

private:
    db::Database& m_db;
    Dm1& m_dm1;

public:
    db::Dataset Personel{m_db, u"Personel"_s};
    db::Dataset Nav{m_db, u"Nav"_s};
    db::Dataset Vizite_Ulke{m_db, u"Vizite_Ulke"_s};
    db::Dataset VYakinPer{m_db, u"VYakinPer"_s};
    db::Dataset SYakinPer{m_db, u"SYakinPer"_s};
    db::Dataset IseGirisPer{m_db, u"IseGirisPer"_s};
    db::Dataset Ek7Per{m_db, u"Ek7Per"_s};
    db::Dataset IseGirisFirma{m_db, u"IseGirisFirma"_s};
    db::Dataset Ek7firma{m_db, u"Ek7firma"_s};
    db::Dataset IAB_Per{m_db, u"IAB_Per"_s};
    db::Dataset IABDil_Per{m_db, u"IABDil_Per"_s};
    db::Dataset IsAkitPer{m_db, u"IsAkitPer"_s};
    db::Dataset AHarPer{m_db, u"AHarPer"_s};
    db::Dataset IAB_Firma{m_db, u"IAB_Firma"_s};
    db::Dataset IsAkitFirma{m_db, u"IsAkitFirma"_s};
    db::Dataset AracFirma{m_db, u"AracFirma"_s};
};

} // namespace tirsa::data
