#pragma once

#include "db/Database.h"
#include "db/Dataset.h"

#include <QList>
#include <QString>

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
    db::Dataset Personel{m_db, QStringLiteral("Personel")};
    db::Dataset Nav{m_db, QStringLiteral("Nav")};
    db::Dataset Vizite_Ulke{m_db, QStringLiteral("Vizite_Ulke")};
    db::Dataset VYakinPer{m_db, QStringLiteral("VYakinPer")};
    db::Dataset SYakinPer{m_db, QStringLiteral("SYakinPer")};
    db::Dataset IseGirisPer{m_db, QStringLiteral("IseGirisPer")};
    db::Dataset Ek7Per{m_db, QStringLiteral("Ek7Per")};
    db::Dataset IseGirisFirma{m_db, QStringLiteral("IseGirisFirma")};
    db::Dataset Ek7firma{m_db, QStringLiteral("Ek7firma")};
    db::Dataset IAB_Per{m_db, QStringLiteral("IAB_Per")};
    db::Dataset IABDil_Per{m_db, QStringLiteral("IABDil_Per")};
    db::Dataset IsAkitPer{m_db, QStringLiteral("IsAkitPer")};
    db::Dataset AHarPer{m_db, QStringLiteral("AHarPer")};
    db::Dataset IAB_Firma{m_db, QStringLiteral("IAB_Firma")};
    db::Dataset IsAkitFirma{m_db, QStringLiteral("IsAkitFirma")};
    db::Dataset AracFirma{m_db, QStringLiteral("AracFirma")};
};

} // namespace tirsa::data
