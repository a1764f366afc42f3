/*
 * Builds, once, the table that ties each calculation input to its key, journal caption, form
 * control, record column and CalculationInput member, and answers look-ups into it by column,
 * control or member. The helpers differ only in kind and in which member pointer they set: picked
 * and typed fill the text pointer, flag fills the flag pointer. The list is a function-local
 * static, so its elements keep their addresses for the rest of the program and the look-ups can
 * hand out pointers into it.
 */
#include "calc/InputFields.h"

namespace drenolit::calc {

namespace {

using In = CalculationInput;

// A null column becomes an empty QString, which inputOfColumn skips, so such inputs are never
// found by column.
InputField picked(const char16_t* key, const char16_t* caption, const char16_t* control, const char16_t* column,
                  QString In::*member)
{
    return {QString::fromUtf16(key),
            QString::fromUtf16(caption),
            QString::fromUtf16(control),
            column ? QString::fromUtf16(column) : QString(),
            InputKind::Pick,
            member,
            nullptr};
}

// Reuses picked for the names and member and only replaces the kind, which is Number unless the
// caller passes Year.
InputField typed(const char16_t* key, const char16_t* caption, const char16_t* control, const char16_t* column,
                 QString In::*member, InputKind kind = InputKind::Number)
{
    InputField f = picked(key, caption, control, column, member);
    f.kind = kind;
    return f;
}

// Sets only the flag pointer and the kind Flag; the text pointer stays null.
InputField flag(const char16_t* key, const char16_t* caption, const char16_t* control, const char16_t* column,
                bool In::*member)
{
    return {QString::fromUtf16(key),
            QString::fromUtf16(caption),
            QString::fromUtf16(control),
            column ? QString::fromUtf16(column) : QString(),
            InputKind::Flag,
            nullptr,
            member};
}

} // namespace

const QList<InputField>& inputFields()
{
    // The order here is the form's order; entries with a null column (the three concentration
    // buttons, q20, zone, autoFill) have no record field of their own.
    static const QList<InputField> fields{
        picked(u"territoryType", u"Тип территории", u"sComboBox8", u"obj_type", &In::territoryType),
        picked(u"enterpriseKind", u"Тип предприятия", u"sComboBox9", u"obj_name", &In::enterpriseKind),
        // The record keeps the three buttons as one field, conc.
        flag(u"concMax", u"Концентрации максимальные", u"sRadioButton6", nullptr, &In::concMax),
        flag(u"concMed", u"Концентрации средние", u"sRadioButton7", nullptr, &In::concMed),
        flag(u"concMin", u"Концентрации минимальные", u"sRadioButton5", nullptr, &In::concMin),
        flag(u"specific", u"Учет специфических веществ", u"sCheckBox2", u"spec_uchet", &In::specific),
        flag(u"background", u"Учет фоновых веществ", u"sCheckBox6", u"phonov_uchet", &In::background),
        flag(u"withinLimits", u"В пределах разрешения", u"sCheckBox4", u"within_limits", &In::withinLimits),
        flag(u"quarterly", u"Квартальный расчет", u"sCheckBox5", u"Quarterly", &In::quarterly),
        typed(u"year", u"Год", u"sEdit15", u"QYear", &In::year, InputKind::Year),
        picked(u"quarter", u"Квартал", u"sComboBox4", u"quarter", &In::quarter),
        flag(u"manualVolumes", u"Ручной ввод объемов стока", u"sCheckBox1", u"ruch", &In::manualVolumes),
        typed(u"S", u"Общая площадь, га", u"sEdit5", u"S", &In::S),
        typed(u"Spall", u"Площадь водонепроницаемых покрытий, га", u"sEdit14", u"Spall", &In::Spall),
        typed(u"Sp", u"Площадь, подвергаемая мойке, га", u"sEdit7", u"Sp", &In::Sp),
        typed(u"vozvrat", u"Возврат стока, %", u"sEdit6", u"vozvrat", &In::vozvrat),
        typed(u"mtv", u"Вывезено снега, т", u"sEdit11", u"mtv", &In::mtv),
        typed(u"Vd", u"Объем дождевого стока, м3", u"sEdit8", u"Vd", &In::Vd),
        typed(u"Vt", u"Объем талого стока, м3", u"sEdit12", u"Vt", &In::Vt),
        typed(u"Vp", u"Объем поливомоечного стока, м3", u"sEdit13", u"Vp", &In::Vp),
        typed(u"q", u"Расход воды на мойку, л/м2", u"sEdit9", u"q", &In::q),
        typed(u"Np", u"Число моек в год", u"sEdit10", u"Np", &In::Np),
        picked(u"region", u"Субъект РФ", u"sComboBox2", u"subj", &In::region),
        picked(u"city", u"Город", u"sComboBox1", u"subj_name", &In::city),
        // The record's q20 is the intensity the calculation used, not the list's text.
        picked(u"q20", u"Интенсивность дождя q20, л/с на 1 га", u"sComboBox6", nullptr, &In::q20),
        picked(u"zone", u"Зона по условиям весеннего стока", u"sComboBox7", nullptr, &In::zone),
        typed(u"Kq", u"Коэффициент Kq", u"sEdit3", u"Kq", &In::Kq),
        typed(u"Kt", u"Коэффициент Kt", u"sEdit4", u"Kt", &In::Kt),
        typed(u"Hd", u"Слой осадков за теплый период, мм", u"sEdit1", u"Hd", &In::Hd),
        typed(u"Ht", u"Слой осадков за холодный период, мм", u"sEdit2", u"Ht", &In::Ht),
        flag(u"autoFill", u"Автозаполнение климатических коэффициентов", u"sCheckBox3", nullptr, &In::autoFill),
    };
    return fields;
}

const InputField* inputOfColumn(const QString& column)
{
    // The first match wins, and case is ignored, so "quarterly" finds the Quarterly field.
    for (const InputField& f : inputFields()) {
        if (!f.column.isEmpty() && f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

const InputField* inputOfControl(const QString& control)
{
    for (const InputField& f : inputFields()) {
        // Exact, case-sensitive match of the control name.
        if (f.control == control)
            return &f;
    }
    return nullptr;
}

QString controlOf(QString CalculationInput::*text)
{
    for (const InputField& f : inputFields()) {
        // Compares member pointers; flag entries hold a null text pointer and never match a real
        // member.
        if (f.text == text)
            return f.control;
    }
    // Reached only for a member absent from the table; in release builds it returns an empty
    // control name.
    Q_ASSERT(false);
    return {};
}

} // namespace drenolit::calc
