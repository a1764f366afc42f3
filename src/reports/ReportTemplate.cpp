/*
 * Builds the two report layouts as data for the renderer. Each is a list of bands of objects
 * placed in mm from the left of the text area and the top of their band, each object with a style
 * made by chaining copy-and-change calls on two base fonts. Both list their bands in print order:
 * the title, a period line, the source data, then four runoff sections. Each section is a heading
 * band with its table heads along its bottom, followed by a data band repeated once per results
 * row. reportTemplate builds both templates on its first call. periodObjects names what is left
 * out when no period is shown.
 */
#include "reports/ReportTemplate.h"

#include <array>

namespace drenolit::reports {

// Each modifier changes one field of a copy and returns it, so a shared base such as tnr12 stays
// as it is while calls chain: tnr12.bold().underlined() is bold and underlined, and tnr12 is
// neither.
Style Style::bold() const
{
    Style s = *this;
    s.isBold = true;
    return s;
}

Style Style::centred() const
{
    Style s = *this;
    s.align = RtfAlign::Centre;
    return s;
}

Style Style::right() const
{
    Style s = *this;
    s.align = RtfAlign::Right;
    return s;
}

Style Style::justified() const
{
    Style s = *this;
    s.align = RtfAlign::Justify;
    return s;
}

Style Style::middle() const
{
    Style s = *this;
    s.isMiddle = true;
    return s;
}

Style Style::underlined() const
{
    Style s = *this;
    s.frame = Frame::Underline;
    return s;
}

Style Style::boxed() const
{
    Style s = *this;
    s.frame = Frame::Box;
    return s;
}

// The colour components are stored as given, with no range check.
Style Style::shaded(int red, int green, int blue) const
{
    Style s = *this;
    s.shading = RtfColour{red, green, blue};
    return s;
}

Style Style::spacedBy(int twips) const
{
    Style s = *this;
    s.spacing = twips;
    return s;
}

namespace {

// Every field other than font and size keeps the value Style gives it by default.
Style font(RtfFont font, int points)
{
    Style s;
    s.font = font;
    s.points = points;
    return s;
}

const Style tnr12 = font(RtfFont::TimesNewRoman, 12);
const Style arial10 = font(RtfFont::Arial, 10);

TemplateObject text(const QString& content, Geometry g, Style s, const QString& name = {})
{
    // Text objects get Dataset::Record, but the renderer prints a text's content as it stands and
    // never reads a dataset for it.
    return {TemplateObject::Kind::Text, content, Dataset::Record, g, s, name};
}

// A field of the calculation record.
TemplateObject field(const QString& fieldName, Geometry g, Style s, const QString& name = {})
{
    return {TemplateObject::Kind::Field, fieldName, Dataset::Record, g, s, name};
}

Band band(BandRole role, Dataset dataset, double height, QList<TemplateObject> objects)
{
    // The objects are moved into the band, not copied.
    return {role, dataset, height, std::move(objects)};
}

// One column of a results table: its head and the field its cells print.
struct Column final
{
    // Left edge and width in mm. Every table's columns tile the 160 mm from 0 with no gap; for the
    // rain table that is 0+22, 22+66=88, 88+28=116 and 116+44=160.
    double x;
    double w;
    QString head;
    QString field;
    RtfAlign cellAlign;
    // Lets a head carry an object name; the renderer checks names only against the template's
    // periodObjects.
    QString headName = {};
};
using Table = std::array<Column, 4>;

// The code and name heads break onto a second line at their "\n" inside these 9 mm; each results
// row takes 5 mm.
constexpr double headHeight = 9;
constexpr double rowHeight = 5;

// The heads stand at the bottom of the section's heading band.
void appendHeads(QList<TemplateObject>& objects, double y, const Table& table)
{
    for (const Column& c : table)
        objects.append(text(c.head, {c.x, y, c.w, headHeight}, arial10.centred().boxed(), c.headName));
}

Band tableBand(const Table& table)
{
    QList<TemplateObject> cells;
    for (const Column& c : table) {
        Style s = arial10.boxed();
        // Cells take the column's alignment, while heads are always centred.
        s.align = c.cellAlign;
        cells.append({TemplateObject::Kind::Field, c.field, Dataset::Results, {c.x, 0, c.w, rowHeight}, s, QString()});
    }
    // A Data band over Results is placed once per results row, so the table grows by 5 mm a row
    // and is absent with no rows.
    return band(BandRole::Data, Dataset::Results, rowHeight, cells);
}

Band headingBand(double height, QList<TemplateObject> objects, double headsY, const Table& table)
{
    // Every caller passes headsY as the band height minus headHeight (81 and 72, 42 and 33, and so
    // on), so the heads end on the band's bottom edge, directly above the first table row.
    appendHeads(objects, headsY, table);
    // A Header over Results prints the whole section, captions and formulas included, only when
    // there are results rows.
    return band(BandRole::Header, Dataset::Results, height, std::move(objects));
}

const RtfPage page{210, 3000, 30, 20, 20, 20};

const QString codeHead = QStringLiteral("Код \nвещества");
const QString nameHead = QStringLiteral("Наименование \nвещества");
const QString massHead = QStringLiteral("Масса, т");
const QString pdsHead = QStringLiteral("ПДС, т");

const QString titleText = QStringLiteral("РАСЧЕТ МАССЫ НЕОРГАНИЗОВАННОГО СБРОСА ЗАГРЯЗНЯЮЩИХ ВЕЩЕСТВ В ВОДНЫЕ ОБЪЕКТЫ");
const QString sourceHeading = QStringLiteral("Исходные данные");
const QString territoryCaption = QStringLiteral("Тип территории");
const QString kindCaption = QStringLiteral("Тип предприятия");
const QString quarterlyNote =
    QStringLiteral("Для пересчета годовых значений в квартальные, массы загрязняющих веществ умножены на "
                   "коэффициент: (число дней в квартале/число дней в году)");

const QString rainHeading = QStringLiteral("Расчет дождевого стока");
const QString rainVolumeCaption = QStringLiteral("Объем стока дождевых вод Vд, м3");
const QString rainMassCaption = QStringLiteral("Масса сброса вещества в дождевом стоке определяется");
const QString rainMassFormula = QStringLiteral("Vд * Сд");
const QString rainResults =
    QStringLiteral("Результаты расчета массы загрязняющих веществ, содержащихся в дождевом стоке");

const QString meltHeading = QStringLiteral("Расчет талого стока");
const QString meltVolumeCaption = QStringLiteral("Объем стока талых вод Vт, м3");
const QString meltMassCaption = QStringLiteral("Масса сброса вещества в талом стоке определяется");
const QString meltMassFormula = QStringLiteral("Vт * Ст");
const QString meltResults = QStringLiteral("Результаты расчета массы загрязняющих веществ, содержащихся в талом стоке");

const QString washingHeading = QStringLiteral("Расчет стока поливомоечных вод");
const QString washingVolumeCaption = QStringLiteral("Объем стока поливомоечных вод Vп, м3");
const QString washingMassFormula = QStringLiteral("Vп * Сп");
const QString washingResults = QStringLiteral("Результаты расчета массы загрязняющих веществ в поливомоечном стоке");

const QString totalHeading = QStringLiteral("Расчет общего стока");
const QString totalVolumeCaption = QStringLiteral("Общий объем стока, м3");
const QString totalResults = QStringLiteral("Результаты расчета сумарной массы загрязняющих веществ в стоке, "
                                            "включающем поливомоечные, дождевые и талые воды");

// These are built from tnr12 and arial10; within one file, namespace-scope objects are initialized
// in the order they are defined, so a derived style has to come after its base.
const Style sectionHeading = tnr12.bold().underlined().shaded(216, 216, 216);
const Style sourceHeadingStyle = tnr12.bold().underlined().shaded(228, 228, 228);
const Style value = arial10.centred().underlined();
const Style formula = tnr12.centred().underlined();

Band titleBand()
{
    // The object is centred in the band: 8 mm in from both sides of the 160 mm line.
    return band(BandRole::Title, Dataset::Record, 11, {text(titleText, {8, 0, 144, 10}, tnr12.bold().centred())});
}

// "за <quarter> квартал <year> года" at the right-hand side; the "квартал" object is named
// differently in the two templates.
Band periodLine(double height, const QString& quarterWordName)
{
    // All five objects are named, and each template lists all five in periodObjects, so without a
    // period the line prints blank but keeps its height. The gap cells fill 0 to 81, 101 to 104
    // and 121 to 123.
    return band(BandRole::PageHeader, Dataset::Record, height,
                {
                    text(QStringLiteral("за\n "), {81, 0, 6, 5}, arial10, QStringLiteral("Memo52")),
                    field(QStringLiteral("quarter"), {87, 0, 14, 5}, value, QStringLiteral("Memo54")),
                    text(QStringLiteral("квартал"), {104, 0, 17, 5}, arial10, quarterWordName),
                    field(QStringLiteral("QYear"), {123, 0, 26, 5}, value, QStringLiteral("Memo53")),
                    text(QStringLiteral("года"), {149, 0, 11, 5}, arial10.right(), QStringLiteral("Memo56")),
                });
}

Band sourceHeadingBand(double height)
{
    // A single object 160 mm wide and 5 high. In the manual template's 6 mm band, a blank 1 mm
    // strip follows it.
    return band(BandRole::Header, Dataset::Record, height, {text(sourceHeading, {0, 0, 160, 5}, sourceHeadingStyle)});
}

Table rainTable(const QString& concentrationHead, const QString& concentrationField)
{
    return {{
        {0, 22, codeHead, QStringLiteral("subs_code"), RtfAlign::Centre},
        {22, 66, nameHead, QStringLiteral("NAME"), RtfAlign::Left},
        {88, 28, concentrationHead, concentrationField, RtfAlign::Centre},
        {116, 44, massHead, QStringLiteral("d_massa"), RtfAlign::Centre},
    }};
}

// Shared by both templates, with code and name 26 and 62 wide against the rain table's 22 and 66.
const Table meltTable{{
    {0, 26, codeHead, QStringLiteral("subs_code"), RtfAlign::Centre},
    {26, 62, nameHead, QStringLiteral("NAME"), RtfAlign::Left},
    {88, 28, QStringLiteral("Концентрация\nСт, мг/л"), QStringLiteral("temp_conc_t"), RtfAlign::Centre},
    {116, 44, massHead, QStringLiteral("t_massa"), RtfAlign::Centre},
}};

const Table washingTable{{
    {0, 26, codeHead, QStringLiteral("subs_code"), RtfAlign::Centre},
    {26, 62, nameHead, QStringLiteral("NAME"), RtfAlign::Left},
    {88, 28, QStringLiteral("Концентрация\nСп, мг/л"), QStringLiteral("temp_conc_p"), RtfAlign::Centre},
    {116, 44, massHead, QStringLiteral("p_massa"), RtfAlign::Centre},
}};

ReportTemplate fullTemplate()
{
    const Table rain = rainTable(QStringLiteral("Концентрация\nСд, мг/л"), QStringLiteral("TEMP_CONC_D"));
    // Columns end at 26, 83, 122 and 160; the manual template splits the same width at 26, 92, 126
    // and 160.
    const Table total{{
        {0, 26, codeHead, QStringLiteral("subs_code"), RtfAlign::Centre},
        {26, 57, nameHead, QStringLiteral("NAME"), RtfAlign::Left},
        {83, 39, massHead, QStringLiteral("massa"), RtfAlign::Centre},
        {122, 38, pdsHead, QStringLiteral("PDS"), RtfAlign::Centre},
    }};

    ReportTemplate t;
    t.name = QStringLiteral("frxReport1");
    t.page = page;
    // Here the quarter word is Memo23. Memo29, in this template the caption of S, is not listed
    // and always prints.
    t.periodObjects = {QStringLiteral("Memo52"), QStringLiteral("Memo54"), QStringLiteral("Memo23"),
                       QStringLiteral("Memo53"), QStringLiteral("Memo56"), QStringLiteral("Memo57")};
    // In the record band the caption of Sp spans 27 to 37 while Sp sits at 32 to 37, so the strips
    // are cut at 27, 32 and 37. The caption starts a merge in the first strip and continues in the
    // second beside the value, which shares its bottom 5 mm; Kq and Kin sit the same way. Memo57's
    // note, hidden without a period, leaves 10 mm blank.
    t.bands = {
        titleBand(),
        periodLine(7, QStringLiteral("Memo23")),
        sourceHeadingBand(5),
        band(
            BandRole::Data, Dataset::Record, 57,
            {
                text(territoryCaption, {0, 1, 33, 5}, tnr12),
                field(QStringLiteral("obj_type"), {33, 1, 127, 5}, value),
                text(kindCaption, {0, 7, 33, 5}, tnr12),
                field(QStringLiteral("obj_name"), {33, 7, 127, 5}, value),
                text(QStringLiteral("Общая площадь территории S, га"), {0, 13, 64, 5}, tnr12, QStringLiteral("Memo29")),
                field(QStringLiteral("S"), {64, 13, 26, 5}, value),
                text(QStringLiteral("Общая площадь водонепроницаемых покрытий Sв, га"), {0, 20, 101, 7}, tnr12),
                field(QStringLiteral("Spall"), {101, 20, 29, 7}, value),
                text(QStringLiteral("Площадь водонепроницаемых покрытий, подвергающихся мокрой уборке Sп, га"),
                     {0, 27, 76, 10}, tnr12),
                field(QStringLiteral("Sp"), {76, 32, 25, 5}, value),
                text(QStringLiteral("Возврат ливневых вод в систему техводоснабжения r, %"), {0, 38, 104, 6}, tnr12),
                field(QStringLiteral("vozvrat"), {104, 38, 26, 6}, value),
                text(quarterlyNote, {0, 45, 160, 10}, tnr12, QStringLiteral("Memo57")),
            }),
        headingBand(81,
                    {
                        text(rainHeading, {0, 4, 160, 6}, sectionHeading),
                        text(QStringLiteral("Слой осадков за теплый период Нд, мм"), {0, 11, 74, 6}, tnr12),
                        field(QStringLiteral("Hd"), {74, 11, 22, 6}, value),
                        text(QStringLiteral("Коэффициент, учитывающий объем стока дождевых вод в зависимости от "
                                            "интенсивности дождя Kq"),
                             {0, 17, 97, 10}, tnr12),
                        field(QStringLiteral("Kq"), {97, 22, 25, 5}, value),
                        text(QStringLiteral("Коэффициент, учитывающий интенсивность дождевого стока от степени "
                                            "распространения водонепроницаемых поверхностей Кин"),
                             {0, 28, 122, 11}, tnr12),
                        field(QStringLiteral("Kin"), {122, 34, 38, 5}, value),
                        text(QStringLiteral("Объем стока дождевых вод Vд определяется"), {0, 39, 83, 5}, tnr12),
                        text(QStringLiteral("2,5 * Hд * Kq * Кин * S * (1 - r/100%)"), {83, 39, 77, 5}, formula),
                        text(rainVolumeCaption, {0, 45, 68, 5}, tnr12),
                        field(QStringLiteral("Vd"), {83, 45, 49, 5}, value.bold().middle()),
                        text(rainMassCaption, {0, 51, 109, 5}, tnr12),
                        text(rainMassFormula, {109, 51, 18, 5}, formula),
                        text(rainResults, {0, 61, 149, 10}, tnr12.bold()),
                    },
                    72, rain),
        tableBand(rain),
        headingBand(
            84,
            {
                text(meltHeading, {0, 10, 160, 6}, sectionHeading),
                text(QStringLiteral("Слой осадков за холодный период  Нт, мм"), {0, 17, 79, 5}, tnr12),
                field(QStringLiteral("Ht"), {79, 17, 24, 5}, value),
                text(QStringLiteral("Коэффициент, учитывающий объем талых вод в зависимости от снеготаяния Кт"),
                     {0, 23, 80, 10}, tnr12),
                field(QStringLiteral("Kt"), {80, 28, 24, 5}, value),
                text(QStringLiteral("Коэффициент, учитывающий вывоз снега с территории Кп"), {0, 34, 109, 6}, tnr12),
                // A fixed text, not the coefficient of the calculation.
                text(QStringLiteral("10"), {109, 34, 13, 6}, value),
                // In Times New Roman 12 the caption is 1.5 mm wider than its object: slightly
                // condensed, the unit stays on the line instead of wrapping out of sight.
                text(QStringLiteral("Масса вывезенного снега  m, т"), {0, 40, 56, 5}, tnr12.spacedBy(-4)),
                field(QStringLiteral("mtv"), {56, 40, 29, 5}, value),
                text(QStringLiteral("Объем стока талых вод Vт определяется"), {0, 46, 77, 5}, tnr12),
                text(QStringLiteral("(Hт * Kт * Кп * S - m) * (1 - r/100%)"), {77, 46, 83, 5}, formula),
                text(meltVolumeCaption, {0, 52, 61, 5}, tnr12),
                field(QStringLiteral("Vt"), {77, 52, 42, 5}, value.bold()),
                text(meltMassCaption, {0, 58, 97, 5}, tnr12),
                text(meltMassFormula, {97, 58, 16, 5}, formula),
                // Reaches 30 mm past the right margin, so the line does not wrap.
                text(meltResults, {0, 66, 190, 6}, tnr12.bold()),
            },
            75, meltTable),
        tableBand(meltTable),
        headingBand(69,
                    {
                        text(washingHeading, {0, 9, 160, 6}, sectionHeading),
                        text(QStringLiteral("Расход воды на одну поливку (мойку) q, л/м2"), {0, 16, 84, 6}, tnr12),
                        field(QStringLiteral("q"), {84, 16, 23, 6}, value),
                        text(QStringLiteral("Количество поливок (моек) в год N, шт"), {0, 23, 74, 6}, tnr12),
                        field(QStringLiteral("Np"), {74, 23, 23, 6}, value),
                        text(QStringLiteral("Объем стока поливомоечных вод Vп определяется"), {0, 30, 95, 5}, tnr12),
                        text(QStringLiteral("10 * q * N * 0,5 * Sп * (1 - r/100%)"), {95.3, 30, 65, 4.8}, formula),
                        text(washingVolumeCaption, {0.3, 36.6, 81, 5}, tnr12),
                        field(QStringLiteral("Vp"), {81.5, 36.6, 30, 5}, value),
                        text(QStringLiteral("Масса сброса вещества в поливомоечном стоке определяется"),
                             {0, 43.3, 113, 5}, tnr12),
                        text(washingMassFormula, {113, 43.3, 16, 5}, formula),
                        text(washingResults, {0, 51, 190, 6}, tnr12.bold()),
                    },
                    60, washingTable),
        tableBand(washingTable),
        headingBand(42,
                    {
                        text(totalHeading, {0, 9, 160, 6}, sectionHeading),
                        text(totalVolumeCaption, {0, 16, 48, 5}, tnr12),
                        field(QStringLiteral("V"), {48, 16, 32, 5}, value.bold()),
                        text(totalResults, {0, 22, 160, 11}, tnr12.bold()),
                    },
                    33, total),
        tableBand(total),
    };
    // Positions need not be whole mm. In the washing section the formula at y 30, 4.8 high, beside
    // a caption 5 high adds a cut at 34.8, so a 0.2 mm strip holds the caption alone. The formula
    // reaching 160.3 is clipped at 160, and the captions at x 0.3 and 95.3 each get a gap cell of
    // 0.3 mm before them, because that exceeds epsilon.
    return t;
}

// The record band has only the two type captions and the note, and each section gives a volume and
// a mass formula without the inputs and coefficients the full template prints.
ReportTemplate manualTemplate()
{
    // Same columns as the full template's rain table; only the head, which has no line break, and
    // the spelling of the field name differ.
    const Table rain = rainTable(QStringLiteral("Концентрация Сд, мг/л"), QStringLiteral("temp_conc_d"));
    const Table total{{
        {0, 26, codeHead, QStringLiteral("subs_code"), RtfAlign::Centre},
        {26, 66, nameHead, QStringLiteral("NAME"), RtfAlign::Left},
        {92, 34, massHead, QStringLiteral("massa"), RtfAlign::Centre},
        {126, 34, pdsHead, QStringLiteral("PDS"), RtfAlign::Centre, QStringLiteral("Memo23")},
    }};

    ReportTemplate t;
    t.name = QStringLiteral("frxReport2");
    t.page = page;
    // Here Memo29 is the quarter word of the period line; the list holds the five period-line
    // objects and the note.
    t.periodObjects = {QStringLiteral("Memo52"), QStringLiteral("Memo54"), QStringLiteral("Memo29"),
                       QStringLiteral("Memo53"), QStringLiteral("Memo56"), QStringLiteral("Memo57")};
    t.bands = {
        titleBand(),
        periodLine(5, QStringLiteral("Memo29")),
        sourceHeadingBand(6),
        band(BandRole::Data, Dataset::Record, 25,
             {
                 text(territoryCaption, {0, 1, 33, 5}, tnr12),
                 field(QStringLiteral("obj_type"), {33, 1, 127, 5}, value),
                 text(kindCaption, {0, 7, 33, 5}, tnr12),
                 field(QStringLiteral("obj_name"), {33, 7, 127, 5}, value),
                 text(quarterlyNote, {0, 13, 160, 10}, tnr12.justified(), QStringLiteral("Memo57")),
             }),
        headingBand(41,
                    {
                        text(rainHeading, {0, 1, 160, 6}, sectionHeading),
                        text(rainVolumeCaption, {0, 8, 65, 5}, tnr12),
                        field(QStringLiteral("Vd"), {65, 8, 49, 5}, value.middle()),
                        text(rainMassCaption, {0, 14, 103, 5}, tnr12),
                        text(rainMassFormula, {103, 14, 17, 5}, formula),
                        text(rainResults, {0, 21, 138, 9}, tnr12.bold().justified()),
                    },
                    32, rain),
        tableBand(rain),
        headingBand(46,
                    {
                        text(meltHeading, {0, 9, 160, 6}, sectionHeading),
                        text(meltVolumeCaption, {0, 16, 60, 5}, tnr12),
                        field(QStringLiteral("Vt"), {60, 16, 42, 5}, value),
                        text(meltMassCaption, {0, 22, 96, 5}, tnr12),
                        text(meltMassFormula, {96, 22, 17, 5}, formula),
                        text(meltResults, {0, 29, 190, 6}, tnr12.bold()),
                    },
                    37, meltTable),
        tableBand(meltTable),
        headingBand(45,
                    {
                        text(washingHeading, {0, 9, 160, 6}, sectionHeading),
                        text(washingVolumeCaption, {0, 16, 77, 5}, tnr12),
                        field(QStringLiteral("Vp"), {77, 16, 30, 5}, value),
                        text(QStringLiteral("Масса сброса вещества в поливомоечном стоке m определяется"),
                             {0, 22, 117, 5}, tnr12),
                        text(washingMassFormula, {117, 22, 18, 5}, formula),
                        text(washingResults, {0, 28.4, 190, 6}, tnr12.bold()),
                    },
                    36, washingTable),
        tableBand(washingTable),
        headingBand(42,
                    {
                        text(totalHeading, {0, 7, 160, 6}, sectionHeading),
                        text(totalVolumeCaption, {0, 14, 48, 5}, tnr12),
                        field(QStringLiteral("V"), {48, 14, 32, 5}, value),
                        text(totalResults, {0, 20, 159, 11}, tnr12.bold()),
                    },
                    33, total),
        tableBand(total),
    };
    return t;
}

} // namespace

// Both templates are function-local statics, built together on the first call whatever kind it
// asks for. The language makes that first initialization thread-safe, and the references stay
// valid until the program ends. Any kind other than Full gets the manual template.
const ReportTemplate& reportTemplate(TemplateKind kind)
{
    static const ReportTemplate full = fullTemplate();
    static const ReportTemplate manual = manualTemplate();
    return kind == TemplateKind::Full ? full : manual;
}

} // namespace drenolit::reports
