#include "journal/Inputs.h"

namespace drenolit::journal {

const QList<InputField>& inputFields()
{
    static const QList<InputField> fields{
        {QStringLiteral("territoryType"), QStringLiteral("Тип территории")},
        {QStringLiteral("enterpriseKind"), QStringLiteral("Тип предприятия")},
        {QStringLiteral("concMax"), QStringLiteral("Концентрации максимальные")},
        {QStringLiteral("concMed"), QStringLiteral("Концентрации средние")},
        {QStringLiteral("concMin"), QStringLiteral("Концентрации минимальные")},
        {QStringLiteral("specific"), QStringLiteral("Учет специфических веществ")},
        {QStringLiteral("background"), QStringLiteral("Учет фоновых веществ")},
        {QStringLiteral("withinLimits"), QStringLiteral("В пределах разрешения")},
        {QStringLiteral("quarterly"), QStringLiteral("Квартальный расчет")},
        {QStringLiteral("year"), QStringLiteral("Год")},
        {QStringLiteral("quarter"), QStringLiteral("Квартал")},
        {QStringLiteral("manualVolumes"), QStringLiteral("Ручной ввод объемов стока")},
        {QStringLiteral("S"), QStringLiteral("Общая площадь, га")},
        {QStringLiteral("Spall"), QStringLiteral("Площадь водонепроницаемых покрытий, га")},
        {QStringLiteral("Sp"), QStringLiteral("Площадь, подвергаемая мойке, га")},
        {QStringLiteral("vozvrat"), QStringLiteral("Возврат стока, %")},
        {QStringLiteral("mtv"), QStringLiteral("Вывезено снега, т")},
        {QStringLiteral("Vd"), QStringLiteral("Объем дождевого стока, м3")},
        {QStringLiteral("Vt"), QStringLiteral("Объем талого стока, м3")},
        {QStringLiteral("Vp"), QStringLiteral("Объем поливомоечного стока, м3")},
        {QStringLiteral("q"), QStringLiteral("Расход воды на мойку, л/м2")},
        {QStringLiteral("Np"), QStringLiteral("Число моек в год")},
        {QStringLiteral("region"), QStringLiteral("Субъект РФ")},
        {QStringLiteral("city"), QStringLiteral("Город")},
        {QStringLiteral("q20"), QStringLiteral("q20")},
        {QStringLiteral("zone"), QStringLiteral("Зона")},
        {QStringLiteral("Kq"), QStringLiteral("Kq")},
        {QStringLiteral("Kt"), QStringLiteral("Kt")},
        {QStringLiteral("Hd"), QStringLiteral("Слой осадков за теплый период, мм")},
        {QStringLiteral("Ht"), QStringLiteral("Слой осадков за холодный период, мм")},
        {QStringLiteral("autoFill"), QStringLiteral("Автозаполение")},
    };
    return fields;
}

QString caption(const QString& key)
{
    for (const InputField& f : inputFields()) {
        if (f.key == key)
            return f.caption;
    }
    return key;
}

QString flagText(bool on)
{
    return on ? QStringLiteral("да") : QStringLiteral("нет");
}

bool flagOn(const QString& text)
{
    return text == QStringLiteral("да");
}

} // namespace drenolit::journal
