/*
 * Builds a file through the program's own Database class, then opens it with the plain SQLite C
 * API. It checks that ordering by Firma fails until the built extension library is loaded, and
 * that afterwards the extension's functions and collation work on the stored row. The test skips
 * when the library is absent from the build directory.
 */
#include "db/Database.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

// Another tool that loads the extension reads and writes the file with the program's own rules.
TEST(LoadableExtension, GivesOtherToolsTheFunctionsAndTheCollation)
{
    const QString lib = qEnvironmentVariable("TIRSA_TEST_BINARY_DIR") + "/src/db/libtirsa_sqlite.so";
    if (!QFile::exists(lib)) GTEST_SKIP() << "extension not built at " << lib.toStdString();
    TempDir tmp;
    const QString path = tmp.file("Personel.db");
    {
        // The inner block ends db's lifetime before the raw connection opens the same file.
        tirsa::db::Database db(path);
        db.exec("Create Table Firma (ID COUNTER CONSTRAINT PKEY Primary Key, Firma Text(50), KurTarih Date)");
        db.exec("INSERT INTO Firma (Firma, KurTarih) VALUES (:f, Date())", {{"f", QString::fromUtf8("TİRSA A.Ş.")}});
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    // Without the extension the collation is unknown to a plain tool.
    EXPECT_NE(sqlite3_exec(raw, "SELECT * FROM Firma ORDER BY Firma", nullptr, nullptr, nullptr), SQLITE_OK);
    // sqlite3_load_extension refuses to load anything unless loading has been enabled first.
    sqlite3_enable_load_extension(raw, 1);
    char* err = nullptr;
    ASSERT_EQ(sqlite3_load_extension(raw, QFile::encodeName(lib).constData(), nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_stmt* st = nullptr;
    // A count of 1 needs the lower-case 'tirsa a.ş.' to equal the stored 'TİRSA A.Ş.' under the
    // column's collation from the extension.
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT count(*) FROM Firma WHERE Firma = 'tirsa a.ş.' AND KurTarih = Date() AND CINT('7') = 7", -1,
                                 &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    EXPECT_EQ(sqlite3_exec(raw, "INSERT INTO Firma (Firma) VALUES ('Çelik')", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}
