/*
 * Rebuilds a batch header and input line from a form's calculation input so that the case can be
 * run again. valueOf picks the input field for each column: number() writes empty numbers as 0,
 * flag() writes booleans as 1 or 0, and the choice of concentration defaults to max. inputLines
 * goes over every column in enumeration order, which is the order columnNames gives, so each value
 * lands under its own header name. Values go through csvField, and each line ends in CRLF.
 */
#include "batch/InputLine.h"

#include "batch/Columns.h"
#include "batch/Outputs.h"

#include <QStringList>

namespace drenolit::batch {

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString number(const QString& text)
{
    // An empty number becomes 0 and any other text is kept as written, so an empty Hd gives 0.
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QString valueOf(const calc::CalculationInput& in, const QString& label, Column column)
{
    switch (column) {
    case Column::Case:
        return label;
    case Column::ObjType:
        return in.territoryType;
    case Column::ObjName:
        return in.enterpriseKind;
    case Column::Subj:
        return in.region;
    case Column::SubjName:
        return in.city;
    case Column::Hd:
        return number(in.Hd);
    case Column::Ht:
        return number(in.Ht);
    case Column::Kq:
        return number(in.Kq);
    case Column::Kt:
        return number(in.Kt);
    case Column::S:
        return number(in.S);
    case Column::Spall:
        return number(in.Spall);
    case Column::Sp:
        return number(in.Sp);
    case Column::Mtv:
        return number(in.mtv);
    case Column::Vozvrat:
        return number(in.vozvrat);
    case Column::Q:
        return number(in.q);
    case Column::Np:
        return number(in.Np);
    case Column::Conc:
        // No button checked computes with the maximum, as the form does.
        return in.conc().isEmpty() ? QStringLiteral("max") : in.conc();
    case Column::SpecUchet:
        return flag(in.specific);
    case Column::PhonovUchet:
        return flag(in.background);
    case Column::WithinLimits:
        return flag(in.withinLimits);
    case Column::Quarterly:
        return flag(in.quarterly);
    case Column::QYear:
        return in.year;
    case Column::Quarter:
        return in.quarter;
    case Column::Ruch:
        return flag(in.manualVolumes);
    case Column::Vd:
        return number(in.Vd);
    case Column::Vt:
        return number(in.Vt);
    case Column::Vp:
        return number(in.Vp);
    case Column::Group: // a journal entry belongs to no group of a run
        return {};
    }
    // Reached only for a value outside the listed columns, which gets an empty text.
    return {};
}

} // namespace

QString inputLines(const calc::CalculationInput& input, const QString& label)
{
    QStringList values;
    // Casting each index back to Column relies on the enumeration being contiguous from Case to
    // Group.
    for (int c = 0; c < columnCount; ++c)
        values << csvField(valueOf(input, label, static_cast<Column>(c)));
    return columnNames().join(u';') + QStringLiteral("\r\n") + values.join(u';') + QStringLiteral("\r\n");
}

} // namespace drenolit::batch
