/*
 * Builds a small person table in a real database file, opens it through a Dataset and shows it in
 * a ListGrid inside a 1200 by 500 window, for the list view tests. The grid's message hooks and
 * the date input's error box are redirected to append their text to boxes, so tests can check what
 * would have been shown. These hooks live in the shared gridServices() and input state, and they
 * capture this. The destructor therefore puts back hooks that do nothing, so a later fixture or a
 * late message never writes into a destroyed fixture.
 */
#pragma once

#include "support/TestDatabase.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "input/DateInput.h"
#include "listview/GridServices.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"

#include <QApplication>
#include <QWidget>

#include <memory>

namespace tirsa::listview::test {

using namespace Qt::StringLiterals;

// A small list of persons in a real database file, shown in a grid inside a window.
struct GridFixture {
    // Declared first because dir and db are taken from it, and members are initialised in
    // declaration order.
    tirsa::support::TestDatabase store{tirsa::support::TestDatabase::Plain{u"liste.db"_s}};
    TempDir& dir = store.dir;
    db::Database* db = store.db.get();
    std::unique_ptr<db::Dataset> ds;
    QWidget window;
    ListGrid* grid = nullptr;
    // Filled by the hooks set in the constructor: one entry per information, error, engine error
    // or date input message, in the order raised.
    QStringList boxes; // texts of the message boxes the grid showed

    // Seven columns as caption, field and width. "Cinsiyet Kodu" and "Kod" show the same field,
    // Kod, and the filter rows and exports follow this order.
    static QList<ListColumn> columns()
    {
        return {
            {u"Ad Soyad"_s, u"ADSOYAD"_s, 150},
            {u"Firma"_s, u"Firma"_s, 150},
            {u"Doğum Tarihi"_s, u"DogumTarih"_s, 150},
            {u"Kota Miktarı (Gün)"_s, u"Kota"_s, 100},
            {u"Cinsiyet Kodu"_s, u"Kod"_s, 100},
            {u"Kod"_s, u"Kod"_s, 80},
            {u"Maaş"_s, u"Maas"_s, 100},
        };
    }

    // With withRows false the table is created empty, for tests that insert their own rows.
    explicit GridFixture(bool withRows = true)
    {
        // Keeps the application running when a test closes a window or a panel.
        QApplication::setQuitOnLastWindowClosed(false);
        db->exec(u"Create Table Kisi (ID COUNTER CONSTRAINT PKEY Primary Key, AdSoyad Text(50), Firma Text(50),"
                 " DogumTarih Date, Kota Integer, Kod Text(1), Maas Currency)"_s);
        if (withRows) {
            // Database order differs from every sorted order.
            const char* rows[][4] = {
                {"Zeki", "Tirsa", "E", "7500"}, {"ismet", "Çelik", "E", "1000"}, {"Cem", "Tirsa", "E", "2000"},
                {"Irmak", "Ağaç", "K", "3000"}, {"Çetin", "Çelik", "E", "4000"}, {"İsmail", "Tirsa", "E", "500"},
                {"Deniz", "Ağaç", "K", "250"},  {"ılgaz", "Çelik", "E", "100"},
            };
            // Each row gets the next day number in insertion order, so date filters pick runs of
            // neighbouring rows: Zeki has the earliest day and ılgaz the latest. Kota is 10 for
            // every row.
            int day = 30000;
            for (const auto& r : rows)
                db->exec(u"INSERT INTO Kisi (AdSoyad, Firma, DogumTarih, Kota, Kod, Maas) VALUES (:a, :f, :d, :k, :c, :m)"_s,
                         {{"a", QString::fromUtf8(r[0])},
                          {"f", QString::fromUtf8(r[1])},
                          {"d", day++},
                          {"k", 10},
                          {"c", QString::fromUtf8(r[2])},
                          {"m", QString::fromUtf8(r[3]).toDouble()}});
        }
        // The dataset is created but not opened. Tests open it themselves, some after setting an
        // access guard or grouping.
        ds = std::make_unique<db::Dataset>(*db, u"Kisi"_s, u"SELECT * FROM Kisi"_s);
        window.setWindowTitle(u"Araç Tanımlamaları"_s);
        window.resize(1200, 500);
        grid = new ListGrid(&window);
        grid->resize(1200, 500);
        grid->setColumns(columns());
        grid->setDataset(ds.get());
        // Replaces the message dialogs with collectors, so no modal box blocks a test.
        gridServices().information = [this](QWidget*, const QString& t) { boxes << t; };
        gridServices().error = [this](QWidget*, const QString& t) { boxes << t; };
        gridServices().engineError = [this](QWidget*, const QString& t) { boxes << t; };
        input::setErrorBox([this](QWidget*, const QString& t) { boxes << t; });
    }

    ~GridFixture()
    {
        // The explicit delete happens before the hooks are reset below, so nothing the grid does
        // while it is destroyed reaches the reset hooks.
        delete grid; // the grid leaves the dataset before the dataset goes
        gridServices() = {};
        gridServices().information = [](QWidget*, const QString&) {};
        gridServices().error = gridServices().information;
        gridServices().engineError = gridServices().information;
        gridServices().saveFileName = [](QWidget*, const QString&, const QString&, const QString&) { return QString(); };
        input::setErrorBox([](QWidget*, const QString&) {});
    }

    // The first column's texts in display order.
    QStringList names() const
    {
        QStringList n;
        ListModel* m = grid->model();
        // Visits leafCount positions by ordinal, so the names come in the order the grid shows
        // them after sorting or filtering.
        for (int i = 0; i < m->leafCount(); ++i) n << m->cellText(m->posAtOrdinal(i), 0);
        return n;
    }
};

} // namespace tirsa::listview::test
