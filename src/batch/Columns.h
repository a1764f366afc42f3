#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace drenolit::batch {

// The columns of a batch input file: a label and the calculation record's field names.
enum class Column
{
    Case,
    ObjType,
    ObjName,
    Subj,
    SubjName,
    Hd,
    Ht,
    Kq,
    Kt,
    S,
    Spall,
    Sp,
    Mtv,
    Vozvrat,
    Q,
    Np,
    Conc,
    SpecUchet,
    PhonovUchet,
    WithinLimits,
    Quarterly,
    QYear,
    Quarter,
    Ruch,
    Vd,
    Vt,
    Vp,
    Group, // the summary's group (--summary)
};

inline constexpr int columnCount = static_cast<int>(Column::Group) + 1;

// The column's name as the header writes it in the documentation ("obj_type", "Hd").
QString columnName(Column column);
// Every column name, in the order above.
QStringList columnNames();
// The column of a header name, case ignored; nullopt for a name that is not a column.
std::optional<Column> columnByName(const QString& name);

// The column an input-form edit is read into ("sEdit5" gives S); nullopt for other names.
std::optional<Column> columnOfEdit(const QString& editName);

// The values of one input line by column; a column the header lacks or an empty cell is nullopt.
using ColumnValues = std::array<std::optional<QString>, columnCount>;

inline const std::optional<QString>& value(const ColumnValues& values, Column column)
{
    return values[static_cast<std::size_t>(column)];
}

} // namespace drenolit::batch
