#include "FilterPanel.h"

#include "ListGrid.h"
#include "ListModel.h"
#include "SidePanelParts.h"

#include "db/Dataset.h"
#include "db/JetDate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::listview {

namespace {

using Op = db::FilterExpr::Op;

const QLocale& turkish()
{
    static const QLocale l(QLocale::Turkish, QLocale::Turkey);
    return l;
}

FilterPanel::RowKind kindOf(db::FieldKind k)
{
    using K = db::FieldKind;
    switch (k) {
    case K::Counter:
    case K::Long:
    case K::Short:
    case K::Byte:
    case K::Currency: return FilterPanel::RowKind::Whole;
    case K::Single:
    case K::Float: return FilterPanel::RowKind::Decimal;
    case K::Date: return FilterPanel::RowKind::Date;
    case K::Memo:
    case K::Blob:
    case K::Boolean: return FilterPanel::RowKind::Other;
    default: return FilterPanel::RowKind::Text; // texts, expressions and names that match no field
    }
}

constexpr int kWideBox = 179;
constexpr int kNarrowBox = 86;
constexpr int kCaptionWidth = 84;

} // namespace

const QStringList& FilterPanel::textOperators()
{
    static const QStringList ops{u"Başlayan"_s,   u"İçinde"_s, u"Eşit"_s,  u"Eşit Değil"_s, u"Büyük Eşit"_s,
                                 u"Küçük Eşit"_s, u"Büyük"_s,  u"Küçük"_s, u"Arasında"_s};
    return ops;
}

const QStringList& FilterPanel::valueOperators()
{
    static const QStringList ops = textOperators().mid(2);
    return ops;
}

FilterPanel::FilterPanel(ListGrid* grid, QWidget* parent)
    : QWidget(parent)
    , m_grid(grid)
{
    setObjectName(u"FilterPanel"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(sidePanelHeader(this, u"  Filtreler"_s, grid));

    auto* strip = new QWidget(this);
    strip->setFixedHeight(34);
    auto* filterButton = new QPushButton(u"Filtrele"_s, strip);
    filterButton->setObjectName(u"FiltreleButton"_s);
    filterButton->setGeometry(4, 4, 85, 26);
    filterButton->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    auto* removeButton = new QPushButton(u"Filtre Kaldır"_s, strip);
    removeButton->setObjectName(u"FiltreKaldirButton"_s);
    removeButton->setGeometry(98, 4, 85, 26);
    removeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto* clearButton = new QPushButton(strip);
    clearButton->setObjectName(u"TemizleButton"_s);
    clearButton->setGeometry(193, 4, 25, 26);
    clearButton->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    outer->addWidget(strip);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(false);
    m_rowsArea = new QWidget;
    m_rowsArea->resize(205, 0);
    scroll->setWidget(m_rowsArea);
    outer->addWidget(scroll, 1);

    connect(filterButton, &QPushButton::clicked, this, &FilterPanel::applyFilter);
    connect(removeButton, &QPushButton::clicked, this, &FilterPanel::removeFilter);
    connect(clearButton, &QPushButton::clicked, this, &FilterPanel::clearRows);
}

void FilterPanel::buildRows()
{
    if (m_built) return;
    ListModel* model = m_grid->model();
    if (!model->dataset()) return;
    m_built = true;
    const QList<ListColumn>& cols = model->columns();
    for (int i = 0; i < cols.size(); ++i) addRow(i + 1, cols[i].caption, cols[i].field, kindOf(model->columnKind(i)));
    m_rowsArea->resize(205, int(cols.size()) * 50 + 20);
}

void FilterPanel::addRow(int n, const QString& caption, const QString& field, RowKind kind)
{
    const int c = (n - 1) * 50;
    Row row;
    row.kind = kind;
    row.field = field;
    row.caption = caption;

    row.mark = new QLabel(m_rowsArea);
    row.mark->setObjectName(u"FImage%1"_s.arg(n));
    row.mark->setGeometry(2, c + 21, 25, 25);
    row.mark->setProperty("kind", int(kind));

    row.check = new QCheckBox(m_rowsArea);
    row.check->setObjectName(u"FCheck%1"_s.arg(n));
    row.check->move(2, c + 39);
    row.check->setToolTip(u"Boş değer kabul et"_s);
    row.check->resize(row.check->sizeHint());

    // The operator list is wide enough to show "Büyük Eşit" whole; the caption beside it takes two
    // lines when it needs them (upwards, into the gap above the row), and only a caption longer
    // than that ends in an ellipsis, showing whole as its tip.
    auto* label = new QLabel(m_rowsArea);
    label->setObjectName(u"SLabel%1"_s.arg(n));
    label->setGeometry(22, c + 5, kCaptionWidth, 29);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    label->setWordWrap(true);
    const QFontMetrics fm = label->fontMetrics();
    if (fm.boundingRect(QRect(0, 0, kCaptionWidth, 1000), Qt::TextWordWrap, caption).height() <= label->height()) {
        label->setText(caption);
    } else {
        label->setWordWrap(false);
        label->setText(fm.elidedText(caption, Qt::ElideRight, kCaptionWidth));
        label->setToolTip(caption);
    }

    row.op = new QComboBox(m_rowsArea);
    row.op->setObjectName(u"FCombo%1"_s.arg(n));
    row.op->setGeometry(22 + kCaptionWidth + 2, c + 12, kWideBox - kCaptionWidth - 2, 21);
    row.op->addItems(kind == RowKind::Text ? textOperators() : valueOperators());
    row.op->setCurrentIndex(0);
    row.op->setToolTip(field);

    if (kind != RowKind::Other) {
        QValidator* validator = nullptr;
        if (kind == RowKind::Whole || kind == RowKind::Decimal)
            validator = new QRegularExpressionValidator(QRegularExpression(u"-?[0-9.,]*"_s), this);
        else if (kind == RowKind::Date)
            validator = new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,2}(\\.[0-9]{0,2}(\\.[0-9]{0,4})?)?"_s), this);
        for (int which = 0; which < 2; ++which) {
            auto* box = new QLineEdit(m_rowsArea);
            box->setObjectName((which == 0 ? u"EditBox%1"_s : u"AraEditBox%1"_s).arg(n));
            box->setGeometry(which == 0 ? 22 : 115, c + 34, which == 0 ? kWideBox : kNarrowBox, 19);
            if (validator) box->setValidator(validator);
            if (kind == RowKind::Date) box->setPlaceholderText(u"gg.aa.yyyy"_s);
            (which == 0 ? row.first : row.second) = box;
        }
        row.second->hide();
    }
    m_rows.push_back(row);
    const size_t index = m_rows.size() - 1;
    auto mark = [this, index] { updateMark(m_rows[index]); };
    if (row.first) {
        connect(row.first, &QLineEdit::textChanged, this, mark);
        connect(row.second, &QLineEdit::textChanged, this, mark);
    }
    connect(row.check, &QCheckBox::toggled, this, mark);
    connect(row.op, &QComboBox::currentIndexChanged, this, [this, index] { operatorChanged(m_rows[index]); });
    updateMark(m_rows[index]);
}

bool FilterPanel::rowMarked(int row) const { return m_rows[row].mark->property("marked").toBool(); }

void FilterPanel::updateMark(Row& row)
{
    bool set = row.check->isChecked();
    if (!set && row.first) {
        for (const QLineEdit* box : {row.first, row.second}) {
            const QString t = box->text().trimmed();
            set = set || (row.kind == RowKind::Date ? QDate::fromString(t, u"d.M.yyyy"_s).isValid() : !t.isEmpty());
        }
    }
    row.mark->setProperty("marked", set);
    row.mark->setPixmap(set ? style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16) : QPixmap());
}

void FilterPanel::operatorChanged(Row& row)
{
    if (!row.first) return;
    const bool between = row.op->currentText() == u"Arasında"_s;
    row.first->resize(between ? kNarrowBox : kWideBox, row.first->height());
    row.second->setVisible(between);
}

namespace {

// The value as the row reads it: trimmed text, a number (0 when empty), a date ("0" when none).
QString readValue(FilterPanel::RowKind kind, const QString& text)
{
    using K = FilterPanel::RowKind;
    const QString t = text.trimmed();
    switch (kind) {
    case K::Whole:
    case K::Decimal: {
        const double v = turkish().toDouble(t);
        return v == 0 ? u"0"_s : turkish().toString(v, 'f', kind == K::Whole ? 0 : 2);
    }
    case K::Date: {
        const QDate d = QDate::fromString(t, u"d.M.yyyy"_s);
        return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : u"0"_s;
    }
    default: return t;
    }
}

// The value the expression compares with, in the field's own terms: numbers as numbers, dates
// as the stored day numbers, texts as they are.
QVariant typedValue(FilterPanel::RowKind kind, const QString& text)
{
    using K = FilterPanel::RowKind;
    const QString t = text.trimmed();
    switch (kind) {
    case K::Whole:
    case K::Decimal: return turkish().toDouble(t);
    case K::Date: {
        const QDate d = QDate::fromString(t, u"d.M.yyyy"_s);
        return d.isValid() ? QVariant(db::JetDate::fromDate(d)) : QVariant(0.0);
    }
    default: return t;
    }
}

} // namespace

db::FilterExpr::Ptr filterCondition(const FilterRowInput& row)
{
    const QString x = readValue(row.kind, row.first);
    const QString y = readValue(row.kind, row.second);
    auto filled = [](const QString& v) { return !v.isEmpty() && v != u"0"_s; };
    QString op = row.op;
    const bool checked = row.checked;
    bool takesPart = checked || filled(x);
    if (op == u"Arasında"_s && !checked) takesPart = takesPart && filled(y);
    if (!takesPart) return nullptr;
    // An empty value with the box checked asks for empty fields, whatever the operator.
    if (x.isEmpty() && checked && op != u"Eşit"_s && op != u"Eşit Değil"_s) op = u"Eşit"_s;
    const QString& f = row.field;
    const QVariant vx = typedValue(row.kind, row.first);
    if (op == u"Başlayan"_s) return db::FilterExpr::leaf(x == u"*"_s ? Op::Equal : Op::StartsWith, f, x);
    if (op == u"İçinde"_s) return db::FilterExpr::leaf(Op::Contains, f, x);
    if (op == u"Eşit"_s) return checked ? db::FilterExpr::leaf(Op::IsNull, f) : db::FilterExpr::leaf(Op::Equal, f, vx);
    if (op == u"Eşit Değil"_s) return checked ? db::FilterExpr::leaf(Op::IsNotNull, f) : db::FilterExpr::leaf(Op::NotEqual, f, vx);
    if (op == u"Büyük Eşit"_s) return db::FilterExpr::leaf(Op::GreaterOrEqual, f, vx);
    if (op == u"Küçük Eşit"_s) return db::FilterExpr::leaf(Op::LessOrEqual, f, vx);
    if (op == u"Büyük"_s) return db::FilterExpr::leaf(Op::Greater, f, vx);
    if (op == u"Küçük"_s) return db::FilterExpr::leaf(Op::Less, f, vx);
    return db::FilterExpr::leaf(Op::Between, f, vx, typedValue(row.kind, row.second));
}

db::FilterExpr::Ptr FilterPanel::expression(QStringList* captions) const
{
    QList<db::FilterExpr::Ptr> conditions;
    for (const Row& row : m_rows) {
        const FilterRowInput input{row.kind,
                                   row.field,
                                   row.op->currentText(),
                                   row.check->isChecked(),
                                   row.first ? row.first->text() : QString(),
                                   row.second ? row.second->text() : QString()};
        db::FilterExpr::Ptr c = filterCondition(input);
        if (!c) continue;
        if (captions) *captions << row.caption;
        conditions << c;
    }
    return conditions.isEmpty() ? nullptr : db::FilterExpr::all(conditions);
}

void FilterPanel::applyFilter()
{
    db::Dataset* ds = m_grid->dataset();
    if (!ds) return;
    QStringList captions;
    db::FilterExpr::Ptr filter = expression(&captions);
    ds->setFilter(filter);
    m_grid->reload();
    m_grid->setFilterStatus(filter ? u"Filtre Açık : "_s + captions.join(u", "_s) : u"Filtre Kapalı"_s);
}

void FilterPanel::removeFilter()
{
    if (db::Dataset* ds = m_grid->dataset()) {
        ds->setFilter(nullptr);
        m_grid->reload();
    }
    m_grid->setFilterStatus(u"Filtre Kapalı"_s);
}

void FilterPanel::clearRows()
{
    for (Row& row : m_rows) {
        if (row.first) {
            row.first->clear();
            row.second->clear();
        }
        row.check->setChecked(false);
        updateMark(row);
    }
}

} // namespace tirsa::listview
