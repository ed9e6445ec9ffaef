#include "support/TempDir.h"

#include "app/FieldDefs.h"
#include "app/FieldForm.h"
#include "app/Messages.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/JetDate.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::app;

namespace {

// One row of every kind of column, a lookup list, and a form over them.
struct FormFixture {
    TempDir dir;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Dataset> row;
    std::unique_ptr<db::Dataset> cities;
    std::unique_ptr<FieldForm> form;
    QWidget window;

    static QList<FieldDef> defs()
    {
        using namespace defs;
        return {
            text(u"Adı"_s, u"Ad"_s).width(120),
            memo(u"Not"_s, u"Notu"_s),
            date(u"Tarih"_s, u"Tarih"_s),
            number(u"Sayı"_s, u"Sayi"_s),
            money(u"Tutar"_s, u"Tutar"_s),
            list(u"Gün"_s, u"Gun"_s, {u"1"_s, u"2"_s, u"3"_s}),
            list(u"Cinsiyeti"_s, u"Cins"_s, {u"Erkek"_s, u"Kadın"_s, QString()}),
            lookup(u"Şehir"_s, u"SehirID"_s, u"Sehir"_s, u"Sehir"_s),
            radio(u"Sonuç"_s, u"Sonuc"_s, {u"Pozitif"_s, u"Negatif"_s}, {1, 0}),
            check(u"Çalışıyor"_s, u"Calisiyor"_s),
        };
    }

    FormFixture()
    {
        db = std::make_unique<db::Database>(dir.file(u"form.db"_s));
        db->exec(u"Create Table Sehir (ID COUNTER CONSTRAINT PKEY Primary Key, Sehir Text(30))"_s);
        for (const char* s : {"Adana", "Çorum", "İzmir"})
            db->exec(u"INSERT INTO Sehir (Sehir) VALUES (:s)"_s, {{u"s"_s, QString::fromUtf8(s)}});
        db->exec(u"Create Table Kisi (ID COUNTER CONSTRAINT PKEY Primary Key, Ad Text(10), Notu Memo, Tarih Date, "
                 "Sayi Byte, Tutar Currency, Gun Byte, Cins Text(5), SehirID Integer, Sonuc Byte, Calisiyor Byte)"_s);
        db->exec(u"INSERT INTO Kisi (Ad, Notu, Tarih, Sayi, Tutar, Gun, Cins, SehirID, Sonuc, Calisiyor) "
                 "VALUES ('Ali', 'satır', :t, 2, 7500, 3, 'Kadın', 2, 0, 1)"_s,
                 {{u"t"_s, db::JetDate::fromDate(QDate(2024, 2, 29))}});
        cities = std::make_unique<db::Dataset>(*db, u"Sehir"_s, u"SELECT * FROM Sehir ORDER BY ID"_s);
        cities->open();
        row = std::make_unique<db::Dataset>(*db, u"Kisi"_s, u"SELECT * FROM Kisi"_s);
        row->open();
        row->edit();
        form = std::make_unique<FieldForm>(*row, [this](const QString& name) { return name == "Sehir"_L1 ? cities.get() : nullptr; });
        form->buildSection({u"  Bilgiler"_s, 2, defs()}, &window);
        form->load();
    }

    QVariant stored(const char* column) { return db->scalar(u"SELECT %1 FROM Kisi"_s.arg(QString::fromLatin1(column))); }
};

} // namespace

TEST(FieldForm, EveryInputShowsTheStoredValue)
{
    FormFixture f;
    const QList<QPair<QString, QString>> shown = {
        {"Ad", "Ali"}, {"Notu", "satır"}, {"Tarih", "29.02.2024"}, {"Sayi", "2"},        {"Tutar", "7.500,00"},
        {"Gun", "3"},  {"Cins", "Kadın"}, {"SehirID", "Çorum"},    {"Sonuc", "Negatif"}, {"Calisiyor", "1"},
    };
    for (const auto& [field, text] : shown) EXPECT_EQ(f.form->shownText(field), text) << field.toStdString();
    EXPECT_EQ(f.form->label(u"Ad"_s)->text(), u"Adı"_s);
    EXPECT_EQ(f.form->fields().size(), FormFixture::defs().size());
    // A text box takes no more than its column holds.
    EXPECT_EQ(qobject_cast<QLineEdit*>(f.form->input(u"Ad"_s))->maxLength(), 10);
}

TEST(FieldForm, WhatIsEnteredGoesIntoTheRowAndIsPostedWithIt)
{
    FormFixture f;
    struct Case {
        const char* field;
        QString typed;
        QVariant inRow;
    };
    const Case cases[] = {
        {"Ad", "Veli", u"Veli"_s},
        {"Notu", "iki\nsatır", u"iki\nsatır"_s},
        {"Tarih", "01.03.2025", db::JetDate::fromDate(QDate(2025, 3, 1))},
        {"Tarih", "", QVariant()},
        {"Sayi", "12", 12},
        {"Tutar", "1.234,56", 1234.56},
        {"Gun", "2", 2}, // a numeric column takes the number the text spells
        {"Cins", "", QVariant()},
        {"SehirID", "İzmir", 3},
        {"Sonuc", "Pozitif", 1},
        {"Calisiyor", "0", 0},
    };
    for (const Case& c : cases) {
        const QString field = QString::fromLatin1(c.field);
        ASSERT_TRUE(f.form->enter(field, c.typed)) << c.field;
        const QVariant v = f.row->value(field);
        if (c.inRow.isNull())
            EXPECT_TRUE(v.isNull()) << c.field;
        else
            EXPECT_EQ(v.toString(), c.inRow.toString()) << c.field;
    }
    f.row->post();
    EXPECT_EQ(f.stored("Ad").toString(), u"Veli"_s);
    EXPECT_EQ(f.stored("SehirID").toInt(), 3);
    EXPECT_EQ(f.stored("Gun").toInt(), 2);
    EXPECT_DOUBLE_EQ(f.stored("Tutar").toDouble(), 1234.56);
    EXPECT_TRUE(f.stored("Tarih").isNull());
}

TEST(FieldForm, LettersInANumberAreRefusedWithAMessage)
{
    FormFixture f;
    MessageScript boxes;
    for (const char* field : {"Sayi", "Tutar"}) {
        const QString name = QString::fromLatin1(field);
        const QString before = f.form->shownText(name);
        EXPECT_FALSE(f.form->enter(name, u"on iki"_s)) << field;
        EXPECT_EQ(f.form->shownText(name), before) << field;
    }
    ASSERT_EQ(boxes.shown().size(), 2);
    for (const ShownBox& b : boxes.shown()) {
        EXPECT_EQ(b.kind, BoxKind::Error);
        EXPECT_TRUE(b.text.contains(u"on iki"_s)) << b.text.toStdString();
        EXPECT_TRUE(b.text.contains(u"geçerli bir sayı değil"_s)) << b.text.toStdString();
    }
    EXPECT_EQ(f.row->asInt(u"Sayi"_s), 2);

    // Typed but not yet written: commit() checks it and says no.
    auto* box = qobject_cast<QLineEdit*>(f.form->input(u"Sayi"_s));
    box->setText(u"5x"_s);
    Q_EMIT box->textEdited(box->text());
    EXPECT_FALSE(f.form->commit());
    EXPECT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(f.form->shownText(u"Sayi"_s), u"2"_s);
    box->setText(u"5"_s);
    Q_EMIT box->textEdited(box->text());
    EXPECT_TRUE(f.form->commit());
    EXPECT_EQ(f.row->asInt(u"Sayi"_s), 5);
}

TEST(FieldForm, EnabledInputsArePaleYellowDisabledOnesSilver)
{
    FormFixture f;
    for (const QString& field : f.form->fields()) {
        EXPECT_EQ(f.form->background(field), FieldForm::editableColour()) << field.toStdString();
        f.form->setInputEnabled(field, false);
        EXPECT_EQ(f.form->background(field), QColor(192, 192, 192)) << field.toStdString();
        EXPECT_FALSE(f.form->enter(field, u"1"_s)) << field.toStdString();
        f.form->setInputEnabled(field, true);
        EXPECT_TRUE(f.form->isInputEnabled(field));
    }
    EXPECT_EQ(FieldForm::editableColour(), QApplication::palette().color(QPalette::ToolTipBase));
}

TEST(FieldForm, EditedIsSignalledForUserChangesOnly)
{
    FormFixture f;
    QStringList edited;
    QObject::connect(f.form.get(), &FieldForm::edited, [&](const QString& field) { edited << field; });
    f.form->load();
    f.form->setValue(u"Cins"_s, u"Erkek"_s);
    EXPECT_TRUE(edited.isEmpty());
    EXPECT_EQ(f.form->shownText(u"Cins"_s), u"Erkek"_s);
    f.form->enter(u"Cins"_s, u"Kadın"_s);
    f.form->enter(u"Notu"_s, u"yeni"_s);
    EXPECT_EQ(edited, (QStringList{"Cins", "Notu"}));
}

TEST(FieldForm, AnEmptyDateBoxTakesATypedDay)
{
    FormFixture f;
    ASSERT_TRUE(f.form->enter(u"Tarih"_s, QString()));
    EXPECT_EQ(f.form->shownText(u"Tarih"_s), QString());
    QWidget* box = f.form->input(u"Tarih"_s);
    f.window.show();
    box->setFocus();
    QTest::keyClicks(box, u"05"_s);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(f.row->asDate(u"Tarih"_s), QDate(today.year(), today.month(), 5));
    // Deleting the whole text empties it again.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_TRUE(f.row->isNull(u"Tarih"_s));
}
