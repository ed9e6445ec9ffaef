/*
 * Builds the instalment-deduction dialog and writes its result. The clerk sets a start month and
 * year, a kind, a date, a total and a count, and recompute shows total divided by count in the
 * read-only instalment box whenever the total or the count changes. save asks for confirmation,
 * then appends one PerMaasKesinti line per instalment inside a single transaction, each line one
 * period after the previous one. On a database error it cancels, reopens the list and reruns the
 * person's period totals. A caller can set the start period with setStart before showing the
 * dialog.
 */
#include "DlgKesTaksit.h"

#include "app/FieldForm.h"
#include "app/ListWindow.h"
#include "app/Messages.h"
#include "data/Dm1.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "input/ComboBox.h"
#include "input/DateInput.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tirsa::personnel {

namespace {
constexpr int kKindWidth = 20; // KesTur holds 20 characters; a longer description is cut
} // namespace

DlgKesTaksit::DlgKesTaksit(data::Dm1& dm1, qint64 personId, QWidget* parent)
    : ButtonDialog(parent)
    , m_dm1(dm1)
    , m_personId(personId)
{
    setObjectName(u"DlgKesTaksit"_s);
    setWindowTitle(u"Taksitli kesinti"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    m_month = new app::ListBox(this);
    // The items run from 1 to 12, so an item's index is its month minus one; setStart and save
    // both rely on this.
    for (int m = 1; m <= 12; ++m) m_month->addItem(QString::number(m));
    m_year = new QSpinBox(this);
    m_year->setRange(1990, 2500);
    m_kind = new input::ComboBox(this);
    m_kind->setEditable(true);
    m_kind->setInsertPolicy(QComboBox::NoInsert);
    m_kind->addItems({u"Avans"_s, u"Ceza"_s, u"Diğer"_s});
    // No kind is chosen at first. The box is editable, so the clerk can type a kind that is not in
    // the list, and NoInsert keeps that typed kind out of the list.
    m_kind->setCurrentIndex(-1);
    m_date = new input::DateInput(this);
    m_date->setCaption(u"İşlem Tarih"_s);
    m_total = new QLineEdit(this);
    // Digits only: any other key is dropped by the validator.
    m_total->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), m_total));
    m_count = new QSpinBox(this);
    // One to 100 instalments; recompute also refuses a count below one.
    m_count->setRange(1, 100);
    m_count->setValue(1);
    m_amount = new QLineEdit(this);
    m_amount->setReadOnly(true);
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_note = new QPlainTextEdit(this);
    m_note->setTabChangesFocus(true);
    m_note->setFixedHeight(60);

    auto* form = new QFormLayout;
    form->addRow(u"Başlangıç dönemi [Ay]"_s, m_month);
    form->addRow(u"Başlangıç dönemi [Yıl]"_s, m_year);
    form->addRow(u"Kesinti türü"_s, m_kind);
    form->addRow(u"İşlem Tarih"_s, m_date);
    form->addRow(u"Toplam kesinti tutarı"_s, m_total);
    form->addRow(u"Taksit Sayısı"_s, m_count);
    form->addRow(u"Taksit Kesinti Tutarı"_s, m_amount);
    form->addRow(u"Açıklama"_s, m_note);

    using app::InputKind;
    for (auto [input, kind] : {std::pair<QWidget*, InputKind>{m_month, InputKind::FixedList},
                               {m_year, InputKind::Integer},
                               {m_kind, InputKind::FixedList},
                               {m_date, InputKind::Date},
                               {m_total, InputKind::Integer},
                               {m_count, InputKind::Integer},
                               {m_amount, InputKind::Money},
                               {m_note, InputKind::Memo}})
        app::paintAsInput(input, kind);
    // Computed, not typed: shown like a disabled input.
    QPalette computed = m_amount->palette();
    // Both the active and the inactive groups get the disabled colour, so the box looks the same
    // whether or not the window has focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) computed.setColor(group, QPalette::Base, app::FieldForm::disabledColour());
    m_amount->setPalette(computed);

    auto* inputs = new QVBoxLayout;
    inputs->setContentsMargins(8, 4, 8, 0);
    inputs->addLayout(form);
    inputs->addWidget(new QLabel(u"(Taksitler kaydedilmeye seçili ay dahil edilerek başlanır.)"_s, body()));
    auto* l = new QVBoxLayout(body());
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(app::makeTitleStrip(u"          Taksitli Kesinti"_s, QIcon(), body()));
    l->addLayout(inputs);

    // Tab runs through the inputs top to bottom, then to the buttons.
    QWidget* chain[] = {m_month, m_year, m_kind, m_date, m_total, m_count, m_amount, m_note, saveButton(), closeButton()};
    // Each widget is linked to the next one, so Tab from the note box reaches Kaydet and then the
    // close button.
    for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);

    // Only the total and the count affect the amount; month, year, kind and date do not trigger a
    // recompute.
    connect(m_total, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(m_count, &QSpinBox::valueChanged, this, [this] { recompute(); });
    setMinimumWidth(420);
}

void DlgKesTaksit::setStart(int month, int year)
{
    m_month->setCurrentIndex(month - 1);
    m_year->setValue(year);
}

void DlgKesTaksit::recompute()
{
    const QString text = m_total->text().trimmed();
    // An empty, unreadable or non-positive total returns early and leaves the amount box as it
    // was.
    if (text.isEmpty()) return;
    bool ok = false;
    const double total = text.toDouble(&ok);
    if (!ok || !(total > 0) || m_count->value() < 1) return;
    // The amount is rounded to a whole number. For example, 1000 over 3 gives 333.33…, shown as
    // 333, so the three lines add up to 999. A total of 1 over 3 rounds to 0, which empties the
    // box.
    const double each = std::round(total / m_count->value());
    m_amount->setText(each == 0 ? QString() : QString::number(qint64(each)));
}

bool DlgKesTaksit::save()
{
    // A date still being typed is taken (or refused) before the question.
    if (!m_date->commit()) return false;
    // The question comes before the amount check, so a zero or empty amount is only reported after
    // the clerk has confirmed.
    if (!app::Messages::confirm(this, u"Dikkat bu işlem sonunda seçtiğiniz taksit sayısı kadar, taksit kesinti tutarında kesinti kaydı "
                                      "yapılacak ve Personelin Avans ve Ödemeler tablosunda gözükecektir. İşlemi Onaylıyormusunuz ? "_s))
        return false;
    bool ok = false;
    const double amount = m_amount->text().trimmed().toDouble(&ok);
    // An empty amount box fails the conversion and is refused the same way as zero.
    if (!ok || amount == 0) {
        app::Messages::warning(this, u"Taksit tutarı 0 dan büyük olmalıdır."_s);
        return false;
    }

    db::Dataset& ds = m_dm1.PerMaasKesinti;
    const QString kind = m_kind->currentText();
    // A blank transaction date is written as NULL rather than as a day number.
    const QVariant date = m_date->date().isValid() ? QVariant(db::JetDate::fromDate(m_date->date())) : QVariant();
    // m and y are advanced by the loop itself; the month and year boxes keep the start period.
    int m = m_month->currentIndex() + 1, y = m_year->value();
    try {
        // All instalments or none: an error part-way leaves no half-written set behind.
        db::Database::Transaction tx(m_dm1.database());
        for (int k = 1; k <= m_count->value(); ++k) {
            ds.append();
            ds.setValue(u"PersonelID"_s, m_personId);
            ds.setValue(u"KesDonemAy"_s, m);
            ds.setValue(u"KesDonemYil"_s, y);
            // The kind is cut to 20 characters. " / ", the number and ". Taksit" take 12 or 13 of
            // them, so "Avans / 10. Taksit" (18 characters) fits, but a longer kind loses its end
            // text.
            ds.setValue(u"KesTur"_s, (kind + u" / "_s + QString::number(k) + u". Taksit"_s).left(kKindWidth));
            ds.setValue(u"KesAciklama"_s, m_note->toPlainText());
            ds.setValue(u"Tarih"_s, date);
            ds.setValue(u"Kesinti"_s, amount);
            // AUTOTarih is the first day of the line's own period. For example, starting at month
            // 11 of year Y, the third line is period 1 of year Y+1, dated the first of that month.
            ds.setValue(u"AUTOTarih"_s, db::JetDate::fromDate(QDate(y, m, 1)));
            ds.post();
            // After month 12 the period wraps to month 1 of the next year.
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
        tx.commit();
    } catch (const db::DbError& e) {
        // cancel drops any row still left in insert state by the failed post; the close and open
        // that follow reread the list so it no longer shows the lines that were rolled back.
        ds.cancel();
        try {
            ds.close();
            ds.open();
        } catch (const db::DbError&) {
            // The list stays closed; the error the clerk needs to read is the one shown below.
        }
        // The totals shown during the loop counted lines that are now rolled back.
        if (data::PersonnelRecordHook* w = m_dm1.targets().personnelRecord) w->runPeriodTotals(m_personId, w->selectedPeriod());
        app::Messages::engineError(this, e);
        return false;
    }
    try {
        // Only the instalment of the tab's own period shows in its list.
        ds.close();
        ds.open();
    } catch (const db::DbError& e) {
        // A failed reopen is reported but does not undo the save: the lines are already committed,
        // so the dialog still reports success and closes.
        app::Messages::engineError(this, e);
    }
    app::Messages::information(this, u"İşlem tamamlandı."_s);
    // accept closes the dialog, and with WA_DeleteOnClose that deletes it, so nothing should use
    // the dialog after save has returned true.
    accept();
    return true;
}

} // namespace tirsa::personnel
