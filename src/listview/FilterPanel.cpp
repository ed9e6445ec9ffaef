#include "FilterPanel.h"

#include "ListGrid.h"
#include "ListModel.h"
#include "SidePanelParts.h"

#include "GridServices.h"

#include "db/Dataset.h"
#include "db/JetDate.h"
#include "input/ComboBox.h"
#include "input/DateInput.h"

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

#include <optional>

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

// A date box's text as a date: null when empty or not a date.
QDate typedDay(const QString& text)
{
    const input::TypedDate d = input::parseTypedDate(text);
    return d.ok ? d.date : QDate();
}

// A number box's text as a number; nullopt when it is none ("1,2,3"). Empty reads as 0.
std::optional<double> typedNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0.0;
    bool ok = false;
    const double v = turkish().toDouble(t, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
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
    // Each as wide as its picture and caption need with the style's margins, so no caption
    // touches its button's edge, side by side within the panel's width.
    filterButton->resize(filterButton->sizeHint().width(), 26);
    removeButton->setGeometry(filterButton->geometry().right() + 5, 4, removeButton->sizeHint().width(), 26);
    auto* clearButton = new QPushButton(strip);
    clearButton->setObjectName(u"TemizleButton"_s);
    clearButton->setGeometry(removeButton->geometry().right() + 5, 4, 25, 26);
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
    for (int i = 0; i < cols.size(); ++i) {
        addRow(i + 1, cols[i].caption, cols[i].field, kindOf(model->columnKind(i)));
        // A field the user may not see is not filtered on either.
        if (!model->dataset()->isHidden(cols[i].field)) continue;
        const Row& row = m_rows.back();
        for (QWidget* w : std::initializer_list<QWidget*>{row.check, row.op, row.first, row.second}) {
            if (!w) continue;
            w->setEnabled(false);
            w->setToolTip(u"Bu alanı görme yetkiniz yok."_s);
        }
    }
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

    row.op = new input::ComboBox(m_rowsArea);
    row.op->setObjectName(u"FCombo%1"_s.arg(n));
    row.op->setGeometry(22 + kCaptionWidth + 2, c + 12, kWideBox - kCaptionWidth - 2, 21);
    row.op->addItems(kind == RowKind::Text ? textOperators() : valueOperators());
    row.op->setCurrentIndex(0);
    row.op->setToolTip(field);

    if (kind != RowKind::Other) {
        const bool number = kind == RowKind::Whole || kind == RowKind::Decimal;
        QValidator* validator = number ? new QRegularExpressionValidator(QRegularExpression(u"-?[0-9.,]*"_s), this) : nullptr;
        for (int which = 0; which < 2; ++which) {
            QLineEdit* box = nullptr;
            if (kind == RowKind::Date) {
                // The program's date box: the same forms are taken as in the record windows, and
                // a text that is no date is refused with the column's name.
                auto* date = new input::DateInput(m_rowsArea);
                date->setCaption(caption);
                date->setMinimumWidth(0);
                box = date;
            } else {
                box = new QLineEdit(m_rowsArea);
            }
            box->setObjectName((which == 0 ? u"EditBox%1"_s : u"AraEditBox%1"_s).arg(n));
            box->setGeometry(which == 0 ? 22 : 115, c + 34, which == 0 ? kWideBox : kNarrowBox, kind == RowKind::Date ? 21 : 19);
            if (validator) box->setValidator(validator);
            if (kind == RowKind::Date) box->setPlaceholderText(u"gg.aa.yyyy"_s);
            if (number) {
                // Shown in the column's number format once typed: "#,###" or "#,###0.00".
                connect(box, &QLineEdit::editingFinished, box, [box, kind] {
                    const QString t = box->text().trimmed();
                    const std::optional<double> v = typedNumber(t);
                    if (t.isEmpty() || !v) return;
                    box->setText(turkish().toString(*v, 'f', kind == RowKind::Whole ? 0 : 2));
                });
            }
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
            set = set || (row.kind == RowKind::Date ? typedDay(t).isValid() : !t.isEmpty());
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

// The value as the row reads it: trimmed text, a number (0 when empty), a date ("0" when none);
// nullopt for a text that is no number or no date.
std::optional<QString> readValue(FilterPanel::RowKind kind, const QString& text)
{
    using K = FilterPanel::RowKind;
    const QString t = text.trimmed();
    switch (kind) {
    case K::Whole:
    case K::Decimal: {
        const std::optional<double> v = typedNumber(t);
        if (!v) return std::nullopt;
        return *v == 0 ? u"0"_s : turkish().toString(*v, 'f', kind == K::Whole ? 0 : 2);
    }
    case K::Date: {
        if (t.isEmpty()) return u"0"_s;
        const QDate d = typedDay(t);
        if (!d.isValid()) return std::nullopt;
        return d.toString(u"dd.MM.yyyy"_s);
    }
    default: return t;
    }
}

// The value the expression compares with, in the field's own terms: numbers as numbers, dates
// as the stored day numbers, texts as they are. Only for a value readValue() has read.
QVariant typedValue(FilterPanel::RowKind kind, const QString& text)
{
    using K = FilterPanel::RowKind;
    const QString t = text.trimmed();
    switch (kind) {
    case K::Whole:
    case K::Decimal: return typedNumber(t).value_or(0.0);
    case K::Date: {
        const QDate d = typedDay(t);
        return d.isValid() ? QVariant(db::JetDate::fromDate(d)) : QVariant(0.0);
    }
    default: return t;
    }
}

} // namespace

db::FilterExpr::Ptr filterCondition(const FilterRowInput& row, bool* unreadable)
{
    if (unreadable) *unreadable = false;
    const std::optional<QString> rx = readValue(row.kind, row.first);
    // The second value counts only for "Arasında"; a value that cannot be read is never taken
    // as no value, or the filter would quietly cover more rows than the clerk asked for.
    const std::optional<QString> ry = row.op == u"Arasında"_s ? readValue(row.kind, row.second) : std::optional<QString>(QString());
    if (!rx || !ry) {
        if (unreadable) *unreadable = true;
        return nullptr;
    }
    const QString x = *rx, y = *ry;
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

db::FilterExpr::Ptr FilterPanel::expression(QStringList* captions, QString* unreadable) const
{
    if (unreadable) unreadable->clear();
    QList<db::FilterExpr::Ptr> conditions;
    for (const Row& row : m_rows) {
        const FilterRowInput input{row.kind,
                                   row.field,
                                   row.op->currentText(),
                                   row.check->isChecked(),
                                   row.first ? row.first->text() : QString(),
                                   row.second ? row.second->text() : QString()};
        bool wrong = false;
        db::FilterExpr::Ptr c = filterCondition(input, &wrong);
        if (wrong) {
            if (unreadable) *unreadable = row.caption;
            return nullptr;
        }
        if (!c) continue;
        if (captions) *captions << row.caption;
        conditions << c;
    }
    return conditions.isEmpty() ? nullptr : db::FilterExpr::all(conditions);
}

void FilterPanel::applyFilter()
{
    db::Dataset* ds = m_grid->dataset();
    if (!ds || !m_grid->waitForAllRows()) return;
    // A date typed but not yet taken is taken now; a refused one has had its message.
    for (const Row& row : m_rows) {
        if (row.kind != RowKind::Date) continue;
        const bool between = row.op->currentText() == u"Arasında"_s;
        for (QLineEdit* box : {row.first, row.second})
            if ((box == row.first || between) && !static_cast<input::DateInput*>(box)->commit()) return;
    }
    QStringList captions;
    QString unreadable;
    db::FilterExpr::Ptr filter = expression(&captions, &unreadable);
    if (!unreadable.isEmpty()) {
        // The filter and the status line stay as they were.
        gridServices().error(this, u"\"%1\" için yazılan değer okunamadı; filtre uygulanmadı."_s.arg(unreadable));
        return;
    }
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
        for (QLineEdit* box : {row.first, row.second}) {
            if (!box) continue;
            if (row.kind == RowKind::Date)
                static_cast<input::DateInput*>(box)->setDate({});
            else
                box->clear();
        }
        row.check->setChecked(false);
        updateMark(row);
    }
}

} // namespace tirsa::listview
