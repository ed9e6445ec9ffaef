/*
 * Builds the dialog that turns a ListGrid's shown rows into a printed list report. The constructor
 * makes one ColumnSetting per visible column in header order and lays out a tick row for each,
 * then one check box per kOptions entry. The tick and total boxes write straight into m_settings,
 * so settings() follows what is ticked. On "Tamam", accept() checks the dataset, gathers source()
 * and options(), passes them to buildListReport and hands the result to m_show. m_options is read
 * by position, so options() and accept() depend on kOptions keeping its order.
 */
#include "ListPrintDialog.h"

#include "ColumnSettingsDialog.h"
#include "GridServices.h"
#include "ListExport.h"
#include "ListGrid.h"
#include "ListModel.h"

#include "input/ComboBox.h"
#include "report/Preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::listview {

namespace {

// The options in the order of ListPrintOptions' members, with their initial states.
struct OptionDef {
    const char* text;
    int group; // 0 none, 1 " Genel Ayarlar ", 2 " Gruplama Ayarları "
    bool initial;
};
// Each entry becomes the check box at the same index of m_options. options() reads them by index
// (1 is landscape, 9 the detail indent) and accept() reads index 0, so reordering entries here
// changes what every option means.
const OptionDef kOptions[] = {
    {"Raporu gösterdikten sonra bu iletişim kutusunu kapat", 0, false},
    {"Raporu yatay olarak göster", 1, true},
    {"Yalnız seçtiğim kayıtları göster", 1, false},
    {"Satırlarda sıra numarası göster", 1, false},
    {"Sayfaya otomatik sığdır", 1, true},
    {"Kolon başlıklarını her sayfada tekrarla", 1, false},
    {"Gruplama sonunda toplam al", 2, false},
    {"Toplam kayıt sayısını göster", 2, false},
    {"Her grupta yeni sayfadan başla", 2, false},
    {"Detay bilgiyi gruba göre kaydır", 2, false},
};

} // namespace

ListPrintDialog::ListPrintDialog(ListGrid* grid, QWidget* parent)
    : QDialog(parent)
    , m_grid(grid)
{
    setWindowTitle(u"Listedekileri Rapora Gönder"_s);
    setFixedSize(487, 711);
    // Both defaults can be replaced through setShowReport and setEditColumn, so neither the
    // preview nor the column editor has to open.
    m_show = [](QWidget* p, report::Report r) { report::showPreview(std::move(r), report::defaultPreviewServices(), p); };
    m_edit = &ColumnSettingsDialog::edit;

    // One setting per shown column, in the order the columns are shown.
    const QList<ListColumn>& columns = grid->model()->columns();
    QHeaderView* header = grid->view()->header();
    db::Dataset* ds = grid->dataset();
    // Walks visual positions so the settings follow the order the user arranged the columns in.
    // Hidden sections and logical indexes beyond the model's columns are skipped, so m_settings
    // can be shorter than the header.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || logical >= columns.size() || header->isSectionHidden(logical)) continue;
        const ListColumn& c = columns[logical];
        // Without a dataset, or when it lacks the field, the kind is Unknown. initialColumnSetting
        // then leaves the type and format empty, and the column prints as plain text.
        const db::FieldKind kind = ds && ds->hasField(c.field) ? ds->fieldKind(c.field) : db::FieldKind::Unknown;
        m_settings.push_back(initialColumnSetting(c.field, c.caption, grid->columnWidth(logical), kind));
    }

    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget;
    tabs->addTab(page, u"Rapor Dizayn"_s);
    auto* v = new QVBoxLayout(page);

    m_title = new input::ComboBox;
    m_title->setEditable(true);
    m_title->lineEdit()->setMaxLength(50);
    // The placeholder stays as the title unless the user types over it; buildListReport also falls
    // back to it for a blank title.
    m_title->setEditText(kListPrintTitlePlaceholder);
    v->addWidget(m_title);

    v->addWidget(new QLabel(u"Görmek istediğiniz sütunlar"_s));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* listWidget = new QWidget;
    auto* list = new QVBoxLayout(listWidget);
    list->setSpacing(2);
    // Row i of this list is tied to m_settings[i], and m_ticks and m_totals grow in the same
    // order.
    for (int i = 0; i < int(m_settings.size()); ++i) addColumnRow(list, i);
    list->addStretch();
    scroll->setWidget(listWidget);
    // Right-clicking anywhere in the column list offers ticking or clearing every column at once
    // through tickAll.
    listWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listWidget, &QWidget::customContextMenuRequested, this, [this, listWidget](const QPoint& pos) {
        QMenu menu;
        menu.addAction(u"Hepsini Seç"_s, this, [this] { tickAll(true); });
        menu.addAction(u"Hepsini Kaldır"_s, this, [this] { tickAll(false); });
        menu.exec(listWidget->mapToGlobal(pos));
    });
    v->addWidget(scroll, 1);

    // Index 0 has no box, so options of group 0 go straight onto the page. They sit above the two
    // group boxes, which are added only after the loop.
    QGroupBox* groups[3] = {nullptr, new QGroupBox(u" Genel Ayarlar "_s), new QGroupBox(u" Gruplama Ayarları "_s)};
    QVBoxLayout* groupLayouts[3] = {v, new QVBoxLayout(groups[1]), new QVBoxLayout(groups[2])};
    for (const OptionDef& o : kOptions) {
        auto* box = new QCheckBox(QString::fromUtf8(o.text));
        box->setChecked(o.initial);
        groupLayouts[o.group]->addWidget(box);
        m_options << box;
    }
    v->addWidget(groups[1]);
    v->addWidget(groups[2]);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(u"Tamam"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"Vazgeç"_s, QDialogButtonBox::RejectRole);
    // accept is the overridden one, so "Tamam" builds and shows the report instead of just
    // closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &ListPrintDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    outer->addWidget(buttons);
}

void ListPrintDialog::addColumnRow(QVBoxLayout* list, int i)
{
    auto* row = new QHBoxLayout;
    auto* more = new QToolButton;
    more->setText(u"..."_s);
    auto* tick = new QCheckBox(m_settings[size_t(i)].vDisplaydName);
    QCheckBox* total = nullptr;
    row->addWidget(more);
    row->addWidget(tick, 1);
    if (m_settings[size_t(i)].offersTotal()) {
        total = new QCheckBox(u" Rapor sonunda toplam al"_s);
        row->addWidget(total);
        // The lambdas capture the index, not the setting, and write into m_settings at that
        // position each time a box is toggled.
        connect(total, &QCheckBox::toggled, this, [this, i](bool on) { m_settings[size_t(i)].total = on; });
    }
    connect(tick, &QCheckBox::toggled, this, [this, i](bool on) { m_settings[size_t(i)].ticked = on; });
    connect(more, &QToolButton::clicked, this, [this, i, tick] {
        if (!m_edit) return;
        // When the editor accepts, the caption may have changed, so the tick's label is refreshed
        // from vDisplaydName. A refused edit leaves the label alone.
        if (m_edit(this, m_settings[size_t(i)])) tick->setText(m_settings[size_t(i)].vDisplaydName);
    });
    list->addLayout(row);
    m_ticks << tick;
    // A column without a total stores null here, so m_totals keeps the same indexes as m_settings
    // and m_ticks.
    m_totals << total;
}

QCheckBox* ListPrintDialog::optionBox(const QString& text) const
{
    // Finds an option by its exact label. The first match wins, and null comes back when no label
    // matches.
    for (QCheckBox* b : m_options)
        if (b->text() == text) return b;
    return nullptr;
}

void ListPrintDialog::tickAll(bool on)
{
    // Each setChecked that changes a box fires toggled, which also updates ticked in that column's
    // setting.
    for (QCheckBox* b : m_ticks) b->setChecked(on);
}

ListPrintOptions ListPrintDialog::options() const
{
    ListPrintOptions o;
    // Index 0 (close after showing) is not a report option; accept() reads it itself.
    o.title = m_title->currentText();
    o.landscape = m_options[1]->isChecked();
    o.selectedOnly = m_options[2]->isChecked();
    o.rowNumbers = m_options[3]->isChecked();
    o.fitToPage = m_options[4]->isChecked();
    o.repeatHeaders = m_options[5]->isChecked();
    o.groupTotals = m_options[6]->isChecked();
    o.groupCount = m_options[7]->isChecked();
    o.groupNewPage = m_options[8]->isChecked();
    o.indentDetail = m_options[9]->isChecked();
    return o;
}

ListPrintSource ListPrintDialog::source() const
{
    ListPrintSource s;
    const db::Dataset* ds = m_grid->dataset();
    // With no dataset the source stays empty.
    if (!ds) return s;
    // Every printed or grouping field, read in the order the list shows its rows.
    QStringList fields;
    for (const ColumnSetting& c : m_settings) fields << c.vFieldName;
    s.groupFields = m_grid->model()->groupFields();
    // Each group field takes the caption of the model column with the same name, compared without
    // case, and keeps the field name when no column matches. A grouping field that is not printed
    // is added to fields so its values are still read.
    for (const QString& g : s.groupFields) {
        QString caption = g;
        for (const ListColumn& c : m_grid->model()->columns())
            if (c.field.compare(g, Qt::CaseInsensitive) == 0) caption = c.caption;
        s.groupCaptions << caption;
        if (!fields.contains(g, Qt::CaseInsensitive)) fields << g;
    }
    for (const QString& f : fields) {
        db::Column c;
        c.name = f;
        c.kind = ds->hasField(f) ? ds->fieldKind(f) : db::FieldKind::Unknown;
        s.data.columns << c;
    }
    const int n = ds->recordCount();
    s.data.rows.reserve(n);
    // Reads every record by dataset position. A field the dataset lacks gives a null cell in that
    // column.
    for (int pos = 0; pos < n; ++pos) {
        QVariantList row;
        row.reserve(fields.size());
        for (const QString& f : fields) row << (ds->hasField(f) ? ds->valueAt(pos, f) : QVariant());
        s.data.rows << row;
    }
    // The grid reports selected rows as number strings, and unreadable ones are dropped.
    // buildListReport treats these numbers as 1-based positions.
    for (const QString& number : m_grid->selectedRowNumbers()) {
        bool ok = false;
        const int pos = number.toInt(&ok);
        if (ok) s.selectedRows << pos;
    }
    return s;
}

void ListPrintDialog::accept()
{
    if (!m_grid->dataset()) {
        gridServices().error(this, u"Dataset tanımlanmamış"_s);
        return;
    }
    // A non-empty refusal from listPrintRefusal stops the print and shows that message.
    if (const QString refusal = listPrintRefusal(m_grid->dataset()); !refusal.isEmpty()) {
        gridServices().error(this, refusal);
        return;
    }
    // A ReportError while building or showing is reported and leaves the dialog open.
    try {
        const QString logo = QDir(QCoreApplication::applicationDirPath()).filePath(u"Logo.jpg"_s);
        report::Report r = buildListReport(source(), m_settings, options(), logo);
        if (m_show) m_show(this, std::move(r));
    } catch (const report::ReportError& e) {
        gridServices().error(this, e.message());
        return;
    }
    // The dialog closes only when the first option is ticked. Otherwise it stays open for another
    // print once the preview returns.
    if (m_options[0]->isChecked()) QDialog::accept();
}

} // namespace tirsa::listview
