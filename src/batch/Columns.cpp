#include "batch/Columns.h"

#include "calc/InputFields.h"

namespace drenolit::batch {

namespace {

// The name of a column is the calculation record's field (calc::inputFields() has the input it
// goes to); case is the label of a line and group the group of cases it belongs to.
struct ColumnDef final
{
    Column column;
    const char16_t* name;
};

constexpr std::array<ColumnDef, columnCount> definitions{{
    {Column::Case, u"case"},
    {Column::ObjType, u"obj_type"},
    {Column::ObjName, u"obj_name"},
    {Column::Subj, u"subj"},
    {Column::SubjName, u"subj_name"},
    {Column::Hd, u"Hd"},
    {Column::Ht, u"Ht"},
    {Column::Kq, u"Kq"},
    {Column::Kt, u"Kt"},
    {Column::S, u"S"},
    {Column::Spall, u"Spall"},
    {Column::Sp, u"Sp"},
    {Column::Mtv, u"mtv"},
    {Column::Vozvrat, u"vozvrat"},
    {Column::Q, u"q"},
    {Column::Np, u"Np"},
    {Column::Conc, u"conc"},
    {Column::SpecUchet, u"spec_uchet"},
    {Column::PhonovUchet, u"phonov_uchet"},
    {Column::WithinLimits, u"within_limits"},
    {Column::Quarterly, u"Quarterly"},
    {Column::QYear, u"QYear"},
    {Column::Quarter, u"quarter"},
    {Column::Ruch, u"ruch"},
    {Column::Vd, u"Vd"},
    {Column::Vt, u"Vt"},
    {Column::Vp, u"Vp"},
    {Column::Group, u"group"},
}};

constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        if (static_cast<std::size_t>(definitions[i].column) != i)
            return false;
    }
    return true;
}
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

std::optional<Column> columnByName(const QString& name)
{
    for (const ColumnDef& d : definitions) {
        if (name.compare(QString::fromUtf16(d.name), Qt::CaseInsensitive) == 0)
            return d.column;
    }
    return std::nullopt;
}

std::optional<Column> columnOfEdit(const QString& editName)
{
    const calc::InputField* input = calc::inputOfControl(editName);
    if (!input || (input->kind != calc::InputKind::Number && input->kind != calc::InputKind::Year))
        return std::nullopt;
    return columnByName(input->column);
}

} // namespace drenolit::batch
