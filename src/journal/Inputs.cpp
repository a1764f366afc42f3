#include "journal/Inputs.h"

#include <QHash>

namespace drenolit::journal {

QString caption(const QString& key)
{
    for (const InputField& f : inputFields()) {
        if (f.key == key)
            return f.caption;
    }
    return key;
}

QString coefficientCaption(const QString& key)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("Kq"), QStringLiteral("Коэффициент Kq в расчете")},
        {QStringLiteral("Kt"), QStringLiteral("Коэффициент Kt в расчете")},
        {QStringLiteral("Hd"), QStringLiteral("Слой осадков за теплый период в расчете, мм")},
        {QStringLiteral("Ht"), QStringLiteral("Слой осадков за холодный период в расчете, мм")},
        {QStringLiteral("q20"), QStringLiteral("Интенсивность дождя q20 в расчете, л/с на 1 га")},
        {QStringLiteral("Pin"), QStringLiteral("Доля водонепроницаемых покрытий, %")},
        {QStringLiteral("Kin"), QStringLiteral("Коэффициент стока по доле водонепроницаемых покрытий")},
        {QStringLiteral("Vd"), QStringLiteral("Объем дождевого стока в расчете, м3")},
        {QStringLiteral("Vt"), QStringLiteral("Объем талого стока в расчете, м3")},
        {QStringLiteral("Vp"), QStringLiteral("Объем поливомоечного стока в расчете, м3")},
        {QStringLiteral("V"), QStringLiteral("Общий объем стока в расчете, м3")},
    };
    return captions.value(key, key);
}

QString flagText(bool on)
{
    return on ? QStringLiteral("да") : QStringLiteral("нет");
}

bool flagOn(const QString& text)
{
    return text == QStringLiteral("да");
}

QList<NamedValue> inputsOf(const calc::CalculationInput& v)
{
    QList<NamedValue> out;
    out.reserve(calc::inputFields().size());
    for (const calc::InputField& f : calc::inputFields())
        out << NamedValue{f.key, f.text ? v.*(f.text) : flagText(v.*(f.flag))};
    return out;
}

calc::CalculationInput inputFrom(const QList<NamedValue>& inputs)
{
    QHash<QString, QString> byKey;
    for (const NamedValue& n : inputs)
        byKey.insert(n.name, n.value);
    calc::CalculationInput v;
    for (const calc::InputField& f : calc::inputFields()) {
        const QString text = byKey.value(f.key);
        if (f.text)
            v.*(f.text) = text;
        else
            v.*(f.flag) = flagOn(text);
    }
    return v;
}

} // namespace drenolit::journal
