#include "support/TempDir.h"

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

    static QList<FieldSpec> defs()
    {
        FieldSpec day{QStringLiteral("Gün"), QStringLiteral("Gun"), InputKind::FixedList};
        day.items = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        FieldSpec sex{QStringLiteral("Cinsiyeti"), QStringLiteral("Cins"), InputKind::FixedList};
        sex.items = {QStringLiteral("Erkek"), QStringLiteral("Kadın"), QString()};
        FieldSpec city{QStringLiteral("Şehir"), QStringLiteral("SehirID"), InputKind::Lookup};
        city.lookup = QStringLiteral("Sehir");
        city.lookupField = QStringLiteral("Sehir");
        FieldSpec result{QStringLiteral("Sonuç"), QStringLiteral("Sonuc"), InputKind::Radio};
        result.items = {QStringLiteral("Pozitif"), QStringLiteral("Negatif")};
        result.codes = {1, 0};
        return {
            {QStringLiteral("Adı"), QStringLiteral("Ad"), InputKind::Text, 120},
            {QStringLiteral("Not"), QStringLiteral("Notu"), InputKind::Memo},
            {QStringLiteral("Tarih"), QStringLiteral("Tarih"), InputKind::Date},
            {QStringLiteral("Sayı"), QStringLiteral("Sayi"), InputKind::Integer},
            {QStringLiteral("Tutar"), QStringLiteral("Tutar"), InputKind::Money},
            day, sex, city, result,
            {QStringLiteral("Çalışıyor"), QStringLiteral("Calisiyor"), InputKind::Check},
        };
    }

    FormFixture()
    {
        db = std::make_unique<db::Database>(dir.file(QStringLiteral("form.db")));
        db->exec(QStringLiteral("Create Table Sehir (ID COUNTER CONSTRAINT PKEY Primary Key, Sehir Text(30))"));
        for (const char* s : {"Adana", "Çorum", "İzmir"})
            db->exec(QStringLiteral("INSERT INTO Sehir (Sehir) VALUES (:s)"), {{QStringLiteral("s"), QString::fromUtf8(s)}});
        db->exec(QStringLiteral("Create Table Kisi (ID COUNTER CONSTRAINT PKEY Primary Key, Ad Text(10), Notu Memo, Tarih Date, "
                                "Sayi Byte, Tutar Currency, Gun Byte, Cins Text(5), SehirID Integer, Sonuc Byte, Calisiyor Byte)"));
        db->exec(QStringLiteral("INSERT INTO Kisi (Ad, Notu, Tarih, Sayi, Tutar, Gun, Cins, SehirID, Sonuc, Calisiyor) "
                                "VALUES ('Ali', 'satır', :t, 2, 7500, 3, 'Kadın', 2, 0, 1)"),
                    {{QStringLiteral("t"), db::JetDate::fromDate(QDate(2024, 2, 29))}});
        cities = std::make_unique<db::Dataset>(*db, QStringLiteral("Sehir"), QStringLiteral("SELECT * FROM Sehir ORDER BY ID"));
        cities->open();
        row = std::make_unique<db::Dataset>(*db, QStringLiteral("Kisi"), QStringLiteral("SELECT * FROM Kisi"));
        row->open();
        row->edit();
        form = std::make_unique<FieldForm>(*row, [this](const QString& name) {
            return name == QLatin1String("Sehir") ? cities.get() : nullptr;
        });
        form->buildSection({QStringLiteral("  Bilgiler"), 2, defs()}, &window);
        form->load();
    }

    QVariant stored(const char* column)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM Kisi").arg(QString::fromLatin1(column)));
    }
};

} // namespace

TEST(FieldForm, EveryInputShowsTheStoredValue)
{
    FormFixture f;
    const QList<QPair<QString, QString>> shown = {
        {"Ad", "Ali"},       {"Notu", "satır"},     {"Tarih", "29.02.2024"}, {"Sayi", "2"},
        {"Tutar", "7.500,00"}, {"Gun", "3"},        {"Cins", "Kadın"},       {"SehirID", "Çorum"},
        {"Sonuc", "Negatif"},  {"Calisiyor", "1"},
    };
    for (const auto& [field, text] : shown) EXPECT_EQ(f.form->shownText(field), text) << field.toStdString();
    EXPECT_EQ(f.form->label(QStringLiteral("Ad"))->text(), QStringLiteral("Adı"));
    EXPECT_EQ(f.form->fields().size(), FormFixture::defs().size());
    // A text box takes no more than its column holds.
    EXPECT_EQ(qobject_cast<QLineEdit*>(f.form->input(QStringLiteral("Ad")))->maxLength(), 10);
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
        {"Ad", "Veli", QStringLiteral("Veli")},
        {"Notu", "iki\nsatır", QStringLiteral("iki\nsatır")},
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
    EXPECT_EQ(f.stored("Ad").toString(), QStringLiteral("Veli"));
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
        EXPECT_FALSE(f.form->enter(name, QStringLiteral("on iki"))) << field;
        EXPECT_EQ(f.form->shownText(name), before) << field;
    }
    ASSERT_EQ(boxes.shown().size(), 2);
    for (const ShownBox& b : boxes.shown()) {
        EXPECT_EQ(b.kind, BoxKind::Error);
        EXPECT_TRUE(b.text.contains(QStringLiteral("on iki"))) << b.text.toStdString();
        EXPECT_TRUE(b.text.contains(QStringLiteral("geçerli bir sayı değil"))) << b.text.toStdString();
    }
    EXPECT_EQ(f.row->asInt(QStringLiteral("Sayi")), 2);

    // Typed but not yet written: commit() checks it and says no.
    auto* box = qobject_cast<QLineEdit*>(f.form->input(QStringLiteral("Sayi")));
    box->setText(QStringLiteral("5x"));
    Q_EMIT box->textEdited(box->text());
    EXPECT_FALSE(f.form->commit());
    EXPECT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(f.form->shownText(QStringLiteral("Sayi")), QStringLiteral("2"));
    box->setText(QStringLiteral("5"));
    Q_EMIT box->textEdited(box->text());
    EXPECT_TRUE(f.form->commit());
    EXPECT_EQ(f.row->asInt(QStringLiteral("Sayi")), 5);
}

TEST(FieldForm, EnabledInputsArePaleYellowDisabledOnesSilver)
{
    FormFixture f;
    for (const QString& field : f.form->fields()) {
        EXPECT_EQ(f.form->background(field), FieldForm::editableColour()) << field.toStdString();
        f.form->setInputEnabled(field, false);
        EXPECT_EQ(f.form->background(field), QColor(192, 192, 192)) << field.toStdString();
        EXPECT_FALSE(f.form->enter(field, QStringLiteral("1"))) << field.toStdString();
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
    f.form->setValue(QStringLiteral("Cins"), QStringLiteral("Erkek"));
    EXPECT_TRUE(edited.isEmpty());
    EXPECT_EQ(f.form->shownText(QStringLiteral("Cins")), QStringLiteral("Erkek"));
    f.form->enter(QStringLiteral("Cins"), QStringLiteral("Kadın"));
    f.form->enter(QStringLiteral("Notu"), QStringLiteral("yeni"));
    EXPECT_EQ(edited, (QStringList{"Cins", "Notu"}));
}

TEST(FieldForm, AnEmptyDateBoxTakesATypedDay)
{
    FormFixture f;
    ASSERT_TRUE(f.form->enter(QStringLiteral("Tarih"), QString()));
    EXPECT_EQ(f.form->shownText(QStringLiteral("Tarih")), QString());
    QWidget* box = f.form->input(QStringLiteral("Tarih"));
    f.window.show();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("05"));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(f.row->asDate(QStringLiteral("Tarih")), QDate(today.year(), today.month(), 5));
    // Deleting the whole text empties it again.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_TRUE(f.row->isNull(QStringLiteral("Tarih")));
}
