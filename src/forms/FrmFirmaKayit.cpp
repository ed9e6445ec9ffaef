#include "FrmFirmaKayit.h"

#include "app/Band.h"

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
    using app::InputKind;
    auto f = [](const char* caption, const char* field, InputKind kind = InputKind::Text, int width = 200) {
        app::FieldDef s;
        s.caption = QString::fromUtf8(caption);
        s.field = QString::fromLatin1(field);
        s.kind = kind;
        s.width = width;
        return s;
    };
    app::FieldDef title = f("Firma Ünvanı", "Unvan", InputKind::Memo, 200);
    title.height = 44;
    app::FieldDef address = f("Firma Adresi", "Adres", InputKind::Memo, 200);
    address.height = 44;
    app::FieldDef city = f("Şehir", "SehirID", InputKind::Lookup);
    city.lookup = u"Sehir"_s;
    city.lookupField = u"Sehir"_s;
    app::FieldDef scope = f("Kapsam", "Kapsam", InputKind::Radio, 0);
    scope.items = {u"Kamu"_s, u"Özel"_s};
    scope.codes = {1, 2};
    return {QString(),
            2,
            {f("Firma Adı", "Firma"), f("Kuruluş Tarihi", "KurTarih", InputKind::Date, 120), title,
             f("Tel. No", "TelNo", InputKind::Text, 120), address, f("Faks No", "FaxNo", InputKind::Text, 120), city,
             f("İlçe", "Ilce", InputKind::Text, 120), f("Ana Çalışma Alanı", "CalismaAlan"),
             f("Firma Sicil No", "SicilNO", InputKind::Text, 120), f("Ticaret Sicil No", "TicSicilNo"), scope}};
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
    setFixedSize(sizeHint().expandedTo(QSize(640, 300)));
}

bool FrmFirmaKayit::beforeSave() { return m_fields->commit(); }

void FrmFirmaKayit::showEvent(QShowEvent* event)
{
    RecordWindow::showEvent(event);
    if (m_opened) return;
    m_opened = true;
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    try {
        if (!m_dm1.Sehir.isOpen()) {
            m_dm1.Sehir.open();
            m_openedSehir = true;
        }
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
    }
    m_fields->load();
}

void FrmFirmaKayit::done(int result)
{
    RecordWindow::done(result);
    if (m_openedSehir) m_dm1.Sehir.close();
    m_openedSehir = false;
}

} // namespace tirsa::forms
