/*
 * Converts a calculation input to and from a list of named texts for the journal, and gives a
 * Russian caption for each key. A single static table, in the form's order, pairs each key with
 * either a text member or a flag member of calc::CalculationInput through pointers to members.
 * inputsOf walks the table to write, inputFrom to read back, and inputFields exposes its keys and
 * captions. Flags are kept as the words да and нет.
 */
#include "journal/Inputs.h"

#include <QHash>

namespace drenolit::journal {

namespace {

// An input's key, caption and its member in the calculation input: a text or a flag.
struct Field final
{
    // In each table entry exactly one of text and flag is set; the conversions choose by whether
    // text is non-null.
    const char16_t* key;
    const char16_t* caption;
    QString calc::CalculationInput::*text = nullptr;
    bool calc::CalculationInput::*flag = nullptr;
};

// In the form's order.
const QList<Field>& fields()
{
    // Built on first use; this order is the order of inputsOf's output and of inputFields.
    static const QList<Field> f{
        {u"territoryType", u"Тип территории", &calc::CalculationInput::territoryType},
        {u"enterpriseKind", u"Тип предприятия", &calc::CalculationInput::enterpriseKind},
        {u"concMax", u"Концентрации максимальные", nullptr, &calc::CalculationInput::concMax},
        {u"concMed", u"Концентрации средние", nullptr, &calc::CalculationInput::concMed},
        {u"concMin", u"Концентрации минимальные", nullptr, &calc::CalculationInput::concMin},
        {u"specific", u"Учет специфических веществ", nullptr, &calc::CalculationInput::specific},
        {u"background", u"Учет фоновых веществ", nullptr, &calc::CalculationInput::background},
        {u"withinLimits", u"В пределах разрешения", nullptr, &calc::CalculationInput::withinLimits},
        {u"quarterly", u"Квартальный расчет", nullptr, &calc::CalculationInput::quarterly},
        {u"year", u"Год", &calc::CalculationInput::year},
        {u"quarter", u"Квартал", &calc::CalculationInput::quarter},
        {u"manualVolumes", u"Ручной ввод объемов стока", nullptr, &calc::CalculationInput::manualVolumes},
        {u"S", u"Общая площадь, га", &calc::CalculationInput::S},
        {u"Spall", u"Площадь водонепроницаемых покрытий, га", &calc::CalculationInput::Spall},
        {u"Sp", u"Площадь, подвергаемая мойке, га", &calc::CalculationInput::Sp},
        {u"vozvrat", u"Возврат стока, %", &calc::CalculationInput::vozvrat},
        {u"mtv", u"Вывезено снега, т", &calc::CalculationInput::mtv},
        {u"Vd", u"Объем дождевого стока, м3", &calc::CalculationInput::Vd},
        {u"Vt", u"Объем талого стока, м3", &calc::CalculationInput::Vt},
        {u"Vp", u"Объем поливомоечного стока, м3", &calc::CalculationInput::Vp},
        {u"q", u"Расход воды на мойку, л/м2", &calc::CalculationInput::q},
        {u"Np", u"Число моек в год", &calc::CalculationInput::Np},
        {u"region", u"Субъект РФ", &calc::CalculationInput::region},
        {u"city", u"Город", &calc::CalculationInput::city},
        {u"q20", u"Интенсивность дождя q20, л/с на 1 га", &calc::CalculationInput::q20},
        {u"zone", u"Зона по условиям весеннего стока", &calc::CalculationInput::zone},
        {u"Kq", u"Коэффициент Kq", &calc::CalculationInput::Kq},
        {u"Kt", u"Коэффициент Kt", &calc::CalculationInput::Kt},
        {u"Hd", u"Слой осадков за теплый период, мм", &calc::CalculationInput::Hd},
        {u"Ht", u"Слой осадков за холодный период, мм", &calc::CalculationInput::Ht},
        {u"autoFill", u"Автозаполнение климатических коэффициентов", nullptr, &calc::CalculationInput::autoFill},
    };
    return f;
}

} // namespace

const QList<InputField>& inputFields()
{
    // Converted once from the UTF-16 literals and kept for the program's lifetime.
    static const QList<InputField> list = [] {
        QList<InputField> out;
        for (const Field& f : fields())
            out << InputField{QString::fromUtf16(f.key), QString::fromUtf16(f.caption)};
        return out;
    }();
    return list;
}

QString caption(const QString& key)
{
    for (const InputField& f : inputFields()) {
        if (f.key == key)
            return f.caption;
    }
    // An unknown key serves as its own caption, as coefficientCaption does below.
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
    // Only the exact text да is on; empty text, нет and anything else read as off.
    return text == QStringLiteral("да");
}

QList<NamedValue> inputsOf(const calc::CalculationInput& v)
{
    QList<NamedValue> out;
    out.reserve(fields().size());
    for (const Field& f : fields())
        out << NamedValue{QString::fromUtf16(f.key), f.text ? v.*(f.text) : flagText(v.*(f.flag))};
    return out;
}

calc::CalculationInput inputFrom(const QList<NamedValue>& inputs)
{
    // If a key appears twice, the later value replaces the earlier one.
    QHash<QString, QString> byKey;
    for (const NamedValue& n : inputs)
        byKey.insert(n.name, n.value);
    calc::CalculationInput v;
    for (const Field& f : fields()) {
        // A key absent from the list reads as empty, which leaves a text member empty and a flag
        // off, so a partial list still loads.
        const QString text = byKey.value(QString::fromUtf16(f.key));
        if (f.text)
            v.*(f.text) = text;
        else
            v.*(f.flag) = flagOn(text);
    }
    return v;
}

} // namespace drenolit::journal
