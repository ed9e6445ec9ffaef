// The entry declaration (EK-2) and the insured-person notification (EK-7): their list windows,
// their record windows with the two finders and the person's insurance number, and what they print.

#include "FormsTestSupport.h"

#include "forms/DlgFirmaBul.h"
#include "personnel/DlgPerBul.h"

#include "app/FieldForm.h"
#include "db/Dataset.h"
#include "db/JetDate.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::forms;
using namespace tirsa::forms::test;

namespace {

// What tells the two forms apart in these tests.
struct Kind {
    // Label used in SCOPED_TRACE.
    const char* name;
    // Window names of the list and record forms, and the table their rows are stored in.
    QString list, record, table;
    // Target numbers the person and company finders are opened with, and how many characters
    // KontrolNo keeps.
    int personTarget, companyTarget, controlWidth;
    // Question asked after saving to offer a preview.
    QString question;
    QStringList zeroTicks; // the ticks a new row starts with at 0
};

// EK-2 opens the finders with targets 3 and 0 and keeps ten control-number characters. It has five
// ticks, including Sakat, which the new-declaration test clicks on the second tab.
const Kind kEk2{"EK-2",
                u"FrmIseGiris"_s,
                u"FrmIseGirisKayit"_s,
                u"IseGiris"_s,
                3,
                0,
                10,
                u"İşe giriş bildirgesini görüntülemek istermisiniz ?"_s,
                {u"MaasAlmaES"_s, u"MaasAlmaBagkur"_s, u"MaasAlmaDiger"_s, u"Sakat"_s, u"EskiHukum"_s}};
// EK-7 opens the finders with targets 7 and 3 and keeps twenty control-number characters; its
// three ticks include no Sakat.
const Kind kEk7{"EK-7",
                u"FrmSSKEk7"_s,
                u"FrmSSKEk7Kayit"_s,
                u"SSKEK7"_s,
                7,
                3,
                20,
                u"Sigortalı bildirim belgesini görüntülemek istermisiniz ?"_s,
                {u"MaasAlmaEs"_s, u"MaasAlmaBagkur"_s, u"MaasAlmaDiger"_s}};

// Highest ID in the table, which is the row these tests inserted most recently.
qint64 maxId(const Program& p, const QString& table) { return p.scalar(u"Select Max(ID) From %1"_s.arg(table)).toLongLong(); }

// Reads one column of one row by ID; the column and table names are pasted into the SQL and the ID
// is bound.
QVariant column(const Program& p, const QString& table, const QString& name, qint64 id)
{
    return p.scalar(u"Select %1 From %2 Where ID=:I"_s.arg(name, table), {{u"I"_s, id}});
}

// Finds the grid column bound to the field, ignoring case, and returns its text at the row; a
// missing field fails the test and yields an empty string.
QString cell(FrmOfficialList* w, int row, const QString& field)
{
    const QAbstractItemModel* m = w->grid()->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (w->form().list.columns.value(c).field.compare(field, Qt::CaseInsensitive) == 0) return m->data(m->index(row, c)).toString();
    ADD_FAILURE() << "no column " << field.toStdString();
    return {};
}

// Collects the grid's horizontal header texts in column order.
QStringList headers(FrmOfficialList* w)
{
    QStringList out;
    const QAbstractItemModel* m = w->grid()->model();
    for (int c = 0; c < m->columnCount(); ++c) out << m->headerData(c, Qt::Horizontal).toString();
    return out;
}

TEST(DeclarationForms, ListsShowTheirColumnsTheBranchAsItsDigitAndFreeTheModuleAfterPrinting)
{
    Program p(4);
    // The smallest person and company IDs give a known name and company to compare against the
    // list's text.
    const qint64 person = p.scalar(u"Select Min(ID) From Personel"_s).toLongLong();
    const qint64 firm = p.scalar(u"Select Min(ID) From Firma"_s).toLongLong();
    const QString name = p.scalar(u"Select AdSoyad From Personel Where ID=:I"_s, {{u"I"_s, person}}).toString();
    const QString firmName = p.scalar(u"Select Firma From Firma Where ID=:I"_s, {{u"I"_s, firm}}).toString();
    // One parameter set serves both inserts; the EK-2 row also gets SigortaKolu 2, and each row
    // gets its own BelgeMahiyet code and KontrolNo.
    const db::Params row{{u"P"_s, person}, {u"F"_s, firm}, {u"D"_s, QDate(2026, 3, 18)}};
    p.db().exec(u"Insert Into IseGiris (PersonelID, FirmaID, BelgeMahiyet, SigortaKolu, KontrolNo, Is_BasTarih) "
                "Values (:P, :F, 2, 2, 'K-77', :D)"_s,
                row);
    p.db().exec(u"Insert Into SSKEK7 (PersonelID, FirmaID, BelgeMahiyet, KontrolNo, Is_BasTarih) Values (:P, :F, 1, 'B-7', :D)"_s, row);

    // For each form: the expected headers, the report button's text, the drop-down and context
    // entries with their & shortcuts, and the text BelgeMahiyet should show for the inserted code.
    const struct {
        Kind kind;
        QStringList headers;
        QString reportButton, dropEntry, contextEntry, nature;
    } cases[] = {
        {kEk2,
         {u"Personel"_s, u"Firma"_s, u"Belge Mahiyeti"_s, u"İş Baş. Tarihi"_s, u"Sigorta Kolu"_s, u"Kontrol No"_s},
         u"Rapor"_s,
         u"İşe Giriş Bildirgesini Görüntüle"_s,
         u"İşe &Giriş Bildirgesini Görüntüle"_s,
         u"Tekrar"_s},
        {kEk7,
         {u"Personel"_s, u"Firma"_s, u"Belge Mahiyeti"_s, u"İşe Baş. Tarihi"_s},
         u"&Rapor"_s,
         u"Sigortalı Bildirim Belgesi Görüntüle"_s,
         u"Sigortalı Bildirim Belgesi &Görüntüle"_s,
         u"İlk"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.name);
        // Collects what the reports print during this iteration only.
        Printed printed;
        FrmOfficialList* w = p.openList(c.kind.list);
        ASSERT_TRUE(w);
        EXPECT_EQ(headers(w), c.headers);
        // Newest first: the row just inserted, with its name, company and nature as text.
        EXPECT_EQ(w->listQuery().asInt(u"ID"_s), maxId(p, c.kind.table));
        EXPECT_EQ(cell(w, 0, u"AdSoyad"_s), name);
        EXPECT_EQ(cell(w, 0, u"Firma"_s), firmName);
        EXPECT_EQ(cell(w, 0, u"BelgeMahiyet"_s), c.nature);
        // The start date is shown as day.month.year.
        EXPECT_EQ(cell(w, 0, u"Is_BasTarih"_s), u"18.03.2026"_s);
        // Only the form with a Sigorta Kolu column shows the branch, and it shows the plain digit.
        if (c.headers.contains(u"Sigorta Kolu"_s)) EXPECT_EQ(cell(w, 0, u"SigortaKolu"_s), u"2"_s);
        // The side panel shows name, start date and company in that order.
        EXPECT_EQ(w->sideText(0), name);
        EXPECT_EQ(w->sideText(1), u"18.03.2026"_s);
        EXPECT_EQ(w->sideText(2), firmName);

        EXPECT_EQ(w->toolButton(app::ListCommand::Report)->text(), c.reportButton);
        EXPECT_EQ(w->printAction()->text(), c.dropEntry);
        EXPECT_EQ(w->contextPrintAction()->text(), c.contextEntry);
        // Both print actions are run, and after each one the Report1 module must be gone.
        for (QAction* print : {w->printAction(), w->contextPrintAction()}) {
            print->trigger();
            EXPECT_FALSE(report::ReportModules::instance().exists(u"Report1"_s)) << print->text().toStdString();
        }
        // One report is printed per action.
        ASSERT_EQ(printed.reports.size(), 2u);
        // The last report carries the newest row's KontrolNo, so printing uses the list's current
        // row.
        EXPECT_EQ(printed.last(u"KontrolNo"_s), column(p, c.kind.table, u"KontrolNo"_s, maxId(p, c.kind.table)));
        // Closing and then flushing deferred deletes ends this window before the next case opens
        // its own.
        w->runCommand(app::ListCommand::Close);
        app::test::flushDeletes();
    }
}

// A new declaration: the person and the company come from their finders, the person's insurance
// number shows at once, the control number keeps to its column's width, the untouched ticks are
// saved as 0, and "Evet" after "Kaydet" prints the row just saved and lets the module go.
TEST(DeclarationForms, NewDeclarationThroughBothFindersSavedAndPrinted)
{
    Program p(5);
    const qint64 person = p.scalar(u"Select Max(ID) From Personel"_s).toLongLong();
    const QString name = p.scalar(u"Select AdSoyad From Personel Where ID=:I"_s, {{u"I"_s, person}}).toString();
    const QString sicil = p.scalar(u"Select SSKSicilNo From Personel Where ID=:I"_s, {{u"I"_s, person}}).toString();
    // The chosen person must have an insurance number, or the check that it appears would prove
    // nothing.
    ASSERT_FALSE(sicil.isEmpty());
    p.db().exec(u"Insert Into Firma (Firma) Values ('Zümrüt Kimya')"_s);
    const qint64 firm = p.db().lastInsertId();

    for (const Kind& k : {kEk2, kEk7}) {
        SCOPED_TRACE(k.name);
        Printed printed;
        // The scripted boxes answer Yes, so the preview question after saving leads to a print.
        app::MessageScript script;
        script.answerYes();
        FrmOfficialList* w = p.openList(k.list);
        ASSERT_TRUE(w);
        int personTarget = -1, companyTarget = -1;
        QString shownSicil, shownFirm, shownPerson;
        bool viewEnabled = true;
        // Runs when the record window opens; all of its steps happen while the New command is
        // still running.
        auto seen = whenRecordOpens(k.record, [&](FrmOfficialRecord* r) {
            EXPECT_EQ(r->tabs()->currentIndex(), 0);
            viewEnabled = r->viewButton()->isEnabled();
            r->viewForm(); // a row never saved prints nothing
            EXPECT_TRUE(printed.reports.empty());

            // The zero timer fires once the finder's event loop runs inside findPerson; it looks
            // the dialog up by name and returns quietly if none is open.
            QTimer::singleShot(0, [&] {
                auto* f = app::WindowRegistry::instance().window<personnel::DlgPerBul>(u"DlgPerBul"_s);
                if (!f) return;
                // The target the finder was opened with, compared with the Kind's value below.
                personTarget = f->target();
                typeInto(f->searchBox(), name);
                f->accept();
            });
            r->findPerson();
            // The person and their insurance number must already show when findPerson returns.
            shownPerson = r->fields().shownText(u"PersonelID"_s);
            shownSicil = r->fields().shownText(u"SSKSicilNo"_s);

            QTimer::singleShot(0, [&] {
                auto* f = app::WindowRegistry::instance().window<DlgFirmaBul>(u"DlgFirmaBul"_s);
                if (!f) return;
                companyTarget = f->target();
                typeInto(f->searchBox(), u"züm"_s);
                shownFirm = r->fields().shownText(u"FirmaID"_s); // the drop-down follows while the finder is open
                f->accept();
            });
            r->findCompany();

            auto* control = qobject_cast<QLineEdit*>(r->fields().input(u"KontrolNo"_s));
            // 25 characters are typed, and the field keeps only controlWidth of them.
            QTest::keyClicks(control, u"1234567890123456789012345"_s);
            // Only EK-2 has Sakat; clicking it on the second tab sets it to 1 while the other
            // ticks stay untouched.
            if (k.zeroTicks.contains(u"Sakat"_s)) {
                r->tabs()->setCurrentIndex(1);
                QTest::mouseClick(qobject_cast<QCheckBox*>(r->fields().input(u"Sakat"_s)), Qt::LeftButton);
            }
            // Saving asks the preview question, and the scripted Yes prints the row just saved.
            r->save();
        });
        w->runCommand(app::ListCommand::New);
        // seen becomes true only if the record window opened and the lambda ran.
        ASSERT_TRUE(*seen);
        // The view button was disabled while the row was not yet saved.
        EXPECT_FALSE(viewEnabled);
        EXPECT_EQ(personTarget, k.personTarget);
        EXPECT_EQ(companyTarget, k.companyTarget);
        EXPECT_EQ(shownPerson, name);
        EXPECT_EQ(shownSicil, sicil);
        EXPECT_EQ(shownFirm, u"Zümrüt Kimya"_s);

        const qint64 id = maxId(p, k.table);
        EXPECT_EQ(column(p, k.table, u"PersonelID"_s, id).toLongLong(), person);
        EXPECT_EQ(column(p, k.table, u"FirmaID"_s, id).toLongLong(), firm);
        // left() cuts the typed string to the column width, for example to 10 characters for EK-2.
        EXPECT_EQ(column(p, k.table, u"KontrolNo"_s, id).toString(), u"1234567890123456789012345"_s.left(k.controlWidth));
        // Untouched ticks must be stored as 0, not null; only Sakat, which was clicked, must be 1.
        for (const QString& t : k.zeroTicks) {
            const QVariant v = column(p, k.table, t, id);
            EXPECT_FALSE(v.isNull()) << t.toStdString();
            EXPECT_EQ(v.toInt(), t == u"Sakat"_s ? 1 : 0) << t.toStdString();
        }
        // Exactly one message is shown: the preview question.
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].text, k.question);
        ASSERT_EQ(printed.reports.size(), 1u);
        EXPECT_EQ(printed.last(u"SSKSicilNo"_s).toString(), sicil);
        // The printout's Unvan comes from the chosen company's row.
        EXPECT_EQ(printed.last(u"Unvan"_s), p.scalar(u"Select Unvan From Firma Where ID=:I"_s, {{u"I"_s, firm}}));
        EXPECT_FALSE(report::ReportModules::instance().exists(u"Report1"_s));
        // After saving, the list points at the new row.
        EXPECT_EQ(w->listQuery().asInt(u"ID"_s), id);
        w->runCommand(app::ListCommand::Close);
        app::test::flushDeletes();
    }
}

// After "Kaydet" the list stays on the declaration the clerk worked on, not on the newest one, so
// the next "Düzenle" or "Sil" acts on it.
TEST(DeclarationForms, AfterSavingAnOlderDeclarationTheListStaysOnIt)
{
    Program p(3);
    const qint64 person = maxId(p, u"Personel"_s);
    p.db().exec(u"Insert Into Firma (Firma) Values ('Zümrüt Kimya')"_s);
    const qint64 firm = p.db().lastInsertId();
    QList<qint64> ids;
    // Three rows for the same person and company, told apart by KontrolNo 0, 1 and 2.
    for (int i = 0; i < 3; ++i) {
        p.db().exec(u"Insert Into IseGiris (PersonelID, FirmaID, KontrolNo) Values (:P, :F, :K)"_s,
                    {{u"P"_s, person}, {u"F"_s, firm}, {u"K"_s, QString::number(i)}});
        ids << p.db().lastInsertId();
    }
    app::MessageScript script;
    script.answerNo(); // no preview after saving
    FrmOfficialList* w = p.openList(kEk2.list);
    ASSERT_TRUE(w);
    // The list shows the newest first: the middle row is the second declaration.
    QTest::keyClick(w->grid()->view(), Qt::Key_Down);
    // One step down from the newest row lands on ids[1].
    ASSERT_EQ(w->listQuery().asInt(u"ID"_s), ids[1]);
    int listReads = 0;
    // Counts each time the list query is opened again during the edit.
    auto reads = w->listQuery().subscribe(db::Dataset::Event::AfterOpen, [&](db::Dataset&) { ++listReads; });

    auto seen = whenRecordOpens(kEk2.record, [&](FrmOfficialRecord* r) {
        auto* control = qobject_cast<QLineEdit*>(r->fields().input(u"KontrolNo"_s));
        // Selecting everything first makes the typed 77 replace the whole control number.
        control->selectAll();
        QTest::keyClicks(control, u"77"_s);
        r->save();
    });
    // The edit is started by a real click on the toolbar button.
    QTest::mouseClick(w->toolButton(app::ListCommand::Edit), Qt::LeftButton);
    ASSERT_TRUE(*seen);
    EXPECT_EQ(column(p, kEk2.table, u"KontrolNo"_s, ids[1]).toString(), u"77"_s);
    EXPECT_EQ(w->listQuery().asInt(u"ID"_s), ids[1]);
    EXPECT_EQ(w->grid()->currentPos(), w->listQuery().recNo()) << "the highlighted row is the one worked on";
    EXPECT_EQ(listReads, 0) << "the declaration's row alone is read again, not the list";
    w->runCommand(app::ListCommand::Close);
    app::test::flushDeletes();
}

// The insurance number follows the person chosen: shown when the window opens on a saved form,
// empty for a person who has none, and the number of the next person chosen.
TEST(DeclarationForms, InsuranceNumberFollowsThePersonAndIsEmptyWithoutOne)
{
    Program p(4);
    // A person added without an insurance number, used to check that the shown number is cleared.
    const qint64 without = p.addPerson(u"Numarasız Kişi"_s);
    for (const Kind& k : {kEk2, kEk7}) {
        SCOPED_TRACE(k.name);
        FrmOfficialList* w = p.openList(k.list);
        ASSERT_TRUE(w);
        // The person of the list's current row, whose number the window should show as soon as it
        // opens.
        const qint64 person = w->shared().asInt(u"PersonelID"_s);
        const QString sicil = p.scalar(u"Select SSKSicilNo From Personel Where ID=:I"_s, {{u"I"_s, person}}).toString();
        const QString name = p.scalar(u"Select AdSoyad From Personel Where ID=:I"_s, {{u"I"_s, person}}).toString();
        ASSERT_FALSE(sicil.isEmpty());
        QStringList shown;
        bool readOnly = false;
        auto seen = whenRecordOpens(k.record, [&](FrmOfficialRecord* r) {
            auto* box = qobject_cast<QLineEdit*>(r->fields().input(u"SSKSicilNo"_s));
            // The number box must be read-only; a failed cast counts as not read-only.
            readOnly = box && box->isReadOnly();
            shown << r->fields().shownText(u"SSKSicilNo"_s);
            // Choosing the person without a number must empty the shown number, and choosing the
            // first person again must bring it back.
            r->fields().enter(u"PersonelID"_s, u"Numarasız Kişi"_s);
            shown << r->fields().shownText(u"SSKSicilNo"_s);
            r->fields().enter(u"PersonelID"_s, name);
            shown << r->fields().shownText(u"SSKSicilNo"_s);
        });
        w->runCommand(app::ListCommand::Edit);
        ASSERT_TRUE(*seen);
        EXPECT_TRUE(readOnly);
        EXPECT_EQ(shown, (QStringList{sicil, QString(), sicil}));
        EXPECT_NE(w->shared().asInt(u"PersonelID"_s), without); // "Kapat" kept nothing
        w->runCommand(app::ListCommand::Close);
        app::test::flushDeletes();
    }
}

// A form saved without its person is refused naming the person by the caption the window shows
// it under; the window stays open and nothing is saved.
TEST(DeclarationForms, AFormWithoutItsPersonIsRefusedByTheCaption)
{
    Program p(3);
    for (const Kind& k : {kEk2, kEk7}) {
        SCOPED_TRACE(k.name);
        // Row count before the attempt, so the refused save can be shown to add nothing.
        const qint64 before = p.scalar(u"Select Count(*) From %1"_s.arg(k.table)).toLongLong();
        FrmOfficialList* w = p.openList(k.list);
        QStringList messages;
        bool stillOpen = false;
        auto seen = whenRecordOpens(k.record, [&](FrmOfficialRecord* r) {
            // A script local to the click captures only the refusal message.
            app::MessageScript script;
            QTest::mouseClick(r->saveButton(), Qt::LeftButton);
            for (const app::ShownBox& b : script.shown()) messages << b.text;
            stillOpen = r->isVisible();
        });
        w->runCommand(app::ListCommand::New);
        ASSERT_TRUE(*seen);
        // Exactly one message, quoting the caption Personel rather than the field name PersonelID.
        EXPECT_EQ(messages, QStringList{u"\"Personel\" alanı boş bırakılamaz"_s});
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(p.scalar(u"Select Count(*) From %1"_s.arg(k.table)).toLongLong(), before);
        w->runCommand(app::ListCommand::Close);
        app::test::flushDeletes();
    }
}

// A form saved with a person but no company keeps 0 for the company and prints only the fixed
// texts; the view button of a saved form prints it at once and lets the module go.
TEST(DeclarationForms, SavedWithoutCompanyPrintsFixedTextsViewButtonPrintsSavedRow)
{
    Program p(3);
    for (const Kind& k : {kEk2, kEk7}) {
        SCOPED_TRACE(k.name);
        Printed printed;
        app::MessageScript script;
        script.answerYes();
        FrmOfficialList* w = p.openList(k.list);
        auto seen = whenRecordOpens(k.record, [&](FrmOfficialRecord* r) {
            // The person is taken from dm2's current Personel row, and no company is entered.
            EXPECT_TRUE(r->fields().enter(u"PersonelID"_s, p.dm2->Personel.text(u"AdSoyad"_s)));
            r->save();
        });
        w->runCommand(app::ListCommand::New);
        ASSERT_TRUE(*seen);
        const qint64 id = maxId(p, k.table);
        // Saving without a company stores FirmaID as 0, not null.
        EXPECT_EQ(column(p, k.table, u"FirmaID"_s, id).toLongLong(), 0);
        ASSERT_EQ(printed.reports.size(), 1u);
        // The print has no data rows, only the form's fixed texts.
        EXPECT_EQ(printed.lastRowCount(), 0);
        EXPECT_TRUE(w->listQuery().text(u"Firma"_s).isEmpty());

        // The view button on the saved form.
        bool stillOpen = false;
        auto again = whenRecordOpens(k.record, [&](FrmOfficialRecord* r) {
            EXPECT_TRUE(r->viewButton()->isEnabled());
            // The company with the lowest ID is picked in the open window before view is pressed,
            // and the print that follows has one row.
            r->fields().enter(u"FirmaID"_s, p.scalar(u"Select Firma From Firma Where ID=(Select Min(ID) From Firma)"_s).toString());
            r->viewButton()->click();
            // The window stays open after viewing.
            stillOpen = r->isVisible();
        });
        w->runCommand(app::ListCommand::Edit);
        ASSERT_TRUE(*again);
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(printed.reports.size(), 2u);
        EXPECT_EQ(printed.lastRowCount(), 1);
        EXPECT_FALSE(report::ReportModules::instance().exists(u"Report1"_s));
        w->runCommand(app::ListCommand::Close);
        app::test::flushDeletes();
    }
}

// The other institutions are a table: each heading stands over its column of inputs, and a click on
// a row's tick stores the other of 1 and 0.
TEST(DeclarationForms, PensionTableHeadingsStandOverTheirInputs)
{
    Program p(3);
    for (const Kind& k : {kEk2, kEk7}) {
        SCOPED_TRACE(k.name);
        FrmOfficialList* w = p.openList(k.list);
        QVariant ticked;
        int before = -1;
        auto seen = whenRecordOpens(k.record, [&](FrmOfficialRecord* r) {
            // The second tab holds the other-institutions table; processEvents lets its layout
            // settle before positions are read.
            r->tabs()->setCurrentIndex(1);
            QCoreApplication::processEvents();
            // Left edge of a widget in the record window's coordinates.
            auto x = [r](const QWidget* widget) { return widget->mapTo(r, QPoint(0, 0)).x(); };
            // First label in the window whose text is exactly this one, or null.
            auto heading = [r](const QString& text) -> QLabel* {
                for (QLabel* l : r->findChildren<QLabel*>())
                    if (l->text() == text) return l;
                return nullptr;
            };
            const struct {
                QString heading, field;
            } columns[] = {{u"Kurumun Adı"_s, u"DigerKurum"_s},
                           {u"Sicil / Sandık No"_s, u"Maas_Bagkur"_s},
                           {u"Aylık Alıyormu"_s, u"MaasAlmaBagkur"_s}};
            for (const auto& c : columns) {
                QLabel* h = heading(c.heading);
                // DigerKurum is checked by its label, the other columns by their input widgets.
                QWidget* in = c.field == u"DigerKurum"_s ? r->fields().label(c.field) : r->fields().input(c.field);
                ASSERT_TRUE(h && in) << c.heading.toStdString();
                // Heading and input may be at most 16 pixels apart horizontally, and the heading
                // must lie above the input.
                EXPECT_LE(std::abs(x(h) - x(in)), 16) << c.heading.toStdString();
                EXPECT_LT(h->mapTo(r, QPoint(0, 0)).y(), in->mapTo(r, QPoint(0, 0)).y());
            }
            // Reads the tick as it is shown, taking anything other than 1 as 0.
            before = r->fields().shownText(u"MaasAlmaBagkur"_s) == u"1"_s ? 1 : 0;
            QTest::mouseClick(qobject_cast<QCheckBox*>(r->fields().input(u"MaasAlmaBagkur"_s)), Qt::LeftButton);
            // The value stored after the click, which must be the opposite of before.
            ticked = r->shared().value(u"MaasAlmaBagkur"_s);
        });
        w->runCommand(app::ListCommand::Edit);
        ASSERT_TRUE(*seen);
        EXPECT_EQ(ticked.toInt(), 1 - before);
        w->runCommand(app::ListCommand::Close);
        app::test::flushDeletes();
    }
}

} // namespace

// A day the calendar does not have, typed into the EK-2's start date and left with Tab: the
// message comes at once, naming the date's caption, and the clerk stays in the box with the
// typed text selected; the value stored before is kept until a date is typed.
TEST(DeclarationForms, AnImpossibleStartDateIsRefusedOnTabAndCorrectedInPlace)
{
    Program p(4);
    FrmOfficialList* w = p.openList(kEk2.list);
    ASSERT_TRUE(w);
    const qint64 id = w->listQuery().asInt(u"ID"_s);
    const QVariant before = column(p, kEk2.table, u"Is_BasTarih"_s, id);
    app::MessageScript script;
    script.answer(QMessageBox::Ok); // the wrong date's message
    script.answerNo();              // no preview after saving
    QStringList selected;
    bool stayed = false;
    QVariant kept;
    auto seen = whenRecordOpens(kEk2.record, [&](FrmOfficialRecord* r) {
        // The window must be active so that keyboard focus and the Tab key reach the box.
        r->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(r));
        auto* box = qobject_cast<QLineEdit*>(r->fields().input(u"Is_BasTarih"_s));
        ASSERT_TRUE(box);
        // Switches to whichever tab contains the date box so that the box can take focus.
        for (int t = 0; t < r->tabs()->count(); ++t)
            if (r->tabs()->widget(t)->isAncestorOf(box)) r->tabs()->setCurrentIndex(t);
        box->setFocus();
        // Ctrl+A selects the current text so the typed date replaces it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // 31 February is not a day in the calendar.
        QTest::keyClicks(box, u"31.02.2026"_s);
        QTest::keyClick(box, Qt::Key_Tab);
        // After Tab the focus must still be on the box, with the wrong text selected.
        stayed = box->hasFocus();
        selected << box->selectedText();
        // While the text is wrong, the row still holds the old value.
        kept = r->fields().row().value(u"Is_BasTarih"_s);
        // Typing over the still-selected text replaces it, and 010326 must show as 01.03.2026
        // after Tab.
        QTest::keyClicks(box, u"010326"_s);
        QTest::keyClick(box, Qt::Key_Tab);
        selected << box->text();
        r->save();
    });
    w->runCommand(app::ListCommand::Edit);
    ASSERT_TRUE(*seen);
    ASSERT_GE(script.shown().size(), 1);
    // The first box is an error that names the typed date and the field's caption.
    EXPECT_EQ(script.shown()[0].kind, app::BoxKind::Error);
    EXPECT_TRUE(script.shown()[0].text.contains(u"\"31.02.2026\""_s)) << script.shown()[0].text.toStdString();
    EXPECT_TRUE(script.shown()[0].text.contains(u"Başlayacağı Tarih"_s)) << script.shown()[0].text.toStdString();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(selected, (QStringList{u"31.02.2026"_s, u"01.03.2026"_s}));
    // The value read while the date was wrong equals the one stored before the test.
    EXPECT_EQ(kept.toDouble(), before.toDouble());
    // The saved value equals the JetDate number for 1 March 2026, compared as doubles.
    EXPECT_EQ(column(p, kEk2.table, u"Is_BasTarih"_s, id).toDouble(), db::JetDate::fromDate(QDate(2026, 3, 1)));
    w->runCommand(app::ListCommand::Close);
    app::test::flushDeletes();
}
