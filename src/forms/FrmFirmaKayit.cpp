/*
 * Builds the company record window: a white header band and one field section bound to the current
 * row of Dm1.Firma, with lookup lists found by name through Dm1. On its first show the window
 * centres itself, opens the city list Sehir if it was closed, loads the inputs and focuses the
 * company name. Saving first commits the inputs to the row. Closing closes Sehir again only when
 * this window was the one that opened it.
 */
#include "FrmFirmaKayit.h"

#include "app/Band.h"

#include "app/FieldDefs.h"
#include "app/FieldForm.h"
#include "app/Messages.h"
#include "data/Dm1.h"
#include "db/DbError.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::forms {

namespace {

app::FieldSection companyFields()
{
    using namespace app::defs;
    return {QString(),
            2,
            {text(u"Firma Adı"_s, u"Firma"_s).width(200), date(u"Kuruluş Tarihi"_s, u"KurTarih"_s).width(120),
             memo(u"Firma Ünvanı"_s, u"Unvan"_s).width(200).height(44), text(u"Tel. No"_s, u"TelNo"_s).width(120),
             memo(u"Firma Adresi"_s, u"Adres"_s).width(200).height(44), text(u"Faks No"_s, u"FaxNo"_s).width(120),
             lookup(u"Şehir"_s, u"SehirID"_s, u"Sehir"_s, u"Sehir"_s).width(200), text(u"İlçe"_s, u"Ilce"_s).width(120),
             text(u"Ana Çalışma Alanı"_s, u"CalismaAlan"_s).width(200), text(u"Firma Sicil No"_s, u"SicilNO"_s).width(120),
             text(u"Ticaret Sicil No"_s, u"TicSicilNo"_s).width(200), radio(u"Kapsam"_s, u"Kapsam"_s, {u"Kamu"_s, u"Özel"_s})}};
}

} // namespace

FrmFirmaKayit::FrmFirmaKayit(data::Dm1& dm1, QWidget* parent)
    : RecordWindow(dm1.Firma, u"FrmFirmaKayit"_s, parent)
    , m_dm1(dm1)
{
    setWindowTitle(u"Firma Kayıt Formu"_s);
    auto* header = app::makeBand(u"          Firma Bilgileri"_s, Qt::white, Qt::black, 40, this, 2);
    header->setObjectName(u"Header"_s);
    setHeader(header);

    m_fields = new app::FieldForm(
        dm1.Firma, [&dm1](const QString& name) { return dm1.dataset(name); }, this);
    auto* bl = new QVBoxLayout(body());
    bl->setContentsMargins(4, 4, 4, 4);
    bl->addWidget(m_fields->buildSection(companyFields(), body()));
    // The window is never smaller than 640×300 but grows to fit the fields, and the user cannot
    // resize it.
    setFixedSize(sizeHint().expandedTo(QSize(640, 300)));
}

bool FrmFirmaKayit::beforeSave() { return m_fields->commit(); }

void FrmFirmaKayit::showEvent(QShowEvent* event)
{
    RecordWindow::showEvent(event);
    // Only the first show does the setup, so showing the window again does not reload the inputs
    // over what the clerk typed.
    if (m_opened) return;
    m_opened = true;
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    try {
        if (!m_dm1.Sehir.isOpen()) {
            m_dm1.Sehir.open();
            // Noted so that done() closes Sehir only when this window opened it, leaving it open
            // for whoever had it open before.
            m_openedSehir = true;
        }
    } catch (const db::DbError& e) {
        // A failed open is only reported, and the inputs are still loaded below.
        app::Messages::engineError(this, e);
    }
    m_fields->load();
    // The clerk starts typing the name: a first key must not reach "Kaydet".
    if (QWidget* first = m_fields->input(u"Firma"_s)) first->setFocus(Qt::OtherFocusReason);
}

void FrmFirmaKayit::done(int result)
{
    // The base class ends the dialog first. The flag is then reset so that a second done() does
    // not close Sehir again.
    RecordWindow::done(result);
    if (m_openedSehir) m_dm1.Sehir.close();
    m_openedSehir = false;
}

} // namespace tirsa::forms
