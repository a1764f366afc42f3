/*
 * Defines the input's columns: each Column's name and, where it has one, the input form edit it is
 * typed into. The table is indexed by enum value, which the static_assert proves at compile time,
 * so columnName indexes it directly while the name and edit lookups scan it.
 */
#include "batch/Columns.h"

namespace drenolit::batch {

namespace {

struct ColumnDef final
{
    Column column;
    const char16_t* name;
    const char16_t* edit; // the input form's edit, or nullptr
};

// One entry per Column in enum order; columns whose edit is nullptr are never found by
// columnOfEdit.
constexpr std::array<ColumnDef, columnCount> definitions{{
    {Column::Case, u"case", nullptr},
    {Column::ObjType, u"obj_type", nullptr},
    {Column::ObjName, u"obj_name", nullptr},
    {Column::Subj, u"subj", nullptr},
    {Column::SubjName, u"subj_name", nullptr},
    {Column::Hd, u"Hd", u"sEdit1"},
    {Column::Ht, u"Ht", u"sEdit2"},
    {Column::Kq, u"Kq", u"sEdit3"},
    {Column::Kt, u"Kt", u"sEdit4"},
    {Column::S, u"S", u"sEdit5"},
    {Column::Spall, u"Spall", u"sEdit14"},
    {Column::Sp, u"Sp", u"sEdit7"},
    {Column::Mtv, u"mtv", u"sEdit11"},
    {Column::Vozvrat, u"vozvrat", u"sEdit6"},
    {Column::Q, u"q", u"sEdit9"},
    {Column::Np, u"Np", u"sEdit10"},
    {Column::Conc, u"conc", nullptr},
    {Column::SpecUchet, u"spec_uchet", nullptr},
    {Column::PhonovUchet, u"phonov_uchet", nullptr},
    {Column::WithinLimits, u"within_limits", nullptr},
    {Column::Quarterly, u"Quarterly", nullptr},
    {Column::QYear, u"QYear", u"sEdit15"},
    {Column::Quarter, u"quarter", nullptr},
    {Column::Ruch, u"ruch", nullptr},
    {Column::Vd, u"Vd", u"sEdit8"},
    {Column::Vt, u"Vt", u"sEdit12"},
    {Column::Vp, u"Vp", u"sEdit13"},
    {Column::Group, u"group", nullptr},
}};

constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        if (static_cast<std::size_t>(definitions[i].column) != i)
            return false;
    }
    return true;
}
// Fails the build when an entry is out of place, since columnName indexes the table by enum value.
static_assert(inEnumOrder(), "the definitions follow the order of Column");

} // namespace

QString columnName(Column column)
{
    return QString::fromUtf16(definitions[static_cast<std::size_t>(column)].name);
}

QStringList columnNames()
{
    QStringList names;
    for (const ColumnDef& d : definitions)
        names << QString::fromUtf16(d.name);
    return names;
}

// Case-insensitive, so "HD" and "hd" both give Hd; an unknown name gives nullopt.
std::optional<Column> columnByName(const QString& name)
{
    for (const ColumnDef& d : definitions) {
        if (name.compare(QString::fromUtf16(d.name), Qt::CaseInsensitive) == 0)
            return d.column;
    }
    return std::nullopt;
}

// Exact, case-sensitive match; only columns with an edit can be found.
std::optional<Column> columnOfEdit(const QString& editName)
{
    for (const ColumnDef& d : definitions) {
        if (d.edit && editName == QString::fromUtf16(d.edit))
            return d.column;
    }
    return std::nullopt;
}

} // namespace drenolit::batch
