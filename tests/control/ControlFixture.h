#pragma once

#include "support/TestDatabase.h"

#include "db/Database.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

namespace tirsa::control::test {

using namespace Qt::StringLiterals;

// The few rows a test names: companies, persons with their passport and pay day, visas, salary
// lines and vehicles with their five dates.
class Rows {
public:
    explicit Rows(db::Database& database)
        : m_db(&database)
    {
    }

    qint64 insert(const QString& table, const QVariantMap& values)
    {
        QStringList names, marks;
        db::Params params;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names << it.key();
            marks << u":"_s + it.key();
            params.insert(it.key(), it.value());
        }
        m_db->exec(u"Insert Into %1 (%2) Values (%3)"_s.arg(table, names.join(u", "_s), marks.join(u", "_s)), params);
        return m_db->lastInsertId();
    }

    qint64 company(const QString& name) { return insert(u"Firma"_s, {{u"Firma"_s, name}}); }

    qint64 person(const QString& name, QVariantMap more = {})
    {
        more.insert(u"AdSoyad"_s, name);
        more.insert(u"Adi"_s, name.section(u' ', 0, 0));
        more.insert(u"Soyadi"_s, name.section(u' ', 1));
        return insert(u"Personel"_s, more);
    }

    qint64 country(const QString& name)
    {
        const QVariant id = m_db->scalar(u"Select ID From Ulke Where Ulke = :U"_s, {{u"U"_s, name}});
        return id.isNull() ? insert(u"Ulke"_s, {{u"Ulke"_s, name}}) : id.toLongLong();
    }

    // A visa of the person; an empty country leaves it without one.
    qint64 visa(qint64 person, const QString& countryName, const QVariant& from, const QVariant& until)
    {
        QVariantMap v{{u"PersonelID"_s, person}, {u"VizeBasTarih"_s, from}, {u"VizeBitTarih"_s, until}};
        if (!countryName.isEmpty()) v.insert(u"UlkeID"_s, country(countryName));
        return insert(u"Vize"_s, v);
    }

    // A vehicle of `companyId` (a number without a company row makes a vehicle without company).
    qint64 vehicle(qint64 companyId, const QString& plate, QVariantMap more = {})
    {
        more.insert(u"FirmaID"_s, companyId);
        more.insert(u"PlakaNo"_s, plate);
        if (!more.contains(u"Marka"_s)) more.insert(u"Marka"_s, u"Fiat"_s);
        if (!more.contains(u"Model"_s)) more.insert(u"Model"_s, u"Doblo"_s);
        return insert(u"Araclar"_s, more);
    }

    void earning(qint64 person, int month, int year, double amount) { salaryLine(u"PerMaas"_s, u"Maas"_s, person, month, year, amount); }

    void deduction(qint64 person, int month, int year, double amount)
    {
        salaryLine(u"PerMaasKesinti"_s, u"Kes"_s, person, month, year, amount);
    }

private:
    // A line of a pay period: PerMaas (Maas...) or PerMaasKesinti (Kes...), with its period's first day.
    void salaryLine(const QString& table, const QString& prefix, qint64 person, int month, int year, double amount)
    {
        const bool earning = prefix == u"Maas";
        insert(table, {{u"PersonelID"_s, person},
                       {prefix + u"DonemAy"_s, month},
                       {prefix + u"DonemYil"_s, year},
                       {earning ? u"MaasTur"_s : u"KesTur"_s, earning ? u"Maaş"_s : u"Avans"_s},
                       {earning ? u"Maas"_s : u"Kesinti"_s, amount},
                       {u"AUTOTarih"_s, QDate(year, month, 1)}});
    }

    db::Database* m_db;
};

// A fresh program database of its own, for the rows a test makes.
struct Store : support::TestDatabase, Rows {
    Store()
        : Rows(*db)
    {
    }
};

// The values of one column of a result, top to bottom, as text.
inline QStringList column(const db::ResultSet& rs, const QString& name)
{
    QStringList out;
    const int c = rs.columnIndex(name);
    for (const QVariantList& row : rs.rows) out << (c >= 0 ? row[c].toString() : QString());
    return out;
}

} // namespace tirsa::control::test
