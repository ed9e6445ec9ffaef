/*
 * Builds the record window of an official form from its OfficialForm description, over the shared
 * dataset's current row. Each tab is either a page of field sections bound to that row or a grid
 * of the person's premium-day lines read by a query of its own. Finder buttons sit beside the
 * person and company drop-downs. Rules on the status, nationality, dependent and term-start inputs
 * keep the other inputs consistent as they are edited and when the row is reloaded. A BeforePost
 * hook records the row's key, so that afterSave and the view button know which ID to print.
 * Optional target slots let the data rules reach this window while it exists.
 */
#include "FrmOfficialRecord.h"

#include "app/Band.h"

#include "DlgFirmaBul.h"
#include "FormPrint.h"

#include "app/FieldForm.h"
#include "app/Messages.h"
#include "app/WindowRegistry.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "input/DateInput.h"
#include "listview/ListGrid.h"
#include "personnel/DlgPerBul.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tirsa::forms {

namespace {

const QString kId = u"ID"_s;
const QString kPersonId = u"PersonelID"_s;
const QString kCompanyId = u"FirmaID"_s;
// These texts are compared with the status drop-down's shown text, not with its stored value.
const QString kNotEnded = u"Sona Ermedi"_s;
const QString kEnded = u"Sona Erdi"_s;

} // namespace

FrmOfficialRecord::FrmOfficialRecord(const OfficialForm& form, data::Dm1& dm1, data::Dm2& dm2, QWidget* parent)
    : RecordWindow(*dm1.dataset(form.sharedDataset), form.recordClass, parent)
    , m_form(form)
    , m_dm1(dm1)
    , m_dm2(dm2)
    , m_row(shared())
{
    setWindowTitle(form.recordCaption);
    // The window owns the premium-day query and the grid shows it. done() closes the query.
    m_premium = std::make_unique<db::Dataset>(dm1.database(), u"PersonLines"_s, form.personGridSql);
    m_premium->setDisplayFormat(u"UcretRakam"_s, u"#,###0.00"_s);
    m_premium->setDisplayFormat(u"Is_Giris"_s, u"dd.mm.yyyy"_s);
    m_premium->setDisplayFormat(u"Is_Cikis"_s, u"dd.mm.yyyy"_s);

    // White header band above the body.
    auto* header = app::makeBand(form.recordHeader, Qt::white, Qt::black, 40, this, 2);
    header->setObjectName(u"Header"_s);
    header->setContentsMargins(12, 0, 12, 0); // a header without leading blanks keeps off the edge
    setHeader(header);

    // The view button goes to the left of "Kapat" and "Kaydet"; "Kaydet" comes last.
    m_view = buttonRow()->addButton(form.viewButton, u"btnGoruntule"_s, 0);
    // The view button stays off until opening() finds a row with an ID or a save is answered with
    // printing.
    m_view->setEnabled(false);
    buttonRow()->arrange({m_view, closeButton(), saveButton()});
    app::colourButton(closeButton(), QColor(200, 40, 40));
    app::colourButton(saveButton(), QColor(40, 140, 60));
    connect(m_view, &QPushButton::clicked, this, [this] { viewForm(); });

    m_fields = new app::FieldForm(
        m_row, [this](const QString& name) { return resolve(name); }, this);
    buildTabs();
    // A negative target means the form has no person finder. placeFinder also returns null when
    // the drop-down is missing or its parent has no layout, and then no connection is made.
    if (m_form.personTarget >= 0) {
        m_personFinder = placeFinder(kPersonId, u"btnPersonelBul"_s, u"Personel Bul"_s);
        if (m_personFinder) connect(m_personFinder, &QToolButton::clicked, this, [this] { findPerson(); });
    }
    if (m_form.companyTarget >= 0) {
        m_companyFinder = placeFinder(kCompanyId, u"btnFirmaBul"_s, u"Firma Bul"_s);
        if (m_companyFinder) connect(m_companyFinder, &QToolButton::clicked, this, [this] { findCompany(); });
    }
    showPersonInfoReadOnly();
    connect(m_fields, &app::FieldForm::edited, this, [this](const QString& field) {
        // Fields are matched case-insensitively. One edit can run several rules, in this order:
        // status, nationality, then each matching dependent group.
        if (field.compare(m_form.statusField, Qt::CaseInsensitive) == 0) statusRule();
        if (field.compare(m_form.nationalityField, Qt::CaseInsensitive) == 0) nationalityRule();
        for (const DependentInputs& d : m_form.dependents)
            if (field.compare(d.field, Qt::CaseInsensitive) == 0) dependentRule(d);
    });
    if (QWidget* start = m_fields->input(m_form.termStart)) start->installEventFilter(this);
    // A person or company written by a finder, and what the person rules fill in, show at once.
    QStringList shownAtOnce{kPersonId, kCompanyId};
    // Duplicates are dropped case-insensitively, so each field gets one subscription and one
    // refresh per change.
    for (const QString& field : m_form.ruleFilled)
        if (!shownAtOnce.contains(field, Qt::CaseInsensitive)) shownAtOnce << field;
    for (const QString& field : std::as_const(shownAtOnce))
        if (m_fields->input(field))
            m_hooks.push_back(m_row.subscribeField(field, [this](db::Dataset&, const QString& f) { m_fields->refresh(f); }));

    // Keep what identifies the row being saved: after the post the list refresh moves the
    // shared dataset to the list's first row.
    m_hooks.push_back(m_row.subscribe(db::Dataset::Event::BeforePost, [this](db::Dataset& ds) {
        // Insert state is gone once the post has run, so it is noted here. afterSave() and
        // viewForm() then use the database's last insert ID for a new row, and this ID for an
        // edited one.
        m_wasInsert = ds.state() == db::Dataset::State::Insert;
        m_savingId = ds.asInt(kId);
    }));

    // Answering yes enables the view button and prints by m_savedId, so the printout relies on
    // afterSave() having set that value.
    setSaveQuestion(m_form.saveQuestion, [this] {
        m_view->setEnabled(true);
        printOfficialForm(m_dm1.database(), m_form.key, m_form.printParam, m_savedId, m_form.recordPrintFrees, this);
    });

    if (m_form.recordSlot)
        m_slot = std::make_unique<data::TargetSlot<data::PremiumDaysHook>>(m_dm1.targets().*(m_form.recordSlot),
                                                                           static_cast<data::PremiumDaysHook*>(this));
    if (m_form.personInfoSlot)
        m_infoSlot = std::make_unique<data::TargetSlot<data::SicilNoHook>>(m_dm1.targets().*(m_form.personInfoSlot),
                                                                           static_cast<data::SicilNoHook*>(this));
    if (m_form.leavingSlot)
        m_leavingSlot = std::make_unique<data::TargetSlot<data::LeavingDeclarationHook>>(m_dm1.targets().*(m_form.leavingSlot),
                                                                                         static_cast<data::LeavingDeclarationHook*>(this));
    if (m_form.previousJobsSlot)
        m_jobsSlot = std::make_unique<data::TargetSlot<data::PreviousJobsHook>>(m_dm1.targets().*(m_form.previousJobsSlot),
                                                                                static_cast<data::PreviousJobsHook*>(this));
    if (m_form.presenceSlot)
        m_presenceSlot = std::make_unique<data::TargetSlot<data::WindowHook>>(m_dm1.targets().*(m_form.presenceSlot),
                                                                              static_cast<data::WindowHook*>(this));
    setFixedSize(sizeHint().expandedTo(QSize(640, 520)));
}

FrmOfficialRecord::~FrmOfficialRecord()
{
    // The slots are released first, so the data rules can no longer reach this window while its
    // members are destroyed.
    m_slot.reset();
    m_infoSlot.reset();
    m_leavingSlot.reset();
    m_jobsSlot.reset();
    m_presenceSlot.reset();
    // The grid lets go of the premium-day query before the query goes.
    delete m_tabs;
    m_tabs = nullptr;
}

db::Dataset* FrmOfficialRecord::resolve(const QString& name) const
{
    // This uses the same prefix rule as the list window: "Dm2." or "Dm1." picks the module, and no
    // prefix means Dm1.
    if (name.startsWith("Dm2."_L1)) return m_dm2.dataset(name.mid(4));
    if (name.startsWith("Dm1."_L1)) return m_dm1.dataset(name.mid(4));
    return m_dm1.dataset(name);
}

void FrmOfficialRecord::buildTabs()
{
    m_tabs = new QTabWidget(body());
    m_tabs->setObjectName(u"Tabs"_s);
    auto* bl = new QVBoxLayout(body());
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(m_tabs);
    for (const RecordTab& tab : m_form.tabs) {
        // A tab with sections becomes a field page. A tab without sections becomes the premium-day
        // grid page, so with several such tabs m_premiumGrid holds the last one.
        if (!tab.sections.isEmpty()) {
            m_tabs->addTab(m_fields->buildPage(tab.sections, m_tabs), tab.caption);
            continue;
        }
        auto* page = new QWidget(m_tabs);
        auto* pl = new QVBoxLayout(page);
        auto* title = new QLabel(tab.gridTitle, page);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        app::roomForAccents(title);
        pl->addWidget(title);
        m_premiumGrid = new listview::ListGrid(page);
        m_premiumGrid->setObjectName(u"PremiumGrid"_s);
        m_premiumGrid->setColumns(tab.gridColumns);
        m_premiumGrid->setGroupStatisticsEnabled(false);
        m_premiumGrid->setDataset(m_premium.get());
        pl->addWidget(m_premiumGrid, 1);
        m_tabs->addTab(page, tab.caption);
    }
}

QToolButton* FrmOfficialRecord::placeFinder(const QString& field, const QString& objectName, const QString& hint)
{
    // The drop-down and its finder button share the drop-down's cell.
    QWidget* combo = m_fields->input(field);
    // Without the drop-down, or without a layout in its parent, no button is made.
    QLayout* holder = combo && combo->parentWidget() ? combo->parentWidget()->layout() : nullptr;
    if (!holder) return nullptr;
    auto* box = new QWidget(combo->parentWidget());
    auto* hl = new QHBoxLayout(box);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(2);
    // replaceWidget() returns the layout item that held the drop-down, and that item is deleted.
    // The drop-down itself is then moved into the box beside the button.
    delete holder->replaceWidget(combo, box);
    hl->addWidget(combo);
    auto* button = new QToolButton(box);
    button->setObjectName(objectName);
    button->setText(u"..."_s);
    button->setToolTip(hint);
    hl->addWidget(button);
    // The stretch keeps the drop-down and its button together on the left of the cell.
    hl->addStretch(1);
    // Tab reaches the finder right after its drop-down, as it stands on the screen.
    setTabOrder(combo, button);
    return button;
}

void FrmOfficialRecord::showPersonInfoReadOnly()
{
    auto* info = qobject_cast<QLineEdit*>(m_fields->input(m_form.personInfoField));
    // Forms without this field, or whose input for it is not a line edit, skip this step.
    if (!info) return;
    // Shown, never typed into: the person rule writes it.
    info->setReadOnly(true);
    info->setFocusPolicy(Qt::NoFocus);
    QPalette pal = info->palette();
    // Both the active and inactive groups get the disabled colour, so the input looks locked
    // whether or not the window has focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) pal.setColor(g, QPalette::Base, app::FieldForm::disabledColour());
    info->setPalette(pal);
}

void FrmOfficialRecord::setSskSicilNo(const QString& text)
{
    if (auto* info = qobject_cast<QLineEdit*>(m_fields->input(m_form.personInfoField))) {
        info->setText(text);
        // The cursor goes to position 0, so a long number shows from its beginning.
        info->setCursorPosition(0);
    }
}

input::TimeInput* FrmOfficialRecord::timeInput(const QString& field) const
{
    return qobject_cast<input::TimeInput*>(m_fields->input(field));
}

// Every rule that clears a value checks this first, so a row that is only being browsed is never
// changed.
bool FrmOfficialRecord::editing() const { return m_row.state() == db::Dataset::State::Edit || m_row.state() == db::Dataset::State::Insert; }

void FrmOfficialRecord::showEvent(QShowEvent* event)
{
    RecordWindow::showEvent(event);
    // Only the first show opens lists and loads the inputs. Later shows keep what was typed.
    if (m_opened) return;
    m_opened = true;
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    opening();
}

void FrmOfficialRecord::opening()
{
    try {
        // The lists of the drop-downs, when the list window has not opened them.
        for (const RecordTab& tab : m_form.tabs)
            for (const app::FieldSection& s : tab.sections)
                for (const app::FieldDef& f : s.fields) {
                    // Only lookup inputs need a list. resolve() may return null for an unknown
                    // name, and that input is then skipped.
                    if (f.kind != app::InputKind::Lookup) continue;
                    db::Dataset* ds = resolve(f.lookup);
                    if (ds && !ds->isOpen()) {
                        ds->open();
                        // Noted so that done() closes only the lists this window opened.
                        m_openedHere << ds;
                    }
                }
        m_tabs->setCurrentIndex(0);
        m_fields->load();
        // The person rule runs at show only for forms that ask for it, and only when a person is
        // set (PersonelID above 0).
        if (m_form.personRuleAtShow && m_row.isOpen() && m_row.asInt(kPersonId) > 0) m_dm1.runPersonRule(m_row);
        // An ID above 0 means the row has been saved, so it can be printed.
        m_view->setEnabled(m_row.isOpen() && m_row.asInt(kId) > 0);
        // The country input starts locked, and only nationalityRule() unlocks it, while editing
        // and with code 2.
        if (!m_form.countryField.isEmpty()) m_fields->setInputEnabled(m_form.countryField, false);
        // The rules run after load(), so they see the loaded values.
        nationalityRule();
        statusRule();
        for (const DependentInputs& d : m_form.dependents) dependentRule(d);
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
    }
}

void FrmOfficialRecord::statusRule()
{
    if (m_form.statusField.isEmpty()) return;
    const QString chosen = m_fields->shownText(m_form.statusField);
    // "Sona Ermedi" clears the date, but only while editing and only if it is set, and then locks
    // the date input. "Sona Erdi", or any other choice under EndedUnlessNotEnded, unlocks it.
    // Under the other rule, any other text leaves the input as it was.
    if (chosen == kNotEnded) {
        if (editing() && !m_row.isNull(m_form.statusDateField)) m_fields->setValue(m_form.statusDateField, QVariant());
        // The refresh runs even when nothing was cleared, so the input always matches the row.
        m_fields->refresh(m_form.statusDateField);
        m_fields->setInputEnabled(m_form.statusDateField, false);
    } else if (chosen == kEnded || m_form.statusRule == StatusRule::EndedUnlessNotEnded) {
        m_fields->setInputEnabled(m_form.statusDateField, true);
    }
}

void FrmOfficialRecord::nationalityRule()
{
    if (m_form.nationalityField.isEmpty() || !editing()) return;
    const qint64 code = m_row.asInt(m_form.nationalityField);
    // Code 1 clears and locks the country, and code 2 unlocks it. Any other code leaves the
    // country input as it stands.
    if (code == 1) {
        if (!m_row.isNull(m_form.countryField)) m_fields->setValue(m_form.countryField, QVariant());
        m_fields->setInputEnabled(m_form.countryField, false);
    } else if (code == 2) {
        m_fields->setInputEnabled(m_form.countryField, true);
    }
}

void FrmOfficialRecord::rowReloaded()
{
    // The base reload runs first, so the rules see the reloaded row. The same rules as in
    // opening() then run, except the person rule.
    RecordWindow::rowReloaded();
    nationalityRule();
    statusRule();
    for (const DependentInputs& d : m_form.dependents) dependentRule(d);
}

bool FrmOfficialRecord::madde193Ticked() const
{
    // The tick counts only when its shown text is exactly "1".
    return !m_form.disabilityTick.isEmpty() && m_fields->shownText(m_form.disabilityTick) == "1"_L1;
}

void FrmOfficialRecord::dependentRule(const DependentInputs& d)
{
    if (!m_row.isOpen()) return;
    const QVariant v = m_row.value(d.field);
    // A null or invalid value never matches. Values are compared as text, so a stored 2 matches an
    // "on" code of "2".
    const auto same = [&v](const QVariant& code) { return !v.isNull() && v.isValid() && v.toString() == code.toString(); };
    bool on = same(d.on);
    // Take on=1 and off=2. A value of 3 returns here and touches nothing, while 2 switches the
    // inputs off. With no off code, every value except 1 switches them off.
    if (!on && d.off.isValid() && !same(d.off)) return; // nothing chosen: the inputs stay as they are
    for (const QString& input : d.inputs) {
        // An input is cleared only when the group asks for emptying, the row is being edited, and
        // the input holds a value.
        if (!on && d.emptyWhenOff && editing() && !m_row.isNull(input)) m_fields->setValue(input, QVariant());
        m_fields->setInputEnabled(input, on);
    }
}

bool FrmOfficialRecord::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the term-start input sets the term end. The event still goes on to the base filter,
    // whose result is returned, so it is not swallowed.
    if (event->type() == QEvent::FocusOut && watched == m_fields->input(m_form.termStart)) termRule();
    return RecordWindow::eventFilter(watched, event);
}

void FrmOfficialRecord::termRule()
{
    // A year on, less one day, counted as 365 days: a term over 29 February ends a day earlier.
    if (!editing() || !m_fields->commit()) return;
    // The start is read as a day count. A null or non-positive start sets nothing, and floor()
    // drops any time of day, so 45000.75 gives an end of 45365.
    const double start = m_row.isNull(m_form.termStart) ? 0 : m_row.value(m_form.termStart).toDouble();
    if (start <= 0) return;
    m_fields->setValue(m_form.termEnd, std::floor(start) + 365);
}

void FrmOfficialRecord::findPerson()
{
    // Typed values go into the row first, so the finder works on the current form. Afterwards
    // PersonelID is refreshed whatever the dialog did.
    if (!m_fields->commit()) return;
    app::WindowRegistry::instance().showModal(u"DlgPerBul"_s, [this]() -> QDialog* {
        auto* d = new personnel::DlgPerBul(m_dm1, this);
        d->setTarget(m_form.personTarget);
        return d;
    });
    m_fields->refresh(kPersonId);
}

void FrmOfficialRecord::findCompany()
{
    // This is the same sequence as findPerson(), for the company: commit, run the modal finder,
    // then refresh FirmaID.
    if (!m_fields->commit()) return;
    app::WindowRegistry::instance().showModal(u"DlgFirmaBul"_s, [this]() -> QDialog* {
        auto* d = new DlgFirmaBul(m_dm1, this);
        d->setTarget(m_form.companyTarget);
        return d;
    });
    m_fields->refresh(kCompanyId);
}

bool FrmOfficialRecord::beforeSave() { return m_fields->commit(); }

// This takes the ID that the BeforePost hook recorded. A new row instead reads the database's last
// insert ID.
void FrmOfficialRecord::afterSave() { m_savedId = m_wasInsert ? m_dm1.database().lastInsertId() : m_savingId; }

void FrmOfficialRecord::viewForm()
{
    if (!m_fields->commit()) return;
    qint64 id = m_row.asInt(kId);
    // Forms that need a saved row do nothing while the row has no ID above 0.
    if (m_form.viewNeedsSavedRow && id <= 0) return;
    if (editing()) {
        try {
            m_row.settleOpening();
            // The row is posted before printing, so the printout reads the saved data. A failed
            // post is reported as a save error, and nothing is printed.
            m_row.post();
        } catch (const db::DbError& e) {
            reportSaveError(e);
            return;
        }
        // The ID is taken the same way as in afterSave(), from the values the BeforePost hook
        // recorded.
        id = m_wasInsert ? m_dm1.database().lastInsertId() : m_savingId;
        // Back on the printed row, still open for changes.
        try {
            // The locate returns to the posted row and reopens it for editing. If this fails, the
            // error is shown and the form is still printed by id.
            m_row.locate(kId, id);
            m_row.edit();
        } catch (const db::DbError& e) {
            app::Messages::engineError(this, e);
        }
    }
    printOfficialForm(m_dm1.database(), m_form.key, m_form.printParam, id, m_form.recordPrintFrees, this);
}

void FrmOfficialRecord::done(int result)
{
    RecordWindow::done(result);
    // The premium query and the lists opened in opening() are closed, and the list is emptied so a
    // second done() closes nothing.
    m_premium->close();
    for (db::Dataset* ds : std::as_const(m_openedHere)) ds->close();
    m_openedHere.clear();
}

} // namespace tirsa::forms
