/*
 * Moves the list grid's current row to a row whose shown text in a chosen column begins with the
 * typed text, both compared after Turkish upper-casing. Typing calls locate, which searches round
 * the whole list from the current row and records the column and text as the current search. The
 * buttons call locateNext, which walks one way only. Both wait for all rows and walk the model's
 * leaf ordinals, mapped to dataset positions. Upper-cased texts are cached by position in m_texts
 * while the dataset, generation, filter, column and row count stay unchanged.
 */
#include "SearchPanel.h"

#include "ListGrid.h"
#include "ListModel.h"
#include "SidePanelParts.h"

#include "db/TurkishText.h"
#include "input/ComboBox.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::listview {

SearchPanel::SearchPanel(ListGrid* grid, QWidget* parent)
    : QWidget(parent)
    , m_grid(grid)
{
    setObjectName(u"AraPanel"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(sidePanelHeader(this, u"  Arama"_s, grid));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* area = new QWidget;
    area->resize(205, 120);
    auto* caption = new QLabel(u"Başlık"_s, area);
    caption->setObjectName(u"SALabel1"_s);
    caption->setGeometry(12, 20, 100, 15);
    m_columns = new input::ComboBox(area);
    m_columns->setObjectName(u"ACombo1"_s);
    m_columns->setGeometry(81, 13, 110, 21);
    m_box = new QLineEdit(area);
    m_box->setObjectName(u"AEditBox1"_s);
    m_box->setGeometry(12, 35, 179, 19);
    auto* next = new QPushButton(u"Sonraki"_s, area);
    next->setObjectName(u"TekAra"_s);
    next->setGeometry(12, 58, 50, 30);
    auto* previous = new QPushButton(u"Önceki"_s, area);
    previous->setObjectName(u"OncAra"_s);
    previous->setGeometry(179 - 38, 58, 50, 30);
    scroll->setWidget(area);
    outer->addWidget(scroll, 1);

    connect(m_box, &QLineEdit::textChanged, this, &SearchPanel::typed);
    connect(next, &QPushButton::clicked, this, [this] { step(true); });
    connect(previous, &QPushButton::clicked, this, [this] { step(false); });
}

void SearchPanel::buildColumns()
{
    // The list is filled only once, and only after the model has a dataset, so the captions follow
    // the model's columns; an early call leaves the work to a later one.
    if (m_built || !m_grid->model()->dataset()) return;
    m_built = true;
    for (const ListColumn& c : m_grid->model()->columns()) m_columns->addItem(c.caption);
    // No column is chosen at first, so typing does nothing until the user picks one.
    m_columns->setCurrentIndex(-1);
}

void SearchPanel::followColumn(int column)
{
    // An index outside the list, for instance before it is built, is ignored.
    if (column >= 0 && column < m_columns->count()) m_columns->setCurrentIndex(column);
}

int SearchPanel::chosenColumn() const
{
    // By caption: of two columns with the same caption, the first.
    return m_columns->currentIndex() < 0 ? -1 : m_columns->findText(m_columns->currentText(), Qt::MatchExactly);
}

const QString& SearchPanel::upperText(int pos, int column)
{
    ListModel* m = m_grid->model();
    const db::Dataset* ds = m->dataset();
    const int n = m->leafCount();
    // A change in any of these discards the whole cache; with no dataset it is rebuilt on every
    // call.
    if (m_texts.dataset != ds || !ds || m_texts.generation != ds->generation() || m_texts.filter != ds->filter().get() ||
        m_texts.column != column || int(m_texts.upper.size()) != n) {
        m_texts = {ds, ds ? ds->generation() : 0, ds ? ds->filter().get() : nullptr, column, {}, {}, {}, {}, {}};
        m_texts.upper.resize(size_t(n));
        m_texts.made.resize(size_t(n), false);
        // A column outside the model gives an empty field name, so no field reference is taken and
        // only the value path below is used.
        const QString field = column >= 0 && column < m->columns().size() ? m->columns()[column].field : QString();
        if (ds && !field.isEmpty()) m_texts.field = ds->fieldRef(field);
    }
    QString& text = m_texts.upper[size_t(pos)];
    // Each position is upper-cased at most once per cache; the made flag tells an empty result
    // apart from one not yet made.
    if (m_texts.made[size_t(pos)]) return text;
    m_texts.made[size_t(pos)] = true;
    // Most cells show the text they store: read its bytes in place, with no QString per row, so
    // a search that finds nothing in a long list reads the column quickly the first time.
    if (m_texts.field.index >= 0) {
        const std::string_view bytes = ds->shownUtf8At(pos, m_texts.field);
        // Without bytes in place, the cell falls through to the value path below.
        if (bytes.data()) {
            auto it = m_texts.byUtf8.find(bytes);
            if (it == m_texts.byUtf8.end())
                it = m_texts.byUtf8.emplace(bytes, db::TurkishText::upper(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())))).first;
            text = it->second;
            return text;
        }
    }
    // Lists repeat their values, and a shown text depends only on the value: each distinct text
    // value is shown and upper-cased once.
    const QVariant v = m->cellValue(pos, column);
    // Values that are not text are upper-cased from their shown text each time, without the
    // by-value cache; a null value stays empty.
    if (v.typeId() != QMetaType::QString) {
        if (!v.isNull()) text = db::TurkishText::upper(m->cellText(pos, column));
        return text;
    }
    const QString raw = v.toString();
    auto it = m_texts.byValue.constFind(raw);
    if (it == m_texts.byValue.cend()) it = m_texts.byValue.insert(raw, db::TurkishText::upper(m->cellText(pos, column)));
    text = it.value();
    return text;
}

bool SearchPanel::matchesAt(int ordinal, int column, const QString& upperText)
{
    // Ordinals count leaves in the grid's current order; a negative position means no row there,
    // and it never matches.
    const int pos = m_grid->model()->posAtOrdinal(ordinal);
    return pos >= 0 && this->upperText(pos, column).startsWith(upperText);
}

bool SearchPanel::locate(int column, const QString& text)
{
    // Waiting for all rows lets the search reach the end of the list; if the wait fails, nothing
    // is searched.
    if (text.isEmpty() || !m_grid->waitForAllRows()) return false;
    ListModel* m = m_grid->model();
    const int n = m->leafCount();
    if (n == 0) return false;
    const QString upper = db::TurkishText::upper(text);
    const int pos = m_grid->currentPos();
    // The search starts at the current row itself, so a row that already matches stays current; a
    // negative ordinal is clamped to the first row.
    const int from = pos >= 0 ? qMax(0, m->leafOrdinal(m->indexOfPos(pos))) : 0;
    for (int i = 0; i < n; ++i) {
        // This wraps round the list: with n = 5 and from = 3, the rows tried are 3, 4, 0, 1, 2.
        const int ordinal = (from + i) % n;
        if (matchesAt(ordinal, column, upper)) {
            m_grid->setCurrentPos(m->posAtOrdinal(ordinal));
            m_searchColumn = column;
            m_searchText = upper;
            return true;
        }
    }
    // A failed search ends the current one, so the step buttons then report no match.
    m_searchColumn = -1;
    return false;
}

bool SearchPanel::locateNext(bool down)
{
    if (m_searchColumn < 0 || !m_grid->waitForAllRows()) return false;
    ListModel* m = m_grid->model();
    const int n = m->leafCount();
    const int pos = m_grid->currentPos();
    // With no current row, starting from -1 or n lets the first step land on the first or the last
    // row.
    const int at = pos >= 0 ? m->leafOrdinal(m->indexOfPos(pos)) : (down ? -1 : n);
    // There is no wrap here: the loop stops at either end of the list.
    for (int ordinal = at + (down ? 1 : -1); ordinal >= 0 && ordinal < n; ordinal += down ? 1 : -1) {
        if (matchesAt(ordinal, m_searchColumn, m_searchText)) {
            m_grid->setCurrentPos(m->posAtOrdinal(ordinal));
            return true;
        }
    }
    return false;
}

void SearchPanel::showResult(bool found)
{
    // A red background on the box marks that nothing matched; clearing the style sheet restores
    // the normal look.
    m_noMatch = !found;
    m_box->setStyleSheet(found ? QString() : u"QLineEdit { background-color: red; }"_s);
}

void SearchPanel::typed()
{
    const int column = chosenColumn();
    // Nothing happens until a column is chosen and the grid has a dataset.
    if (column < 0 || !m_grid->dataset()) return;
    // An emptied box clears the no-match mark without moving the row.
    if (m_box->text().isEmpty()) return showResult(true);
    showResult(locate(column, m_box->text()));
}

void SearchPanel::step(bool down)
{
    // A column must be chosen, yet the step itself searches the column recorded by the last
    // successful locate.
    if (chosenColumn() < 0 || !m_grid->dataset()) return;
    if (m_box->text().isEmpty()) return showResult(true);
    showResult(locateNext(down));
}

} // namespace tirsa::listview
