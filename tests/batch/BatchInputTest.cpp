// The batch input in-process: reading the CSV file, and filling a case the way the input form is
// filled, on a real database copy.

#include "batch/CaseInput.h"
#include "batch/CsvInput.h"
#include "calc/Calculation.h"
#include "store/ConnectionSettings.h"
#include "store/Database.h"
#include "store/Error.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace drenolit;
using namespace drenolit::batch;

namespace {

struct ReadLine final
{
    int line;
    std::map<QString, QString> values; // by column name; absent columns and empty cells left out
    QString problem;

    bool operator==(const ReadLine&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ReadLine& l)
{
    os << "line " << l.line << " {";
    for (const auto& [k, v] : l.values)
        os << k.toStdString() << "=" << v.toStdString() << " ";
    return os << "} " << l.problem.toStdString();
}

std::vector<ReadLine> readAll(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvInput input(buffer, QStringLiteral("in.csv"));
    std::vector<ReadLine> lines;
    while (const auto line = input.next()) {
        ReadLine read{line->line, {}, line->problem};
        for (int c = 0; c < columnCount; ++c) {
            if (const auto& v = value(line->values, static_cast<Column>(c)))
                read.values[columnName(static_cast<Column>(c))] = *v;
        }
        lines.push_back(read);
    }
    return lines;
}

QString headerError(const QByteArray& bytes)
{
    try {
        readAll(bytes);
    } catch (const Error& e) {
        return e.text();
    }
    return {};
}

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(CsvInput, ReadsWhatSpreadsheetsWrite)
{
    // Byte-order mark, CRLF, blank lines, names in any case, a trailing separator, values trimmed,
    // quoted values holding the separator, a quote and a line break.
    const QByteArray file = "\xEF\xBB\xBF"
                            "CASE; Obj_Name ;s;\r\n"
                            "\r\n"
                            "a1;\"Нефте;база\";1.5;\r\n"
                            "\"a \"\"2\"\"\";\"две\r\nстроки\";;\r\n"
                            "   \r\n"
                            "a3; Нефтебаза ;2;\r\n";
    const std::vector<ReadLine> expected{
        {3, {{u("case"), u("a1")}, {u("obj_name"), u("Нефте;база")}, {u("S"), u("1.5")}}, {}},
        {4, {{u("case"), u("a \"2\"")}, {u("obj_name"), u("две\nстроки")}}, {}},
        {7, {{u("case"), u("a3")}, {u("obj_name"), u("Нефтебаза")}, {u("S"), u("2")}}, {}},
    };
    EXPECT_EQ(readAll(file), expected);
}

TEST(CsvInput, ALineItCannotReadIsACaseWithItsProblem)
{
    const std::vector<ReadLine> lines = readAll("case;S\n"
                                                "a;1;2\n"
                                                "b\xC0\xC1;1\n"
                                                "c;3\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].problem, u("в строке значений: 3, а столбцов в заголовке: 2"));
    EXPECT_EQ(lines[1].problem, u("строка не в кодировке UTF-8"));
    EXPECT_EQ(lines[2], (ReadLine{4, {{u("case"), u("c")}, {u("S"), u("3")}}, {}}));
}

TEST(CsvInput, AHeaderItCannotUseStopsTheRun)
{
    const std::pair<QByteArray, const char*> rows[] = {
        {"", "Файл «in.csv» пуст: в нем нет строки заголовка с названиями столбцов."},
        {"\n\n  \n", "Файл «in.csv» пуст: в нем нет строки заголовка с названиями столбцов."},
        {"case,obj_name,S\na,b,1\n", "В файле «in.csv» столбцы разделены знаком «,», а нужна точка с запятой «;»."},
        {"case\tobj_name\n", "В файле «in.csv» столбцы разделены знаком «табуляция», а нужна точка с запятой «;»."},
        {"case;obj_name;площадь\n", "В файле «in.csv» неизвестный столбец «площадь». Допустимые столбцы: case, "
                                    "obj_type, obj_name, subj, subj_name, Hd, Ht, Kq, Kt, S, Spall, Sp, mtv, "
                                    "vozvrat, q, Np, conc, spec_uchet, phonov_uchet, within_limits, Quarterly, "
                                    "QYear, quarter, ruch, Vd, Vt, Vp, group."},
        {"case;S;s\n", "В файле «in.csv» столбец «s» указан дважды."},
        {"case;\xCF\xEB\xEE\xF9\xE0\xE4\xFC\n", "Файл «in.csv» не в кодировке UTF-8: сохраните его как «CSV UTF-8»."},
    };
    for (const auto& [file, message] : rows)
        EXPECT_EQ(headerError(file), u(message)) << file.toStdString();
}

class PrepareCase : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(file.isValid()); }

    std::variant<Refusal, PreparedCase> prepare(std::initializer_list<std::pair<Column, const char*>> given)
    {
        ColumnValues values;
        for (const auto& [column, text] : given)
            values[static_cast<std::size_t>(column)] = u(text);
        return prepareCase(values, reference);
    }

    calc::CalculationInput prepared(std::initializer_list<std::pair<Column, const char*>> given)
    {
        auto result = prepare(given);
        if (const Refusal* r = std::get_if<Refusal>(&result)) {
            ADD_FAILURE() << r->headline.toStdString() << " " << r->detail.toStdString();
            return {};
        }
        return std::get<PreparedCase>(result).input;
    }

    test::TestDatabase file;
    Database db{[this] {
        ConnectionSettings s;
        s.database = file.path();
        return s;
    }()};
    calc::CalculationStatements statements{db};
    Reference reference{db, statements};
};

TEST_F(PrepareCase, RegionAndCityFillTheClimateAsTheAutoFillDoes)
{
    // A region alone picks its first city, as a pick in the region list does.
    const calc::CalculationInput region =
        prepared({{Column::ObjName, "Нефтебаза"}, {Column::Subj, "Ленинградская область"}});
    EXPECT_EQ(region.city, u("Санкт-Петербург"));
    EXPECT_EQ(QStringList({region.Hd, region.Ht, region.Kq, region.Kt, region.q20, region.zone}),
              QStringList({u("430"), u("220"), u("0,78"), u("0,47"), u("60"), u("1")}));

    // A city alone finds its region.
    const calc::CalculationInput city = prepared({{Column::ObjName, "Нефтебаза"}, {Column::SubjName, "Москва"}});
    EXPECT_EQ(city.region, u("Московская область"));
    EXPECT_EQ(QStringList({city.Hd, city.Ht, city.Kq, city.Kt}),
              QStringList({u("450"), u("200"), u("0,71"), u("0,56")}));
    EXPECT_TRUE(city.autoFill);

    // Explicit coefficients are typed over the city's, with a point taken as the comma.
    const calc::CalculationInput typed = prepared(
        {{Column::ObjName, "Нефтебаза"}, {Column::SubjName, "Москва"}, {Column::Kq, "0.96"}, {Column::Ht, "210,5"}});
    EXPECT_EQ(QStringList({typed.Hd, typed.Ht, typed.Kq, typed.Kt, typed.q20}),
              QStringList({u("450"), u("210,5"), u("0,96"), u("0,56"), u("20")}));
    EXPECT_FALSE(typed.autoFill);
}

TEST_F(PrepareCase, TheKindsTerritoryTypeIsFoundWhenMissing)
{
    EXPECT_EQ(prepared({{Column::ObjName, "Птицефабрика"}}).territoryType,
              u("Сельскохозяйственные производственного назначения"));
}

TEST_F(PrepareCase, ValuesTheFormCouldNotHoldAreRefused)
{
    struct Row final
    {
        std::initializer_list<std::pair<Column, const char*>> given;
        Refusal refusal;
    };
    const Row rows[] = {
        {{{Column::Subj, "Ленинградская область"}},
         {u("Не указан тип предприятия"), u("Заполните столбец obj_name."), {Column::ObjName}}},
        {{{Column::ObjName, "Завод"}},
         {u("Неизвестный тип предприятия «Завод»"),
          u("Такого типа предприятия нет в базе данных."),
          {Column::ObjName}}},
        {{{Column::ObjType, "Лесные"}, {Column::ObjName, "Нефтебаза"}},
         {u("Неизвестный тип территории «Лесные»"),
          u("В базе данных нет предприятий этого типа территории."),
          {Column::ObjType}}},
        {{{Column::ObjType, "Непромышленные"}, {Column::ObjName, "Нефтебаза"}},
         {u("Тип предприятия «Нефтебаза» не относится к типу территории «Непромышленные»"),
          u("Он относится к типу территории «Промышленно-урбанизированные»."),
          {Column::ObjType, Column::ObjName}}},
        {{{Column::ObjName, "Нефтебаза"}, {Column::SubjName, "Атлантида"}},
         {u("Неизвестный город «Атлантида»"), u("Такого города нет в базе данных."), {Column::SubjName}}},
        {{{Column::ObjName, "Нефтебаза"}, {Column::Subj, "Марс"}},
         {u("Неизвестный субъект РФ «Марс»"), u("В базе данных нет городов этого субъекта."), {Column::Subj}}},
        {{{Column::ObjName, "Нефтебаза"}, {Column::Subj, "Оренбургская область"}, {Column::SubjName, "Москва"}},
         {u("Город «Москва» не найден в субъекте РФ «Оренбургская область»"),
          u("Города этого субъекта: Оренбург, Сорочинск, Кувандык."),
          {Column::Subj, Column::SubjName}}},
        {{{Column::ObjName, "Нефтебаза"}, {Column::Conc, "avg"}},
         {u("В столбце conc допустимы значения min, med и max, указано «avg»"), {}, {Column::Conc}}},
        {{{Column::ObjName, "Нефтебаза"}, {Column::Ruch, "да"}},
         {u("В столбце ruch допустимы только 0 и 1, указано «да»"), {}, {Column::Ruch}}},
        {{{Column::ObjName, "Нефтебаза"}, {Column::Quarter, "5"}},
         {u("В столбце quarter допустимы кварталы 1, 2, 3 и 4, указано «5»"), {}, {Column::Quarter}}},
        // The year field holds digits only and stops at 2050.
        {{{Column::ObjName, "Нефтебаза"}, {Column::QYear, "2051"}},
         {u("Необходимо ввести корректные данные для расчета."),
          u("Диапазон значение от 2005 г. до 2050 г."),
          {Column::QYear}}},
        {{{Column::ObjName, "Нефтебаза"}, {Column::QYear, "2011.5"}},
         {u("Необходимо ввести корректные данные для расчета."),
          u("Диапазон значение от 2005 г. до 2050 г."),
          {Column::QYear}}},
    };
    for (const Row& row : rows) {
        const auto result = prepare(row.given);
        ASSERT_TRUE(std::holds_alternative<Refusal>(result)) << row.refusal.headline.toStdString();
        const Refusal& r = std::get<Refusal>(result);
        EXPECT_EQ(r.headline, row.refusal.headline);
        EXPECT_EQ(r.detail, row.refusal.detail);
        EXPECT_EQ(r.columns, row.refusal.columns) << row.refusal.headline.toStdString();
    }
}

} // namespace
