/*
 * Evaluates a tree of filter conditions against one row at a time. Nodes are built by leaf, all,
 * any and negate and shared through Ptr. matches recurses through And, Or and Not and reads each
 * leaf's field through the caller's valueOf. Text tests upper-case both sides by Turkish rules,
 * and a leaf caches its upper-cased value and LIKE pattern on first use.
 */
#include "FilterExpr.h"

#include "TurkishText.h"

using namespace Qt::StringLiterals;

namespace tirsa::db {

namespace {

bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

// Compares a row value with a constant: numbers as numbers, text in Turkish order.
int compareValues(const QVariant& a, const QVariant& b)
{
    // Bool counts as a number here. If only one side is numeric, the other is tried as a number,
    // so the text "9" against 10 gives -1, where text order would put it after "10". Failing that,
    // Turkish text order decides.
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isNumber(a) || isNumber(b)) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        if (okA && okB) return x < y ? -1 : (x > y ? 1 : 0);
    }
    return TurkishText::compare(a.toString(), b.toString());
}

} // namespace

const QString& FilterExpr::upperValue() const
{
    // Filled on the first call and reused for every later row.
    if (!m_upperReady) {
        m_upper = TurkishText::upper(value.toString());
        m_upperReady = true;
    }
    return m_upper;
}

const QRegularExpression& FilterExpr::likePattern() const
{
    if (!m_likeReady) {
        QString re;
        // % and * match any run and _ and ? match one character; everything else matches
        // literally. The pattern is anchored and dots match newlines, so "AL%" matches "ALİ" but
        // not "HALİ".
        for (QChar ch : TurkishText::upper(value.toString())) {
            if (ch == u'%' || ch == u'*')
                re += u".*"_s;
            else if (ch == u'_' || ch == u'?')
                re += u'.';
            else
                re += QRegularExpression::escape(QString(ch));
        }
        m_like = QRegularExpression(QRegularExpression::anchoredPattern(re), QRegularExpression::DotMatchesEverythingOption);
        m_like.optimize();
        m_likeReady = true;
    }
    return m_like;
}

FilterExpr::Ptr FilterExpr::leaf(Op op, const QString& field, const QVariant& value, const QVariant& value2)
{
    auto e = std::make_shared<FilterExpr>();
    e->op = op;
    e->field = field;
    e->value = value;
    e->value2 = value2;
    return e;
}

FilterExpr::Ptr FilterExpr::all(QList<Ptr> children)
{
    auto e = std::make_shared<FilterExpr>();
    e->op = Op::And;
    e->children = std::move(children);
    return e;
}

FilterExpr::Ptr FilterExpr::any(QList<Ptr> children)
{
    auto e = std::make_shared<FilterExpr>();
    e->op = Op::Or;
    e->children = std::move(children);
    return e;
}

FilterExpr::Ptr FilterExpr::negate(Ptr child)
{
    auto e = std::make_shared<FilterExpr>();
    e->op = Op::Not;
    e->children = {std::move(child)};
    return e;
}

bool FilterExpr::matches(const std::function<QVariant(const QString&)>& valueOf) const
{
    switch (op) {
    case Op::And:
        for (const auto& c : children)
            if (!c->matches(valueOf)) return false;
        return true;
    case Op::Or:
        for (const auto& c : children)
            if (c->matches(valueOf)) return true;
        // An empty Or is true, like an empty And, and Not with no child is true as well.
        return children.isEmpty();
    case Op::Not: return children.isEmpty() || !children.first()->matches(valueOf);
    case Op::IsNull: {
        const QVariant v = valueOf(field);
        // An empty string counts as null for IsNull and IsNotNull.
        return isNullValue(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    }
    case Op::IsNotNull: {
        const QVariant v = valueOf(field);
        return !(isNullValue(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty()));
    }
    default: break;
    }
    const QVariant v = valueOf(field);
    // A null row value therefore fails NotEqual and NotLike too, and Between below includes both
    // of its ends.
    if (isNullValue(v)) return false; // a comparison with an empty value is never true
    switch (op) {
    case Op::Equal: return compareValues(v, value) == 0;
    case Op::NotEqual: return compareValues(v, value) != 0;
    case Op::Less: return compareValues(v, value) < 0;
    case Op::LessOrEqual: return compareValues(v, value) <= 0;
    case Op::Greater: return compareValues(v, value) > 0;
    case Op::GreaterOrEqual: return compareValues(v, value) >= 0;
    case Op::Between: return compareValues(v, value) >= 0 && compareValues(v, value2) <= 0;
    // Both sides upper-cased by Turkish rules: the match ignores case as the text comparison does.
    case Op::Like: return likePattern().match(TurkishText::upper(v.toString())).hasMatch();
    case Op::NotLike: return !likePattern().match(TurkishText::upper(v.toString())).hasMatch();
    case Op::StartsWith: return TurkishText::upper(v.toString()).startsWith(upperValue());
    case Op::Contains: return TurkishText::upper(v.toString()).contains(upperValue());
    default: return false;
    }
}

} // namespace tirsa::db
