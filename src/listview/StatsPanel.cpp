/*
 * Lets the user add minimum, maximum, average and sum group statistics for numeric and date
 * columns of the list grid, and remove them again. Choosing a field clears the statistic choice
 * and, for dates, hides average and sum. add builds a GroupSummary, appends it to the model's
 * summaries and records it in m_added, kept in step with the rows of m_list. removeSelected drops
 * the list row, its m_added entry and the first matching summary in the model.
 */
#include "StatsPanel.h"

#include "ListGrid.h"
#include "ListModel.h"
#include "SidePanelParts.h"

#include "db/FieldKind.h"
#include "input/ComboBox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::listview {

namespace {

struct Statistic {
    const char* word;
    const char* shortWord;
    SummaryKind kind;
};
// Radio button ids index this table, so its order fixes that average and sum are ids 2 and 3.
const Statistic kStatistics[] = {
    {"Minimum", "Min", SummaryKind::Min},
    {"Maksimum", "Max", SummaryKind::Max},
    {"Averaj", "Avg", SummaryKind::Average},
    {"Toplam", "Toplam", SummaryKind::Sum},
};

// Only these kinds are offered as fields; a date can then take only minimum and maximum.
bool offersStatistics(db::FieldKind k) { return db::isNumericKind(k) || k == db::FieldKind::Date; }

} // namespace

StatsPanel::StatsPanel(ListGrid* grid, QWidget* parent)
    : QWidget(parent)
    , m_grid(grid)
{
    setObjectName(u"IstPanel"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(sidePanelHeader(this, u"  Grup İstatistik"_s, grid));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* area = new QWidget;
    area->resize(210, 520);
    (new QLabel(u"Alan adı"_s, area))->setGeometry(5, 3, 200, 15);
    m_fields = new input::ComboBox(area);
    m_fields->setObjectName(u"AlanCombo"_s);
    m_fields->setGeometry(5, 18, 200, 22);
    m_choiceBox = new QGroupBox(u"İstatistik Türü"_s, area);
    m_choiceBox->setGeometry(5, 48, 200, 110);
    auto* choiceLayout = new QVBoxLayout(m_choiceBox);
    m_choice = new QButtonGroup(this);
    // Each radio gets its table index as its id, which add reads back through checkedId.
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(kStatistics[i].word), m_choiceBox);
        m_choice->addButton(radio, i);
        choiceLayout->addWidget(radio);
        m_radios << radio;
    }
    auto* addButton = new QPushButton(u"Ekle"_s, area);
    addButton->setObjectName(u"EkleButton"_s);
    addButton->setGeometry(5, 165, 100, 25);
    auto* removeButton = new QPushButton(u"Çıkar"_s, area);
    removeButton->setObjectName(u"CikarButton"_s);
    removeButton->setGeometry(105, 165, 100, 25);
    (new QLabel(u"İstatistik Listesi"_s, area))->setGeometry(5, 200, 200, 15);
    m_list = new QListWidget(area);
    m_list->setObjectName(u"IstatistikListesi"_s);
    m_list->setGeometry(5, 216, 200, 300);
    scroll->setWidget(area);
    outer->addWidget(scroll, 1);

    connect(m_fields, &QComboBox::currentIndexChanged, this, &StatsPanel::fieldChosen);
    connect(addButton, &QPushButton::clicked, this, &StatsPanel::add);
    connect(removeButton, &QPushButton::clicked, this, &StatsPanel::removeSelected);
}

void StatsPanel::buildFields()
{
    ListModel* m = m_grid->model();
    // The list is built once, once a dataset exists; hidden columns and kinds without statistics
    // are left out, so list indices differ from model column indices.
    if (m_built || !m->dataset()) return;
    m_built = true;
    const QList<ListColumn>& cols = m->columns();
    for (int i = 0; i < cols.size(); ++i)
        if (!m_grid->view()->isColumnHidden(i) && offersStatistics(m->columnKind(i))) m_fields->addItem(cols[i].caption);
    m_fields->setCurrentIndex(-1);
}

// Field list entries are matched back to model columns by caption; with duplicate captions, the
// first column wins.
int StatsPanel::columnOfCaption(const QString& caption) const
{
    const QList<ListColumn>& cols = m_grid->model()->columns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].caption == caption) return i;
    return -1;
}

QStringList StatsPanel::offeredStatistics() const
{
    QStringList words;
    // Hidden radios, such as average and sum for a date, are not offered.
    for (QRadioButton* r : m_radios)
        if (!r->isHidden()) words << r->text();
    return words;
}

void StatsPanel::fieldChosen()
{
    const int column = columnOfCaption(m_fields->currentText());
    const bool date = column >= 0 && m_grid->model()->columnKind(column) == db::FieldKind::Date;
    // Refilling the choice clears it: no statistic is chosen after a new field.
    m_choice->setExclusive(false);
    for (int i = 0; i < m_radios.size(); ++i) {
        m_radios[i]->setChecked(false);
        // Indices 2 and 3 are average and sum, which are hidden for date fields.
        m_radios[i]->setHidden(date && i >= 2);
    }
    // Exclusivity is off while unchecking, since an exclusive group would not let its checked
    // button be cleared.
    m_choice->setExclusive(true);
}

void StatsPanel::add()
{
    const int which = m_choice->checkedId();
    const int column = m_fields->currentIndex() < 0 ? -1 : columnOfCaption(m_fields->currentText());
    if (which < 0 || column < 0) return;
    const ListColumn& col = m_grid->model()->columns()[column];
    const Statistic& st = kStatistics[which];
    const QString entry = u"["_s + col.caption + u"]("_s + QString::fromUtf8(st.shortWord) + u')';
    // The same statistic on the same caption is added only once; for example, Max on a column
    // captioned Fiyat gives "[Fiyat](Max)".
    if (!m_list->findItems(entry, Qt::MatchExactly).isEmpty()) return;

    const db::FieldKind kind = m_grid->model()->columnKind(column);
    GroupSummary s;
    s.field = col.field;
    s.kind = st.kind;
    s.prefix = u"   ["_s + col.caption + u"] "_s + QString::fromUtf8(st.shortWord) + u" : "_s;
    s.date = kind == db::FieldKind::Date;
    // Single and Float columns show two decimals; other kinds, dates included, use the
    // whole-number format.
    s.numberFormat = kind == db::FieldKind::Single || kind == db::FieldKind::Float ? u"#,###0.00"_s : u"#,###"_s;
    m_list->addItem(entry);
    // m_added runs parallel to the rows of m_list, and removeSelected relies on this to find the
    // summary by row.
    m_added << s;
    // The new summary is appended after the model's existing ones, including those not added here,
    // and the whole list is set back.
    QList<GroupSummary> all = m_grid->model()->groupSummaries();
    all << s;
    m_grid->model()->setGroupSummaries(all);
}

void StatsPanel::removeSelected()
{
    const int row = m_list->currentRow();
    // A current row that is not selected removes nothing.
    if (row < 0 || !m_list->currentItem()->isSelected()) return;
    const GroupSummary gone = m_added.takeAt(row);
    delete m_list->takeItem(row);
    QList<GroupSummary> all = m_grid->model()->groupSummaries();
    for (int i = 0; i < all.size(); ++i) {
        // A summary is matched by field, kind and prefix, and only the first such entry in the
        // model's list is removed.
        if (all[i].field == gone.field && all[i].kind == gone.kind && all[i].prefix == gone.prefix) {
            all.removeAt(i);
            break;
        }
    }
    m_grid->model()->setGroupSummaries(all);
}

} // namespace tirsa::listview
