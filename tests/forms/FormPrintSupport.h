#pragma once

#include "forms/FormPrintouts.h"

#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "db/Database.h"
#include "report/Layout.h"
#include "report/Registry.h"
#include "report/Render.h"
#include "support/TempDir.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <set>

// The printed forms laid out from a real database, and ways to read what they print.
namespace tirsa::forms::test {

using namespace Qt::StringLiterals;

inline const QString kSectionD = u"D - BEYAN VE TAAHHÜTLER"_s;

// The heading of section D at the foot of a form of `kind`: EK-7's names the workplace instead.
inline QString sectionDOf(const QString& kind) { return kind == u"ek7"_s ? u"D- ÇALIŞMAYA BAŞLANILAN İŞYERİNİN"_s : kSectionD; }

// A program database with demo data, to which each test adds the rows it looks at.
struct FormDb {
    TempDir tmp;
    data::OpenedDatabase opened = data::openProgramDatabase(tmp.file(u"Personel.db"_s));
    db::Database& db = *opened.db;

    FormDb() { data::fillDemo(db, {6, 0, 3}); }

    qint64 insert(const QString& table, const QVariantMap& values)
    {
        QStringList cols, params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            cols << it.key();
            params << u':' + it.key();
        }
        db.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, cols.join(u','), params.join(u',')), values);
        return db.lastInsertId();
    }

    qint64 firm() { return db.scalar(u"SELECT MIN(ID) FROM Firma"_s).toLongLong(); }
    qint64 country(const QString& name) { return db.scalar(u"SELECT ID FROM Ulke WHERE Ulke=:u"_s, {{u"u"_s, name}}).toLongLong(); }

    // A person of the first company, born in Ankara, with the given values on top.
    qint64 person(QVariantMap values)
    {
        values.insert(u"AdSoyad"_s, values.value(u"AdSoyad"_s, u"Deniz Kaya"_s));
        values.insert(u"FirmaID"_s, firm());
        values.insert(u"DogumYeri"_s, 6);
        return insert(u"Personel"_s, values);
    }

    void premiumLines(qint64 pid, int count)
    {
        db::Database::Transaction tx(db);
        for (int i = 0; i < count; ++i)
            insert(u"VizitePuantaj"_s, {{u"PersonelID"_s, pid},
                                        {u"Yil"_s, 2020 + i / 12},
                                        {u"Ay"_s, u"Ay %1"_s.arg(i + 1)},
                                        {u"PrimGunSayi"_s, 30},
                                        {u"UcretRakam"_s, 7500.0},
                                        {u"UcretYazi"_s, u"Yedi Bin Beş Yüz TL"_s},
                                        {u"EkOdeme"_s, 0.0},
                                        {u"MahkemeEkOdeme"_s, 0.0}});
        tx.commit();
    }

    qint64 visit(qint64 pid, QVariantMap values = {})
    {
        values.insert(u"PersonelID"_s, pid);
        values.insert(u"BelgeDuzenTarih"_s, QDate(2026, 3, 2));
        return insert(u"VizitePer"_s, values);
    }

    qint64 relative(const QString& table, qint64 pid, QVariantMap values = {})
    {
        values.insert(u"PersonelID"_s, pid);
        values.insert(u"BelgeTarih"_s, QDate(2026, 3, 2));
        values.insert(u"Yakin_AdSoyad"_s, u"Ece Kaya"_s);
        return insert(table, values);
    }

    // An entry declaration (EK-2) or notification (EK-7) of the first company, saved as the record
    // window saves a new one: every tick 0 unless given.
    qint64 declaration(const QString& kind, qint64 pid, QVariantMap values = {})
    {
        const bool entry = kind == u"ek2"_s;
        QStringList ticks{entry ? u"MaasAlmaES"_s : u"MaasAlmaEs"_s, u"MaasAlmaBagkur"_s, u"MaasAlmaDiger"_s};
        if (entry) ticks << u"Sakat"_s << u"EskiHukum"_s;
        for (const QString& t : ticks)
            if (!values.contains(t)) values.insert(t, 0);
        values.insert(u"PersonelID"_s, pid);
        if (!values.contains(u"FirmaID"_s)) values.insert(u"FirmaID"_s, firm());
        return insert(entry ? u"IseGiris"_s : u"SSKEK7"_s, values);
    }

    // One row of each form for person `pid`: the kind name with the row's ID.
    std::vector<std::pair<const char*, qint64>> oneOfEach(qint64 pid)
    {
        return {{"ek4", visit(pid)}, {"ek5", relative(u"ViziteYakin"_s, pid)}, {"ek6", relative(u"YakinSaglik"_s, pid)}};
    }

    report::Document print(const QString& kind, qint64 id)
    {
        auto& registry = report::Registry::instance();
        forms::registerFormPrintouts(registry);
        const report::PrintoutDef* def = registry.find(kind);
        EXPECT_NE(def, nullptr) << kind.toStdString();
        report::ReportModule module(def->module);
        return report::layout(module.open(db, *def, {{def->idParam, id}}));
    }
};

// Rows of the premium-day table on a page: one per distinct top edge of the table's cells.
inline int tableRows(const report::Document& doc, int page)
{
    std::set<double> tops;
    for (const report::PlacedItem& p : doc.pages[size_t(page)].items)
        if (p.band == report::BandKind::MasterData && p.item.kind == report::ItemKind::Text) tops.insert(p.rect.top());
    return int(tops.size());
}

inline QStringList texts(const report::Document& doc, int page)
{
    QStringList out;
    for (const report::PlacedItem& p : doc.pages[size_t(page)].items)
        if (p.item.kind == report::ItemKind::Text && !p.text.isEmpty()) out << p.text;
    return out;
}

// What prints for a field of the form (the first item bound to it).
inline QString printed(const report::Document& doc, const QString& field)
{
    for (const report::PlacedItem& p : doc.pages.front().items)
        if (p.item.kind == report::ItemKind::Text && !p.item.literal && p.item.text.contains(field)) return p.text;
    ADD_FAILURE() << "no item prints " << field.toStdString();
    return {};
}

// The tick boxes that hold a cross, as "Field=Value".
inline QStringList crosses(const report::Document& doc)
{
    QStringList out;
    for (const report::PlacedItem& p : doc.pages.front().items)
        if (p.item.kind == report::ItemKind::CheckBox && p.checked) out << p.item.check.field + u'=' + p.item.check.equals.toString();
    return out;
}

inline QString outDir()
{
    const QString dir = qEnvironmentVariable("TIRSA_TEST_BINARY_DIR", QDir::tempPath()) + u"/forms-output"_s;
    QDir().mkpath(dir);
    return dir;
}

inline QString pdftotext(const QString& pdf, int page)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), u"-layout"_s, pdf, u"-"_s});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool havePdftotext() { return !QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(); }

} // namespace tirsa::forms::test
