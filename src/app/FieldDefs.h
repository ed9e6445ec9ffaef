#pragma once

#include "FieldForm.h"

#include "listview/ListColumn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tirsa::app::defs {

// The words the field tables of the windows are written in: one function per kind of input
// (text, number, money, date, memo, check, list, lookup, radio) returning a Field, with
// modifiers that each return a changed copy, e.g.
//     text(u"Personel Kodu"_s, u"PersonelKod"_s).width(120).red()
// A Field stands wherever a FieldDef is expected; col() describes a list column.
class Field {
public:
    Field(const QString& caption, const QString& field, InputKind kind)
    {
        m_def.caption = caption;
        m_def.field = field;
        m_def.kind = kind;
    }
    explicit Field(const FieldDef& def)
        : m_def(def)
    {
    }

    Field width(int px) const
    {
        return with([px](FieldDef& d) { d.width = px; });
    }
    Field height(int px) const
    {
        return with([px](FieldDef& d) { d.height = px; });
    } // memo
    Field span(int columns) const
    {
        return with([columns](FieldDef& d) { d.span = columns; });
    }
    Field newRow() const
    {
        return with([](FieldDef& d) { d.newRow = true; });
    }
    Field upper() const
    {
        return with([](FieldDef& d) { d.upperCase = true; });
    }
    // A date that cannot lie ahead (a birth date): "1.6.46" is 1946, not 2046.
    Field past() const
    {
        return with([](FieldDef& d) { d.pastOnly = true; });
    }
    Field red() const
    {
        return with([](FieldDef& d) { d.redText = true; });
    }
    Field rows(int visible) const
    {
        return with([visible](FieldDef& d) { d.dropDownRows = visible; });
    } // list, lookup
    Field columns(int perRow) const
    {
        return with([perRow](FieldDef& d) { d.radioColumns = perRow; });
    } // radio
    // For a list editor: shown like a disabled input and not typed into.
    Field readOnly() const
    {
        Field f = *this;
        f.m_readOnly = true;
        return f;
    }
    // For a list editor: a drop-down of these texts over a text box that takes any text.
    Field offering(const QStringList& texts) const
    {
        Field f = *this;
        f.m_offered = texts;
        return f;
    }

    const FieldDef& def() const { return m_def; }
    bool isReadOnly() const { return m_readOnly; }
    const QStringList& offered() const { return m_offered; }
    operator FieldDef() const { return m_def; }

private:
    template <typename Fn>
    Field with(Fn change) const
    {
        Field f = *this;
        change(f.m_def);
        return f;
    }

    FieldDef m_def;
    bool m_readOnly = false;
    QStringList m_offered;
};

inline Field text(const QString& caption, const QString& field) { return {caption, field, InputKind::Text}; }
inline Field number(const QString& caption, const QString& field) { return {caption, field, InputKind::Integer}; }
inline Field money(const QString& caption, const QString& field) { return {caption, field, InputKind::Money}; }
inline Field date(const QString& caption, const QString& field) { return {caption, field, InputKind::Date}; }
inline Field time(const QString& caption, const QString& field) { return {caption, field, InputKind::Time}; }
inline Field memo(const QString& caption, const QString& field) { return {caption, field, InputKind::Memo}; }
inline Field check(const QString& caption, const QString& field) { return {caption, field, InputKind::Check}; }
// A caption with no input of its own: a row's label or a column heading of a table of inputs.
inline Field caption(const QString& text) { return {text, QString(), InputKind::Text}; }

// A closed list of texts ("" is the empty entry).
inline Field list(const QString& caption, const QString& field, const QStringList& items)
{
    FieldDef d = Field(caption, field, InputKind::FixedList);
    d.items = items;
    return Field(d);
}

// A drop-down of the rows of `dataset` showing `shown`, storing the row's ID.
inline Field lookup(const QString& caption, const QString& field, const QString& dataset, const QString& shown)
{
    FieldDef d = Field(caption, field, InputKind::Lookup);
    d.lookup = dataset;
    d.lookupField = shown;
    return Field(d);
}

// One radio button per item, storing its code: 1, 2, ... unless `codes` are given.
inline Field radio(const QString& caption, const QString& field, const QStringList& items, const QVariantList& codes = {})
{
    FieldDef d = Field(caption, field, InputKind::Radio);
    d.items = items;
    d.codes = codes;
    if (d.codes.isEmpty())
        for (int i = 0; i < items.size(); ++i) d.codes << i + 1;
    return Field(d);
}

// One column of a list.
struct Column : listview::ListColumn {
    Column right() const
    {
        Column c = *this;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    }
    // Not shown, printed or exported; the filter offers it.
    Column hide() const
    {
        Column c = *this;
        c.hidden = true;
        return c;
    }
};

inline Column col(const QString& caption, const QString& field, int width = listview::kDefaultColumnWidth)
{
    return {{caption, field, width}};
}

} // namespace tirsa::app::defs
