#include "batch/InputLine.h"

#include "batch/Columns.h"
#include "batch/Outputs.h"
#include "calc/InputFields.h"

#include <QStringList>

namespace drenolit::batch {

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString number(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QString valueOf(const calc::CalculationInput& in, const QString& label, Column column)
{
    if (column == Column::Case)
        return label;
    // No button checked computes with the maximum, as the form does.
    if (column == Column::Conc)
        return in.conc().isEmpty() ? QStringLiteral("max") : in.conc();
    if (column == Column::Group) // a journal entry belongs to no group of a run
        return {};
    const calc::InputField* input = calc::inputOfColumn(columnName(column));
    Q_ASSERT(input);
    switch (input->kind) {
    case calc::InputKind::Flag:
        return flag(in.*(input->flag));
    case calc::InputKind::Number:
        return number(in.*(input->text));
    case calc::InputKind::Pick:
    case calc::InputKind::Year:
        break;
    }
    return in.*(input->text);
}

} // namespace

QString inputLines(const calc::CalculationInput& input, const QString& label)
{
    QStringList values;
    for (int c = 0; c < columnCount; ++c)
        values << csvField(valueOf(input, label, static_cast<Column>(c)));
    return columnNames().join(u';') + QStringLiteral("\r\n") + values.join(u';') + QStringLiteral("\r\n");
}

} // namespace drenolit::batch
