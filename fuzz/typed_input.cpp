// What a clerk types into a date, time, number or money box: the date and time parsers of the
// boxes, and the conversion a typed text goes through into a field of each kind. Input: one
// typed text per line.

#include "FuzzSupport.h"

#include "app/DateInput.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"

#include <QDate>

using namespace Qt::StringLiterals;
using namespace tirsa;

namespace {

const QStringList fields{u"Tam"_s, u"Kisa"_s, u"Bayt"_s, u"Para"_s, u"Tek"_s, u"Cift"_s, u"Tarih"_s, u"Evet"_s};

db::Dataset& dataset()
{
    static db::Dataset* ds = [] {
        auto* db = new db::Database(fuzz::scratch().filePath(u"input.db"_s));
        db->exec(u"CREATE TABLE Giris (ID COUNTER PRIMARY KEY, Tam LONG, Kisa SHORT, Bayt BYTE, Para CURRENCY, "
                 "Tek SINGLE, Cift DOUBLE, Tarih DATETIME, Evet BIT)"_s);
        auto* d = new db::Dataset(*db, u"Giris"_s, u"SELECT * FROM Giris"_s);
        d->open();
        d->append();
        return d;
    }();
    return *ds;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureApplication();
    db::Dataset& ds = dataset();
    for (const QString& typed : fuzz::text(data, size).split(u'\n')) {
        for (const QDate& today : {QDate(2026, 6, 15), QDate(2000, 2, 29), QDate(1999, 12, 31)}) {
            const app::TypedDate d = app::parseTypedDate(typed, today);
            fuzz::require(!d.ok || d.date.isNull() || d.date.isValid());
        }
        const app::TypedTime t = app::parseTypedTime(typed);
        fuzz::require(!t.ok || t.time.isNull() || t.time.isValid());
        for (const QString& f : fields) {
            try {
                ds.setValue(f, typed);
            } catch (const db::DbError&) {
                // The box refuses the text with a message; nothing else happens.
            }
        }
    }
    return 0;
}
