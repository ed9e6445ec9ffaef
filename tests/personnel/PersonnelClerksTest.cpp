// Two clerks on one person: the record window of one, another program's save of the other (a
// connection of its own to the same database, file or server).

#include "PersonnelTestSupport.h"

#include "app/FieldForm.h"
#include "app/Messages.h"
#include "app/SeveralClerks.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::personnel;
using namespace tirsa::personnel::test;
using app::MessageScript;

namespace {

// The question of the clerk whose save meets another clerk's, as the program installs it.
struct Clerks : ::testing::Test {
    Program p{3};
    qint64 person = 1;

    void SetUp() override
    {
        app::askOnRowConflicts(nullptr);
        // A Turkish citizen whose country is still stored: the window empties it on opening.
        p.db().exec(u"UPDATE Personel SET Uyruk='TC', UlkeID=(SELECT MIN(ID) FROM Ulke), CepTel='0500 000 00 00', EvTel=NULL, "
                    "Adres=NULL WHERE ID=:id"_s,
                    {{u"id"_s, person}});
    }
    void TearDown() override { db::Dataset::setConflictResolver({}); }

    // The other clerk saves `field` of the person from another program, whose window emptied
    // the country on opening as this one does.
    void otherClerkSaves(const QString& field, const QVariant& value)
    {
        db::Database other(p.store.path);
        db::Dataset per(other, u"Personel"_s, u"Select * From Personel"_s);
        per.open();
        ASSERT_TRUE(per.locate(u"ID"_s, person));
        per.edit();
        per.setValue(u"UlkeID"_s, QVariant());
        per.settleOpening();
        per.setValue(field, value);
        per.post();
    }

    QVariant stored(const char* column) const
    {
        return p.scalar(u"SELECT %1 FROM Personel WHERE ID=:id"_s.arg(QLatin1StringView(column)), {{u"id"_s, person}});
    }
};

// Types into a text box as a clerk does: the old text selected and typed over.
void typeOver(QWidget* input, const QString& text)
{
    input->setFocus();
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    support::typeText(input, text);
}

QString texts(const MessageScript& script)
{
    QStringList out;
    for (const app::ShownBox& b : script.shown()) out << b.title + u": "_s + b.text;
    return out.join(u"\n---\n"_s);
}

} // namespace

// Clerks who change different fields are not asked anything, though the window emptied the
// country of both on opening; both changes are stored.
TEST_F(Clerks, DifferentFieldsAndTheCountryEmptiedOnOpeningAskNothing)
{
    Record r(p, person);
    QPointer<FrmPersonelKayit> w = r.w;
    ASSERT_TRUE(r.form().shownText(u"UlkeID"_s).isEmpty()) << "the rule of opening ran";
    MessageScript script;
    typeOver(r.form().input(u"Adres"_s), u"Kordon Boyu 5"_s);
    otherClerkSaves(u"CepTel"_s, u"0544 999 88 77"_s);
    QTest::mouseClick(r.w->saveButton(), Qt::LeftButton);

    EXPECT_TRUE(script.shown().isEmpty()) << texts(script).toStdString();
    EXPECT_TRUE(!w || !w->isVisible()) << "saved and closed";
    EXPECT_EQ(stored("Adres").toString(), u"Kordon Boyu 5"_s);
    EXPECT_EQ(stored("CepTel").toString(), u"0544 999 88 77"_s);
    EXPECT_TRUE(stored("UlkeID").isNull());
}

// The full name is made from the name and the surname as stored: the other clerk's new name
// and this clerk's new surname both show in it, and nobody is asked about it.
TEST_F(Clerks, TheFullNameJoinsTheOtherClerksNameAndThisClerksSurname)
{
    Record r(p, person);
    QPointer<FrmPersonelKayit> w = r.w;
    MessageScript script;
    typeOver(r.form().input(u"Soyadi"_s), u"Kaya"_s);
    otherClerkSaves(u"Adi"_s, u"Naz"_s);
    QTest::mouseClick(r.w->saveButton(), Qt::LeftButton);

    EXPECT_TRUE(script.shown().isEmpty()) << texts(script).toStdString();
    EXPECT_TRUE(!w || !w->isVisible()) << "saved and closed";
    EXPECT_EQ(stored("Adi").toString(), u"Naz"_s);
    EXPECT_EQ(stored("Soyadi").toString(), u"Kaya"_s);
    EXPECT_EQ(stored("AdSoyad").toString(), u"Naz Kaya"_s);
}

// The same field: the question names it by its caption; "Onunkini Yükle" shows the other clerk's
// value in the window, says what was replaced, and the window stays editable; "Kaydet" then
// saves what the clerk typed afterwards next to the other clerk's value.
TEST_F(Clerks, LoadingTheirsShowsTheirValueAndTheWindowGoesOn)
{
    Record r(p, person);
    QPointer<FrmPersonelKayit> w = r.w;
    auto* mobile = qobject_cast<QLineEdit*>(r.form().input(u"CepTel"_s));
    ASSERT_NE(mobile, nullptr);
    {
        MessageScript script;
        typeOver(mobile, u"0532 111 22 33"_s);
        otherClerkSaves(u"CepTel"_s, u"0544 999 88 77"_s);
        script.answer(QMessageBox::No); // "Onunkini Yükle"
        QTest::mouseClick(r.w->saveButton(), Qt::LeftButton);

        ASSERT_EQ(script.shown().size(), 2) << texts(script).toStdString();
        const app::ShownBox& question = script.shown()[0];
        EXPECT_EQ(question.title, u"Kayıt Değişti"_s);
        EXPECT_TRUE(question.text.contains(u"Mobil/GSM Tel\n  Sizin yazdığınız: 0532 111 22 33\n  Onun kaydettiği: 0544 999 88 77"_s))
            << question.text.toStdString();
        for (const QString& absent : {u"CepTel"_s, u"Ülke"_s, u"UlkeID"_s, u"(boş)"_s})
            EXPECT_FALSE(question.text.contains(absent)) << absent.toStdString() << " in " << question.text.toStdString();

        const app::ShownBox& loaded = script.shown()[1];
        EXPECT_EQ(loaded.kind, app::BoxKind::Information);
        EXPECT_TRUE(loaded.text.contains(u"Mobil/GSM Tel\n  Sizin yazdığınız: 0532 111 22 33\n  Yüklenen: 0544 999 88 77"_s))
            << loaded.text.toStdString();
    }
    ASSERT_TRUE(w && w->isVisible()) << "the window stays open";
    EXPECT_EQ(mobile->text(), u"0544 999 88 77"_s);
    EXPECT_EQ(stored("CepTel").toString(), u"0544 999 88 77"_s);

    MessageScript script;
    typeOver(r.form().input(u"EvTel"_s), u"0232 444 55 66"_s);
    EXPECT_TRUE(script.shown().isEmpty()) << "the window takes keys: " << texts(script).toStdString();
    EXPECT_EQ(r.form().shownText(u"EvTel"_s), u"0232 444 55 66"_s);
    QTest::mouseClick(r.w->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(script.shown().isEmpty()) << texts(script).toStdString();
    EXPECT_TRUE(!w || !w->isVisible()) << "saved and closed";
    EXPECT_EQ(stored("EvTel").toString(), u"0232 444 55 66"_s);
    EXPECT_EQ(stored("CepTel").toString(), u"0544 999 88 77"_s);
}
