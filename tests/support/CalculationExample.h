#pragma once

#include "calc/CalculationInput.h"

namespace drenolit::test {

// The worked example of the volume step (S 10, Spall 5, Sp 2, Kq 0,82, Kt 0,56, Hd 400, Ht 150,
// snow 1000, q 1,2, Np 100) for a kind, maximum concentrations, every substance group.
// The second variant differs in every stored result: another area, minimum concentrations,
// 20 % returned and quarter 2 of 2011.
inline calc::CalculationInput calculationExample(const QString& territoryType, const QString& kind, bool second = false)
{
    calc::CalculationInput in;
    in.territoryType = territoryType;
    in.enterpriseKind = kind;
    in.concMax = !second;
    in.concMin = second;
    in.background = true;
    in.specific = true;
    in.year = QStringLiteral("2011");
    in.quarterly = second;
    in.quarter = second ? QStringLiteral("2") : QString();
    in.S = second ? QStringLiteral("12,5") : QStringLiteral("10");
    in.Spall = QStringLiteral("5");
    in.Sp = QStringLiteral("2");
    in.vozvrat = second ? QStringLiteral("20") : QStringLiteral("0");
    in.mtv = QStringLiteral("1000");
    in.q = QStringLiteral("1,2");
    in.Np = QStringLiteral("100");
    in.region = QStringLiteral("Ленинградская область");
    in.city = QStringLiteral("Новая Ладога");
    in.Kq = QStringLiteral("0,82");
    in.Kt = QStringLiteral("0,56");
    in.Hd = QStringLiteral("400");
    in.Ht = QStringLiteral("150");
    return in;
}

} // namespace drenolit::test
