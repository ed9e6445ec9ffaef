#include "History.h"

#include "db/Database.h"
#include "db/JetDate.h"
#include "db/JetDdl.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

const QString kTable = QString::fromUtf16(kHistoryTable);

// In the dialect, so that both engines make it the way they make the program's other tables.
const char16_t* const kHistoryDdl[] = {
    u"Create Table Gecmis (ID COUNTER CONSTRAINT PKEY Primary Key, Zaman Date NOT NULL, Kullanici Text(100), "
    u"Bilgisayar Text(100), Tablo Text(50), Anahtar Integer, Islem Text(20) NOT NULL, PersonelID Integer, AracID Integer, "
    u"Degisiklik Memo, Aciklama Text(255), Ozet Text(64), DegerOzet Text(64))",
};

// The columns a row's own fields are, in the chain's order.
const QStringList kRowColumns = {u"ID"_s,    u"Zaman"_s,      u"Kullanici"_s, u"Bilgisayar"_s, u"Tablo"_s,   u"Anahtar"_s,
                                 u"Islem"_s, u"PersonelID"_s, u"AracID"_s,    u"Degisiklik"_s, u"Aciklama"_s};

// What a chain link covers, in its order. The changed values enter through their digest
// (DegerOzet) and the field names through the names-only form, so that a row whose values were
// erased (the names kept) still links while any other change of it does not. `digest` is how the
// values' digest is read: the stored column, or worked out while the link is made.
QString linkedColumns(const QString& digest = u"DegerOzet"_s)
{
    return u"ID, Zaman, Kullanici, Bilgisayar, Tablo, Anahtar, Islem, PersonelID, AracID, tirsa_adlar(Degisiklik), %1, Aciklama"_s.arg(
        digest);
}

// SQLite's functions take at most 127 arguments: the fields go in groups of this many triples.
constexpr int kFieldsPerCall = 42;

// Passwords (already hashed) and the mail account's password: that they changed is recorded, never
// what they are.
bool isSecret(const QString& column)
{
    static const QRegularExpression secret(u"password|sifre|parola"_s, QRegularExpression::CaseInsensitiveOption);
    return secret.match(column).hasMatch();
}

struct TableShape {
    QString table;
    QStringList columns;
    QString key;     // the primary key column, empty when there is none
    QString person;  // the column naming the person the row belongs to
    QString vehicle; // the same for a vehicle
    QSet<QString> secret, blob;
};

TableShape shapeOf(db::Database& db, const QString& table)
{
    TableShape s;
    s.table = table;
    for (const db::ColumnInfo& c : db.tableColumns(table)) {
        s.columns << c.name;
        if (c.primaryKey && s.key.isEmpty()) s.key = c.name;
        if (isSecret(c.name)) s.secret.insert(c.name);
        if (c.type.kind == db::FieldKind::Blob) s.blob.insert(c.name);
        if (c.name.compare(u"PersonelID"_s, Qt::CaseInsensitive) == 0) s.person = c.name;
        if (c.name.compare(u"AracID"_s, Qt::CaseInsensitive) == 0) s.vehicle = c.name;
    }
    if (table.compare(u"Personel"_s, Qt::CaseInsensitive) == 0) s.person = s.key;
    if (table.compare(u"Araclar"_s, Qt::CaseInsensitive) == 0) s.vehicle = s.key;
    return s;
}

QString sqlText(const QString& text) { return u'\'' + QString(text).replace(u'\'', u"''"_s) + u'\''; }

QString shortHash(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(10));
}

// --- the file

// A picture is read only when it was written: the change of the other fields is recorded without
// it, a picture's change by a trigger of its own (the statement names the column it sets).
enum class Op { Insert, Update, UpdatePicture, Delete };

QString fileTriggerBody(const TableShape& s, Op op)
{
    const QString q = db::quoteIdent(s.table);
    const auto col = [](const char* row, const QString& c) { return QLatin1StringView(row) + u'.' + db::quoteIdent(c); };
    QStringList calls, triple;
    QStringList pictures;
    for (const QString& c : s.columns) {
        if ((op == Op::Update && s.blob.contains(c)) || (op == Op::UpdatePicture && !s.blob.contains(c))) continue;
        if (op == Op::UpdatePicture) pictures << db::quoteIdent(c);
        QString before = op == Op::Insert ? u"NULL"_s : col("OLD", c);
        QString after = op == Op::Delete ? u"NULL"_s : col("NEW", c);
        if (s.secret.contains(c)) {
            if (op != Op::Insert) before = u"CASE WHEN %1 IS NULL THEN NULL ELSE '(gizli)' END"_s.arg(col("OLD", c));
            if (op == Op::Update || op == Op::UpdatePicture)
                after = u"CASE WHEN %1 IS NULL THEN NULL WHEN %1 IS %2 THEN '(gizli)' ELSE '(yeni, gizli)' END"_s.arg(col("NEW", c),
                                                                                                                      col("OLD", c));
            else if (op == Op::Insert)
                after = u"CASE WHEN %1 IS NULL THEN NULL ELSE '(gizli)' END"_s.arg(col("NEW", c));
        }
        triple << sqlText(c) + u", "_s + before + u", "_s + after;
        if (triple.size() == kFieldsPerCall) calls << u"tirsa_degisim(%1)"_s.arg(triple.join(u", "_s)), triple.clear();
    }
    if (!triple.isEmpty()) calls << u"tirsa_degisim(%1)"_s.arg(triple.join(u", "_s));
    const char* row = op == Op::Delete ? "OLD" : "NEW";
    const auto ref = [&](const QString& c) { return c.isEmpty() ? u"NULL"_s : col(row, c); };
    const QString key = s.key.isEmpty() ? (QLatin1StringView(row) + u".rowid"_s) : col(row, s.key);
    const QString action = QString::fromUtf16(op == Op::Insert   ? HistoryAction::Insert
                                              : op == Op::Delete ? HistoryAction::Delete
                                                                 : HistoryAction::Update);
    const QString event = op == Op::Insert          ? u"INSERT"_s
                          : op == Op::Update        ? u"UPDATE"_s
                          : op == Op::UpdatePicture ? u"UPDATE OF "_s + pictures.join(u", "_s)
                                                    : u"DELETE"_s;
    return u"AFTER %1 ON %2 WHEN tirsa_gecmis_acik() BEGIN INSERT INTO Gecmis (Zaman, Kullanici, Bilgisayar, Tablo, Anahtar, Islem, "
           "PersonelID, AracID, Degisiklik) SELECT julianday('now', 'localtime') - 2415018.5, tirsa_kullanici(), tirsa_bilgisayar(), "
           "%3, %4, %5, %6, %7, d FROM (SELECT tirsa_birlestir(%8) AS d) WHERE d IS NOT NULL; END"_s
               .arg(event, q, sqlText(s.table), key, sqlText(action), ref(s.person), ref(s.vehicle))
               .arg(calls.isEmpty() ? u"NULL"_s : calls.join(u", "_s));
}

// The history's own triggers: each row gets its link as soon as it is written, from the row as
// stored; after that it can be neither changed nor deleted through the program.
QStringList fileChainTriggers()
{
    // Compared byte for byte: the texts' Turkish collation would be slower and blind to case.
    const auto same = [](const QStringList& columns) {
        QStringList same;
        for (const QString& c : columns) same << u"NEW.%1 IS OLD.%1 COLLATE BINARY"_s.arg(c);
        return same.join(u" AND "_s);
    };
    QStringList kept = kRowColumns;
    kept.removeOne(u"Degisiklik"_s);
    kept << u"Ozet"_s << u"DegerOzet"_s;
    // Allowed are two updates only: the link made once, right after the insert, and, while the
    // retention's erasure runs, a change's values emptied to its names-only form.
    return {
        u"CREATE TRIGGER Gecmis_zincir AFTER INSERT ON Gecmis BEGIN UPDATE Gecmis SET DegerOzet = tirsa_ozet(Degisiklik), "
        "Ozet = tirsa_ozet((SELECT g.Ozet FROM Gecmis g WHERE g.ID < NEW.ID ORDER BY g.ID DESC LIMIT 1), %1) WHERE ID = NEW.ID; END"_s.arg(
            linkedColumns(u"tirsa_ozet(Degisiklik)"_s)),
        u"CREATE TRIGGER Gecmis_degismez BEFORE UPDATE ON Gecmis WHEN NOT ((OLD.Ozet IS NULL AND OLD.DegerOzet IS NULL AND %1) OR "
        "(tirsa_gecmis_imha() AND OLD.Ozet IS NOT NULL AND %2 AND NEW.Degisiklik IS tirsa_adlar(OLD.Degisiklik) COLLATE BINARY)) BEGIN "
        "SELECT RAISE(ABORT, 'Değişiklik geçmişinin kayıtları değiştirilemez'); END"_s.arg(same(kRowColumns), same(kept)),
        u"CREATE TRIGGER Gecmis_silinmez BEFORE DELETE ON Gecmis BEGIN "
        "SELECT RAISE(ABORT, 'Değişiklik geçmişinin kayıtları silinemez'); END"_s,
    };
}

void installOnFile(db::Database& db, const QStringList& tables)
{
    QHash<QString, QString> existing; // trigger name → its text
    for (const QVariantList& r : db.query(u"SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'Gecmis%'"_s).rows)
        existing.insert(r[0].toString(), r[1].toString());

    QStringList wanted;
    const QStringList chain = fileChainTriggers();
    for (const QString& t : chain) {
        const QString name = t.section(u' ', 2, 2);
        wanted << name;
        // The history's own triggers keep their names: one made for an older shape is replaced.
        if (existing.value(name) == t) continue;
        if (existing.contains(name)) db.execNative(u"DROP TRIGGER %1"_s.arg(name));
        db.execNative(t);
    }
    for (const QString& table : tables) {
        const TableShape shape = shapeOf(db, table);
        for (Op op : {Op::Insert, Op::Update, Op::UpdatePicture, Op::Delete}) {
            if (op == Op::UpdatePicture && shape.blob.isEmpty()) continue;
            const QString body = fileTriggerBody(shape, op);
            // The name carries a digest of the text: a table whose columns changed gets new triggers.
            const QString name = u"Gecmis_%1_%2"_s.arg(table, shortHash(body));
            wanted << name;
            if (!existing.contains(name)) db.execNative(u"CREATE TRIGGER %1 %2"_s.arg(db::quoteIdent(name), body));
        }
    }
    for (auto it = existing.cbegin(); it != existing.cend(); ++it)
        if (!wanted.contains(it.key())) db.execNative(u"DROP TRIGGER IF EXISTS %1"_s.arg(db::quoteIdent(it.key())));
}

// --- the server

// Who and from where: what the program set for its session, else what the server knows.
const char* const kServerFunctions[] = {
    "CREATE OR REPLACE FUNCTION tirsa_kullanici() RETURNS text LANGUAGE sql STABLE "
    "AS $$SELECT coalesce(nullif(current_setting('tirsa.kullanici', true), ''), session_user::text)$$",
    "CREATE OR REPLACE FUNCTION tirsa_bilgisayar() RETURNS text LANGUAGE sql STABLE "
    "AS $$SELECT coalesce(nullif(current_setting('tirsa.bilgisayar', true), ''), host(inet_client_addr()), 'sunucu')$$",
    // The names-only form of a change: what is kept of it once its values are erased.
    "CREATE OR REPLACE FUNCTION tirsa_gecmis_adlar(d text) RETURNS text LANGUAGE sql IMMUTABLE "
    "AS $$SELECT CASE WHEN d IS NOT NULL THEN (SELECT coalesce(jsonb_object_agg(k, '[]'::jsonb), '{}'::jsonb)::text "
    "FROM jsonb_object_keys(d::jsonb) k) END$$",
    // A person already erased: the name the retention gives.
    "CREATE OR REPLACE FUNCTION tirsa_silinmis(kisi bigint) RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER "
    "SET search_path FROM CURRENT AS $$SELECT EXISTS (SELECT 1 FROM personel WHERE id = kisi AND adi = 'Silinmiş kişi' "
    "AND soyadi = '#' || kisi AND adsoyad = 'Silinmiş kişi #' || kisi)$$",
    "CREATE OR REPLACE FUNCTION tirsa_gecmis_degismez() RETURNS trigger LANGUAGE plpgsql "
    "AS $$BEGIN RAISE EXCEPTION 'Değişiklik geçmişinin kayıtları değiştirilemez ve silinemez'; END$$",
    // The one change a history row admits: the values of a person already erased emptied to the
    // names-only form, nothing else of the row touched.
    "CREATE OR REPLACE FUNCTION tirsa_gecmis_degismez_v2() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN\n"
    "  IF TG_OP = 'UPDATE' AND to_jsonb(NEW) - 'degisiklik' = to_jsonb(OLD) - 'degisiklik'\n"
    "     AND NEW.degisiklik IS NOT DISTINCT FROM tirsa_gecmis_adlar(OLD.degisiklik) AND OLD.personelid IS NOT NULL\n"
    "     AND tirsa_silinmis(OLD.personelid) THEN\n"
    "    RETURN NEW;\n"
    "  END IF;\n"
    "  RAISE EXCEPTION 'Değişiklik geçmişinin kayıtları değiştirilemez ve silinemez';\n"
    "END$$",
    // The erasure of a person's history values, for a role that may not update the history: runs
    // with the rights of the history's owner, for a person already erased only, and leaves an
    // entry saying who emptied how many rows.
    "CREATE OR REPLACE FUNCTION tirsa_gecmis_imha(kisi bigint) RETURNS bigint LANGUAGE plpgsql SECURITY DEFINER "
    "SET search_path FROM CURRENT AS $f$\n"
    "DECLARE n bigint;\n"
    "BEGIN\n"
    "  IF NOT tirsa_silinmis(kisi) THEN\n"
    "    RAISE EXCEPTION '% numaralı kişinin verileri silinmemiş: geçmişindeki değerler silinemez', kisi;\n"
    "  END IF;\n"
    "  UPDATE gecmis SET degisiklik = tirsa_gecmis_adlar(degisiklik)\n"
    "    WHERE personelid = kisi AND degisiklik IS NOT NULL AND degisiklik IS DISTINCT FROM tirsa_gecmis_adlar(degisiklik);\n"
    "  GET DIAGNOSTICS n = ROW_COUNT;\n"
    "  IF n > 0 THEN\n"
    "    INSERT INTO gecmis (zaman, kullanici, bilgisayar, tablo, anahtar, islem, personelid, aciklama)\n"
    "    VALUES (extract(epoch FROM localtimestamp) / 86400 + 25569, tirsa_kullanici(), tirsa_bilgisayar(), 'Personel', kisi,\n"
    "      'İmha', kisi, 'Geçmişteki ' || n || ' kaydın değerleri silindi');\n"
    "  END IF;\n"
    "  RETURN n;\n"
    "END $f$",
};

QString serverName(const QString& column) { return column.toLower(); }

// A table's columns as the server spells them, in its order, and whether each compares by a
// collation (the texts' tr_ci, blind to case: a change of case is a change all the same).
struct ServerColumn {
    QString name;
    bool collated = false;
};

QHash<QString, QList<ServerColumn>> serverColumns(db::Database& db)
{
    QHash<QString, QList<ServerColumn>> columns;
    for (const QVariantList& r : db.query(u"SELECT c.relname, a.attname, a.attcollation <> 0 FROM pg_attribute a "
                                          "JOIN pg_class c ON c.oid = a.attrelid WHERE c.relkind IN ('r', 'p') AND a.attnum > 0 "
                                          "AND NOT a.attisdropped AND pg_table_is_visible(c.oid) ORDER BY c.relname, a.attnum"_s)
                                     .rows)
        columns[r[0].toString()].append({r[1].toString(), r[2].toBool()});
    return columns;
}

// A table's own trigger function: every field compared in place, OLD with NEW, and only the
// fields that differ turned into JSON (making JSON of both whole rows at each save cost more
// than the rest of the save on a wide table). It runs with its owner's rights, so a client that
// may change a table but not write the history still has its change recorded. While a session
// says it erases (tirsa.imha), the values it empties of a person erased before the statement
// are recorded by field name only; any other change keeps its values whatever a client says
// (the renaming to the erased name too, until tirsa_gecmis_imha empties it).
QString serverTriggerFunction(const TableShape& s, const QList<ServerColumn>& columns, const QString& name)
{
    QSet<QString> secret, pictures;
    for (const QString& c : s.secret) secret.insert(serverName(c));
    for (const QString& c : s.blob) pictures.insert(serverName(c));
    const auto ident = [](const QString& c) { return u'"' + QString(c).replace(u'"', u"\"\""_s) + u'"'; };
    const auto col = [&](const char* row, const QString& c) { return QLatin1StringView(row) + u'.' + ident(c); };

    enum class Event { Insert, Update, Delete };
    // The changed fields, each as an object of its own, the others null and left out of the array.
    const auto changes = [&](Event e) {
        QStringList fields;
        for (const ServerColumn& c : columns) {
            const QString o = col("OLD", c.name), n = col("NEW", c.name);
            QString changed;
            switch (e) {
            case Event::Insert: changed = n + u" IS NOT NULL"_s; break;
            case Event::Delete: changed = o + u" IS NOT NULL"_s; break;
            case Event::Update:
                changed = c.collated ? u"%1 COLLATE \"C\" IS DISTINCT FROM %2 COLLATE \"C\""_s.arg(n, o) : n + u" IS DISTINCT FROM "_s + o;
                break;
            }
            const auto value = [&](const QString& v, bool isNew) {
                if (secret.contains(c.name))
                    return u"CASE WHEN %1 IS NOT NULL THEN '%2'::jsonb END"_s.arg(v, isNew && e == Event::Update ? u"\"(yeni, gizli)\""_s
                                                                                                                 : u"\"(gizli)\""_s);
                if (pictures.contains(c.name)) return u"to_jsonb('(resim, ' || octet_length(%1) || ' bayt)')"_s.arg(v);
                return u"to_jsonb(%1)"_s.arg(v);
            };
            const QString before = e == Event::Insert ? u"NULL::jsonb"_s : value(o, false);
            const QString after = e == Event::Delete ? u"NULL::jsonb"_s : value(n, true);
            fields << u"CASE WHEN %1 THEN jsonb_build_object(%2, jsonb_build_array(%3, %4)) END"_s.arg(changed, sqlText(c.name), before,
                                                                                                       after);
        }
        return u"array_remove(ARRAY[%1]::jsonb[], NULL)"_s.arg(fields.join(u", "_s));
    };
    const auto ref = [&](const char* row, const QString& c) { return c.isEmpty() ? u"NULL"_s : col(row, serverName(c)) + u"::bigint"_s; };
    const auto identity = [&](const char* row) {
        return u"anahtar := %1; kisi := %2; arac := %3;"_s.arg(ref(row, s.key), ref(row, s.person), ref(row, s.vehicle));
    };

    QString erasure;
    if (!s.person.isEmpty()) {
        const bool person = s.table.compare(u"Personel"_s, Qt::CaseInsensitive) == 0;
        const QString erased = person ? u"OLD.adsoyad::text COLLATE \"C\" = 'Silinmiş kişi #' || kisi"_s : u"tirsa_silinmis(kisi)"_s;
        QString emptied = u"d -> k -> 1 = 'null'"_s;
        if (person)
            emptied += u" OR (k = 'adi' AND d -> k -> 1 = to_jsonb('Silinmiş kişi'::text)) OR (k = 'soyadi' AND d -> k -> 1 = "
                       "to_jsonb('#' || kisi)) OR (k = 'adsoyad' AND d -> k -> 1 = to_jsonb('Silinmiş kişi #' || kisi))"_s;
        erasure = u"  IF TG_OP = 'UPDATE' AND kisi IS NOT NULL AND current_setting('tirsa.imha', true) = '1' AND %1 THEN\n"
                  "    FOR k IN SELECT jsonb_object_keys(d) LOOP\n"
                  "      IF %2 THEN d := d || jsonb_build_object(k, '[]'::jsonb); END IF;\n"
                  "    END LOOP;\n"
                  "  END IF;\n"_s.arg(erased, emptied);
    }

    return u"CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS $f$\n"
           "DECLARE a jsonb[]; x jsonb; d jsonb := '{}'; k text; anahtar bigint; kisi bigint; arac bigint;\n"
           "BEGIN\n"
           "  IF TG_OP = 'UPDATE' THEN\n    a := %2;\n    %3\n"
           "  ELSIF TG_OP = 'INSERT' THEN\n    a := %4;\n    %5\n"
           "  ELSE\n    a := %6;\n    %7\n"
           "  END IF;\n"
           "  FOREACH x IN ARRAY a LOOP d := d || x; END LOOP;\n"
           "  IF d = '{}' THEN RETURN NULL; END IF;\n"
           "%8"
           "  INSERT INTO gecmis (zaman, kullanici, bilgisayar, tablo, anahtar, islem, personelid, aracid, degisiklik)\n"
           "  VALUES (extract(epoch FROM localtimestamp) / 86400 + 25569, tirsa_kullanici(), tirsa_bilgisayar(), %9, anahtar,\n"
           "    CASE TG_OP WHEN 'INSERT' THEN 'Ekleme' WHEN 'UPDATE' THEN 'Değişiklik' ELSE 'Silme' END, kisi, arac, d::text);\n"
           "  RETURN NULL;\n"
           "END $f$"_s.arg(name, changes(Event::Update), identity("NEW"), changes(Event::Insert), identity("NEW"), changes(Event::Delete),
                           identity("OLD"), erasure, sqlText(s.table));
}

void installOnServer(db::Database& db, const QStringList& tables)
{
    // The functions carry their version in their names: one that is there is current, and a
    // clerk whose role does not own them starts without touching them.
    QStringList present;
    for (const QVariantList& r :
         db.query(u"SELECT proname FROM pg_proc WHERE proname IN ('tirsa_kullanici', 'tirsa_bilgisayar', 'tirsa_gecmis_adlar', "
                  "'tirsa_silinmis', 'tirsa_gecmis_degismez', 'tirsa_gecmis_degismez_v2', 'tirsa_gecmis_imha') "
                  "AND pg_function_is_visible(oid)"_s)
             .rows)
        present << r[0].toString();
    for (const char* f : kServerFunctions) {
        const QString text = QString::fromUtf8(f);
        const QString name = text.section(u' ', 4, 4).section(u'(', 0, 0);
        if (!present.contains(name)) db.execNative(text);
    }

    QHash<QString, QStringList> existing; // table (server name) → its history triggers
    for (const QVariantList& r : db.query(u"SELECT c.relname, t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                                          "WHERE t.tgname LIKE 'gecmis%' AND pg_table_is_visible(c.oid)"_s)
                                     .rows)
        existing[r[0].toString()] << r[1].toString();

    // The history itself: rows are added, never changed (but for the erasure of an erased
    // person's values) or deleted, whoever asks. The owner keeps UPDATE for tirsa_gecmis_imha,
    // which runs with its rights; the trigger stands in the way of any other update.
    const QStringList own = existing.value(u"gecmis"_s);
    if (!own.contains(u"gecmis_degismez_v2"_s)) {
        if (own.contains(u"gecmis_degismez"_s)) db.execNative(u"DROP TRIGGER gecmis_degismez ON gecmis"_s);
        db.execNative(u"CREATE TRIGGER gecmis_degismez_v2 BEFORE UPDATE OR DELETE ON gecmis FOR EACH ROW "
                      "EXECUTE FUNCTION tirsa_gecmis_degismez_v2()"_s);
        db.execNative(u"REVOKE UPDATE, DELETE, TRUNCATE ON gecmis FROM PUBLIC"_s);
        db.execNative(u"REVOKE DELETE, TRUNCATE ON gecmis FROM CURRENT_USER"_s);
        db.execNative(u"GRANT UPDATE ON gecmis TO CURRENT_USER"_s);
    }
    if (!own.contains(u"gecmis_bosaltilmaz"_s))
        db.execNative(u"CREATE TRIGGER gecmis_bosaltilmaz BEFORE TRUNCATE ON gecmis FOR EACH STATEMENT "
                      "EXECUTE FUNCTION tirsa_gecmis_degismez()"_s);

    // Each table has a function of its own, named, like its trigger, by a digest of its text: a
    // table whose columns changed, or a database whose triggers an older version made, gets new
    // ones, and the functions no trigger calls any more go.
    const QHash<QString, QList<ServerColumn>> columns = serverColumns(db);
    bool replaced = false;
    for (const QString& table : tables) {
        const QString server = serverName(table);
        const TableShape shape = shapeOf(db, table);
        const QString digest = shortHash(serverTriggerFunction(shape, columns.value(server), u"f"_s));
        const QString name = u"gecmis_"_s + digest;
        const QStringList have = existing.value(server);
        if (have.size() == 1 && have.first() == name) continue;
        for (const QString& old : have)
            if (old != name) db.execNative(u"DROP TRIGGER %1 ON %2"_s.arg(db::quoteIdent(old), server));
        if (!have.contains(name)) {
            const QString function = u"tirsa_gecmis_"_s + digest;
            db.execNative(serverTriggerFunction(shape, columns.value(server), function));
            db.execNative(u"CREATE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE ON %2 FOR EACH ROW EXECUTE FUNCTION %3()"_s.arg(name, server,
                                                                                                                               function));
        }
        replaced = true;
    }
    if (replaced)
        for (const QVariantList& r :
             db.query(u"SELECT p.oid::regprocedure::text FROM pg_proc p WHERE p.proname ~ '^tirsa_gecmis_([0-9a-f]{10}|v2)$' "
                      "AND pg_function_is_visible(p.oid) AND NOT EXISTS (SELECT 1 FROM pg_trigger t WHERE t.tgfoid = p.oid)"_s)
                 .rows)
            db.execNative(u"DROP FUNCTION "_s + r[0].toString());
}

QVariant jsonToVariant(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (d == double(qint64(d)) && std::abs(d) < 1e15) return qint64(d);
        return d;
    }
    case QJsonValue::String: return v.toString();
    case QJsonValue::Bool: return v.toBool() ? 1 : 0;
    default: return {};
    }
}

} // namespace

void createHistoryTable(db::Database& db)
{
    if (db.tableExists(kTable)) return;
    db::Database::Transaction t(db);
    for (const char16_t* ddl : kHistoryDdl) db.exec(QString::fromUtf16(ddl));
    // The lists go by number (newest first), a record's history by person or vehicle. Only the
    // rows that name one are indexed, and nothing else is: each index is one more page a save
    // writes.
    db.execNative(u"CREATE INDEX Gecmis_PersonelX ON Gecmis (PersonelID) WHERE PersonelID IS NOT NULL"_s);
    db.execNative(u"CREATE INDEX Gecmis_AracX ON Gecmis (AracID) WHERE AracID IS NOT NULL"_s);
    t.commit();
}

void installHistory(db::Database& db)
{
    db::Database::Transaction t(db);
    createHistoryTable(db);
    // A history made before the changed values had a digest of their own gets the column.
    bool digest = false;
    for (const db::ColumnInfo& c : db.tableColumns(kTable)) digest = digest || c.name.compare(u"DegerOzet"_s, Qt::CaseInsensitive) == 0;
    if (!digest)
        db.execNative(db.isServer() ? u"ALTER TABLE gecmis ADD COLUMN degerozet varchar(64)"_s
                                    : u"ALTER TABLE Gecmis ADD COLUMN DegerOzet TEXT"_s);
    QStringList tables;
    for (const QString& table : db.tableNames())
        if (table.compare(kTable, Qt::CaseInsensitive) != 0) tables << table;
    if (db.isServer())
        installOnServer(db, tables);
    else
        installOnFile(db, tables);
    t.commit();
}

void logHistoryEvent(db::Database& db, const HistoryEvent& event)
{
    // An event about a person's or a vehicle's own record belongs to that record's history.
    HistoryEvent e = event;
    if (e.personId.isNull() && e.table.compare(u"Personel"_s, Qt::CaseInsensitive) == 0) e.personId = e.key;
    if (e.vehicleId.isNull() && e.table.compare(u"Araclar"_s, Qt::CaseInsensitive) == 0) e.vehicleId = e.key;
    // The same who and from where as the triggers': both engines have the two functions.
    db.exec(u"INSERT INTO Gecmis (Zaman, Kullanici, Bilgisayar, Tablo, Anahtar, Islem, PersonelID, AracID, Aciklama) "
            "VALUES (:Zaman, tirsa_kullanici(), tirsa_bilgisayar(), :Tablo, :Anahtar, :Islem, :Kisi, :Arac, :Aciklama)"_s,
            {{u"Zaman"_s, db::JetDate::fromDateTime(QDateTime::currentDateTime())},
             {u"Tablo"_s, e.table.isEmpty() ? QVariant() : QVariant(e.table)},
             {u"Anahtar"_s, e.key},
             {u"Islem"_s, e.action},
             {u"Kisi"_s, e.personId},
             {u"Arac"_s, e.vehicleId},
             {u"Aciklama"_s, e.note.left(255)}});
}

namespace {

QHash<QString, qint64> rowCounts(db::Database& db)
{
    QHash<QString, qint64> counts;
    for (const QString& table : db.tableNames())
        if (table.compare(kTable, Qt::CaseInsensitive) != 0)
            counts.insert(table, db.scalar(u"SELECT count(*) FROM %1"_s.arg(db::quoteIdent(table))).toLongLong());
    return counts;
}

} // namespace

BulkHistory::BulkHistory(db::Database& db, QString action, QString note)
    : m_db(db)
    , m_action(std::move(action))
    , m_note(std::move(note))
    , m_before(rowCounts(db))
{
    m_db.pauseHistory(true);
}

BulkHistory::~BulkHistory()
{
    if (m_paused) m_db.pauseHistory(false);
}

void BulkHistory::finish()
{
    m_db.pauseHistory(false);
    m_paused = false;
    if (!m_db.tableExists(kTable)) return;
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QHash<QString, qint64> after = rowCounts(m_db);
    QStringList tables = after.keys();
    tables.sort(Qt::CaseInsensitive);
    for (const QString& table : std::as_const(tables)) {
        const qint64 added = after.value(table) - m_before.value(table);
        if (added == 0) continue;
        const QString count =
            added > 0 ? u"%1 satır eklendi"_s.arg(turkish.toString(added)) : u"%1 satır silindi"_s.arg(turkish.toString(-added));
        logHistoryEvent(m_db, {m_action, table, {}, {}, {}, m_note.isEmpty() ? count : m_note + u": "_s + count});
    }
}

void logHistoryEvent(const QString& databasePath, const HistoryEvent& event)
{
    db::Database db(databasePath);
    logHistoryEvent(db, event);
}

QList<HistoryChange> parseChanges(const QString& json)
{
    QList<HistoryChange> changes;
    if (json.isEmpty()) return changes;
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QJsonArray pair = it.value().toArray();
        changes.append({it.key(), jsonToVariant(pair.at(0)), jsonToVariant(pair.at(1))});
    }
    return changes;
}

QList<HistoryEntry> readHistory(db::Database& db, const HistoryFilter& filter)
{
    QStringList where;
    db::Params params;
    if (filter.personId) {
        where << u"PersonelID = :Kisi"_s;
        params.insert(u"Kisi"_s, *filter.personId);
    }
    if (filter.vehicleId) {
        where << u"AracID = :Arac"_s;
        params.insert(u"Arac"_s, *filter.vehicleId);
    }
    if (filter.since.isValid()) {
        where << u"Zaman >= :Gun"_s;
        params.insert(u"Gun"_s, filter.since);
    }
    QString sql = u"SELECT ID, Zaman, Kullanici, Bilgisayar, Tablo, Anahtar, Islem, PersonelID, AracID, Degisiklik, Aciklama FROM Gecmis"_s;
    if (!where.isEmpty()) sql += u" WHERE "_s + where.join(u" AND "_s);
    sql += u" ORDER BY ID DESC"_s;
    if (filter.limit > 0) sql += u" LIMIT %1"_s.arg(filter.limit);

    // The server's columns come back in its spelling; the program's names are in the table's.
    QHash<QString, QHash<QString, QString>> spelling;
    const auto spelled = [&](const QString& table, const QString& field) {
        auto it = spelling.find(table);
        if (it == spelling.end()) {
            QHash<QString, QString> names;
            if (!table.isEmpty() && db.tableExists(table))
                for (const db::ColumnInfo& c : db.tableColumns(table)) names.insert(c.name.toLower(), c.name);
            it = spelling.insert(table, names);
        }
        return it->value(field.toLower(), field);
    };

    QList<HistoryEntry> entries;
    const db::ResultSet rs = db.query(sql, params);
    entries.reserve(rs.rows.size());
    for (auto row = rs.rows.crbegin(); row != rs.rows.crend(); ++row) {
        const QVariantList& r = *row;
        HistoryEntry e;
        e.id = r[0].toLongLong();
        e.when = db::JetDate::toDateTime(r[1].toDouble());
        e.user = r[2].toString();
        e.computer = r[3].toString();
        e.table = r[4].toString();
        e.key = r[5];
        e.action = r[6].toString();
        e.personId = r[7];
        e.vehicleId = r[8];
        e.changes = parseChanges(r[9].toString());
        for (HistoryChange& c : e.changes) c.field = spelled(e.table, c.field);
        e.note = r[10].toString();
        entries.append(std::move(e));
    }
    return entries;
}

QString historyValueText(db::Database& db, const QString& table, const QString& field, const QVariant& value)
{
    if (value.isNull() || !value.isValid()) return {};
    static thread_local QHash<QString, db::FieldKind> kinds;
    const QString id = table.toLower() + u'.' + field.toLower();
    auto it = kinds.constFind(id);
    if (it == kinds.cend()) {
        db::FieldKind kind = db::FieldKind::Unknown;
        if (!table.isEmpty() && db.tableExists(table))
            for (const db::ColumnInfo& c : db.tableColumns(table))
                if (c.name.compare(field, Qt::CaseInsensitive) == 0) kind = c.type.kind;
        it = kinds.insert(id, kind);
    }
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    if (value.typeId() == QMetaType::QString) return value.toString();
    switch (*it) {
    case db::FieldKind::Date: {
        const QDateTime when = db::JetDate::toDateTime(value.toDouble());
        if (!when.isValid()) return value.toString();
        return when.time() == QTime(0, 0) ? when.date().toString(u"dd.MM.yyyy"_s) : when.toString(u"dd.MM.yyyy HH:mm"_s);
    }
    case db::FieldKind::Currency: return turkish.toString(value.toDouble(), 'f', 2);
    case db::FieldKind::Single:
    case db::FieldKind::Float: return turkish.toString(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}

HistoryCheck verifyHistory(db::Database& db)
{
    HistoryCheck check;
    if (!db.tableExists(kTable)) {
        check.message = u"Veritabanında değişiklik geçmişi yok."_s;
        return check;
    }
    check.rows = db.scalar(u"SELECT count(*) FROM Gecmis"_s).toLongLong();
    if (db.isServer()) {
        check.message =
            u"Sunucudaki değişiklik geçmişi (%1 kayıt) sunucunun tetikleyicileriyle korunur; zincir yalnızca dosyada tutulur."_s.arg(
                QLocale(QLocale::Turkish, QLocale::Turkey).toString(check.rows));
        return check;
    }
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // Each row's link is worked out again from the row as it is and the link of the row before.
    const db::ResultSet bad = db.query(
        u"SELECT ID FROM (SELECT ID, Ozet, tirsa_ozet(LAG(Ozet) OVER (ORDER BY ID), %1) AS Beklenen, "
        "DegerOzet COLLATE BINARY IS tirsa_ozet(Degisiklik) OR Degisiklik COLLATE BINARY IS tirsa_adlar(Degisiklik) AS "
        "Degerler FROM Gecmis) WHERE Ozet COLLATE BINARY IS NOT Beklenen OR NOT Degerler ORDER BY ID LIMIT 1"_s.arg(linkedColumns()));
    if (!bad.rows.isEmpty()) {
        check.ok = false;
        check.firstBad = bad.rows.first().first().toLongLong();
        check.message =
            u"Değişiklik geçmişi bozulmuş: %1 numaralı kayıt ya da ondan önceki kayıt sonradan değiştirilmiş veya silinmiş."_s.arg(
                check.firstBad);
        return check;
    }
    // The highest number ever given is kept apart from the rows: rows cut from the end show there.
    const qint64 last = db.scalar(u"SELECT coalesce(max(ID), 0) FROM Gecmis"_s).toLongLong();
    const qint64 given = db.scalar(u"SELECT coalesce(max(seq), 0) FROM sqlite_sequence WHERE name = 'Gecmis'"_s).toLongLong();
    if (given > last) {
        check.ok = false;
        check.firstBad = last + 1;
        check.message =
            u"Değişiklik geçmişi bozulmuş: %1 numaralı kayıttan sonraki kayıtlar (%2 numaraya kadar) silinmiş."_s.arg(last).arg(given);
        return check;
    }
    if (last > 0) check.lastHash = db.scalar(u"SELECT Ozet FROM Gecmis WHERE ID = :ID"_s, {{u"ID"_s, last}}).toString();
    check.message =
        u"Değişiklik geçmişi sağlam: %1 kayıt, son kayıt %2, özeti %3."_s.arg(turkish.toString(check.rows)).arg(last).arg(check.lastHash);
    return check;
}

} // namespace tirsa::data
