// What a clerk types into a number or money box (and any box over a field of another kind): the
// conversion the typed text goes through into the field, and the text the box then shows. Input:
// the typed text.

#include "FuzzDataset.h"

#include "db/DbError.h"

using namespace Qt::StringLiterals;
using namespace tirsa;

namespace {

const QStringList fields{u"Tam"_s, u"Kisa"_s, u"Bayt"_s, u"Para"_s, u"Tek"_s, u"Cift"_s, u"Tarih"_s, u"Evet"_s};

db::Dataset& dataset()
{
    static db::Dataset* ds = [] {
        db::Dataset* d = fuzz::openTable(u"Giris"_s, u"CREATE TABLE Giris (ID COUNTER PRIMARY KEY, Tam LONG, Kisa SHORT, Bayt BYTE, "
                                                     "Para CURRENCY, Tek SINGLE, Cift DOUBLE, Tarih DATETIME, Evet BIT)"_s);
        d->setDisplayFormat(u"Para"_s, u"#,###0.00"_s);
        d->setDisplayFormat(u"Cift"_s, u"#,###0.00"_s);
        d->setDisplayFormat(u"Tarih"_s, u"dd.mm.yyyy hh:nn"_s);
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
    const QString typed = fuzz::text(data, size);
    for (const QString& f : fields) {
        try {
            ds.setValue(f, typed);
            (void)ds.displayText(f);
        } catch (const db::DbError&) {
            // The box refuses the text with a message; nothing else happens.
        }
    }
    return 0;
}
