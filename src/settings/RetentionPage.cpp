/*
 * The "Saklama ve İmha" page. It has one year spin box per retention category, each saved through
 * data::setRetentionYears when editing ends. showDue() asks data::planRetention for the persons
 * whose data is due and fills the table, whose columns are three fixed ones and then the
 * categories in list order. It enables "İmha Et" only when someone is due. erase() plans again,
 * asks twice, applies the plan, writes a PDF destruction record and logs it with the erasing user
 * from currentUser(), then refreshes the list.
 */
#include "RetentionPage.h"

#include "ServisListPage.h"

#include "app/Messages.h"
#include "app/Session.h"
#include "data/AppSettings.h"
#include "data/Retention.h"
#include "db/Database.h"
#include "db/DbError.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::settings {

namespace {

// Who erased: the user logged in, else the account of the machine.
QString currentUser(db::Database& db)
{
    // Any database error in the lookup is swallowed, and the name falls back to the USER
    // environment variable, or "?" when that is unset.
    try {
        // An empty result, such as no matching user row, also falls through to the environment.
        const QString name = db.scalar(u"SELECT UserName FROM Users WHERE ID = :I"_s, {{u"I"_s, app::loggedInUserId()}}).toString();
        if (!name.isEmpty()) return name;
    } catch (const db::DbError&) {
    }
    return qEnvironmentVariable("USER", u"?"_s);
}

} // namespace

RetentionPage::RetentionPage(db::Database& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    setObjectName(u"PageSaklama"_s);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(12, 6, 12, 6);
    int row = 0;
    for (const data::RetentionCategory& c : data::retentionCategories()) {
        auto* box = new QSpinBox(this);
        box->setObjectName(u"spnSaklama_"_s + c.key);
        // Each category keeps between 0 and 100 years.
        box->setRange(0, 100);
        box->setSuffix(u" yıl"_s);
        box->setValue(data::retentionYears(c.key));
        auto* label = new QLabel(c.name + u':', this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(u"(örnek: %1 yıl)"_s.arg(c.defaultYears), this), row, 2);
        // The key is copied because `c` refers into the category list only during this loop, and
        // the slot runs later.
        const QString key = c.key;
        connect(box, &QSpinBox::editingFinished, this, [this, box, key] {
            // editingFinished also fires on focus loss without any change; a value equal to the
            // stored one is not written again.
            if (box->value() == data::retentionYears(key)) return;
            // A non-empty problem means the value was not stored, so the box returns to the stored
            // years instead of showing an unsaved number.
            if (const QString problem = data::setRetentionYears(key, box->value()); !problem.isEmpty()) {
                app::Messages::error(this, problem);
                box->setValue(data::retentionYears(key));
            }
        });
        // m_years is filled in retentionCategories() order, and yearsBox relies on that order to
        // map a key to its box.
        m_years << box;
        ++row;
    }
    // The stretch goes to an empty fourth column, so the label, box and example columns keep their
    // natural widths on the left.
    grid->setColumnStretch(3, 1);

    m_show = new QPushButton(u"Süresi Dolanları Göster"_s, this);
    m_show->setObjectName(u"btnSuresiDolanlar"_s);
    m_show->setAutoDefault(false);
    connect(m_show, &QPushButton::clicked, this, &RetentionPage::showDue);
    m_erase = new QPushButton(u"İmha Et"_s, this);
    m_erase->setObjectName(u"btnImhaEt"_s);
    m_erase->setAutoDefault(false);
    // Stays disabled until showDue() finds at least one person due.
    m_erase->setEnabled(false);
    connect(m_erase, &QPushButton::clicked, this, &RetentionPage::erase);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->addWidget(m_show);
    buttons->addWidget(m_erase);
    buttons->addStretch(1);

    QStringList headers{u"Kayıt No"_s, u"Adı Soyadı"_s, u"İşten Ayrılış Tarihi"_s};
    // One column per category follows the three fixed ones, in the order showDue() fills its
    // cells.
    for (const data::RetentionCategory& c : data::retentionCategories()) headers << c.name;
    m_table = new QTableWidget(0, int(headers.size()), this);
    m_table->setObjectName(u"grdSuresiDolanlar"_s);
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_summary = new QLabel(this);
    m_summary->setTextFormat(Qt::PlainText);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(makePageHeader(u"Saklama ve İmha"_s,
                                {u"Kişisel veriler, işten ayrılış tarihinden sonra aşağıdaki süreler kadar saklanır."_s,
                                 u"* Süresi dolan veriler silinir; tutarlar, günler ve tarihler istatistikler için kalır."_s},
                                this));
    l->addLayout(grid);
    l->addLayout(buttons);
    l->addWidget(m_table, 1);
    l->addWidget(m_summary);
}

QSpinBox* RetentionPage::yearsBox(const QString& categoryKey) const
{
    const QList<data::RetentionCategory>& categories = data::retentionCategories();
    // A key's position in the category list is its box's position in m_years; an unknown key
    // returns null.
    for (qsizetype i = 0; i < categories.size(); ++i)
        if (categories[i].key == categoryKey) return m_years.value(i);
    return nullptr;
}

void RetentionPage::showDue()
{
    data::RetentionPlan plan;
    try {
        plan = data::planRetention(m_db);
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
        return;
    }
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // Setting the row count replaces the previous result, so rows from an earlier, longer list
    // disappear.
    m_table->setRowCount(int(plan.persons.size()));
    for (int r = 0; r < plan.persons.size(); ++r) {
        const data::RetentionPerson& p = plan.persons[r];
        QStringList cells{QString::number(p.id), p.name, tr.toString(p.left, u"dd.MM.yyyy"_s)};
        // A category missing from a person's items shows the value type's default.
        for (const data::RetentionCategory& c : data::retentionCategories()) cells << tr.toString(p.items.value(c.key));
        for (int col = 0; col < cells.size(); ++col) m_table->setItem(r, col, new QTableWidgetItem(cells[col]));
    }
    m_table->resizeColumnsToContents();
    m_summary->setText(plan.persons.isEmpty()
                           ? u"Saklama süresi dolan kişisel veri yok."_s
                           : u"Toplam: %1 kişi, %2 değer silinecek."_s.arg(tr.toString(plan.persons.size()), tr.toString(plan.total())));
    // Erasing is possible only when this latest plan has persons in it.
    m_erase->setEnabled(!plan.persons.isEmpty());
}

void RetentionPage::erase()
{
    // Planning again right before erasing makes the confirmation apply to the data as it is now;
    // with nothing due, the method stops here.
    showDue();
    if (!m_erase->isEnabled()) return;
    if (!app::Messages::warningYesNo(this, u"Listedeki kişilerin saklama süresi dolan kişisel verileri kalıcı olarak silinecek. "
                                           "Devam edilsin mi?"_s))
        return;
    if (!app::Messages::warningYesNo(this, u"Silme işlemi geri alınamaz. Emin misiniz?"_s)) return;
    // One timestamp serves both the record's file name and its contents, taken before erasing.
    const QDateTime when = QDateTime::currentDateTime();
    const QString by = currentUser(m_db);
    data::RetentionPlan erased;
    try {
        erased = data::applyRetention(m_db);
    } catch (const db::DbError& e) {
        app::Messages::error(this, u"Silme yapılamadı; hiçbir şey silinmedi.\n"_s + e.message());
        return;
    }
    const QString folder = data::destructionRecordFolder();
    QDir().mkpath(folder);
    // The file name carries the time to the second, so two erasures in different seconds never
    // share a record.
    const QString record = folder + u"/ImhaTutanagi-"_s + when.toString(u"yyyyMMdd-HHmmss"_s) + u".pdf"_s;
    // An empty result means the PDF was written; otherwise it holds the reason, and the log gets
    // no file path.
    QString problem = data::writeDestructionRecord(record, erased, by, when);
    try {
        // Kept in the history even when the PDF could not be written.
        data::logDestruction(m_db, erased, by, problem.isEmpty() ? record : QString());
    } catch (const db::DbError& e) {
        // A logging failure is added to any PDF problem on its own line, so both reach the user in
        // one message.
        problem += (problem.isEmpty() ? u""_s : u"\n"_s) + u"İmha değişiklik geçmişine yazılamadı: "_s + e.message();
    }
    // Refreshing after the erase shows what is still due and resets "İmha Et" to match.
    showDue();
    // The count comes from the plan that was actually applied, not from the table shown before.
    const QString done = u"%1 kişinin saklama süresi dolan verileri silindi."_s.arg(erased.persons.size());
    if (problem.isEmpty())
        app::Messages::information(this, done + u"\nİmha tutanağı: "_s + QDir::toNativeSeparators(record));
    else
        app::Messages::error(this, done + u'\n' + problem);
}

} // namespace tirsa::settings
