#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace tirsa::db {

// A client-side filter as an expression tree; never SQL text, so no typed value can change what
// the filter does. Leaves compare a field with a constant.
struct FilterExpr {
    enum class Op {
        And,
        Or,
        Not,
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        Like,
        NotLike,
        IsNull,
        IsNotNull,
        Between,
        StartsWith,
        Contains
    };

    Op op = Op::And;
    QString field;
    QVariant value;  // right-hand side; for Between the low end
    QVariant value2; // for Between the high end
    QList<std::shared_ptr<const FilterExpr>> children;

    using Ptr = std::shared_ptr<const FilterExpr>;
    static Ptr leaf(Op op, const QString& field, const QVariant& value = {}, const QVariant& value2 = {});
    static Ptr all(QList<Ptr> children); // And
    static Ptr any(QList<Ptr> children); // Or
    static Ptr negate(Ptr child);

    // `valueOf` gives the row's value of a field. Text compares in Turkish without regard to
    // case; Like takes % and _ (and * and ?) as wildcards, while StartsWith and Contains take
    // every character of the value as itself.
    bool matches(const std::function<QVariant(const QString&)>& valueOf) const;

private:
    // The Like pattern compiled once, not once per row.
    mutable QRegularExpression m_like;
    mutable bool m_likeReady = false;
    const QRegularExpression& likePattern() const;
    // The value upper-cased once, not once per row.
    mutable QString m_upper;
    mutable bool m_upperReady = false;
    const QString& upperValue() const;
};

} // namespace tirsa::db
