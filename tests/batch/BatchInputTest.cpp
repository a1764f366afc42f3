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
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace drenolit;
using namespace drenolit::batch;

namespace {

// A comparable, printable snapshot of one case as the reader hands it back: the line the case
// starts on, its values keyed by column name, and the problem text, which is empty when the line
// was read cleanly.
struct ReadLine final
{
    int line;
    std::map<QString, QString> values; // by column name; absent columns and empty cells left out
    QString problem;

    // Defaulted equality compares the line, the whole map and the problem, so one EXPECT_EQ on a
    // vector of these checks the order, the content and the problems of every case at once.
    bool operator==(const ReadLine&) const = default;
};

// Lets gtest print a mismatched ReadLine readably; values come out in the map's key order, each
// followed by a space.
std::ostream& operator<<(std::ostream& os, const ReadLine& l)
{
    os << "line " << l.line << " {";
    for (const auto& [k, v] : l.values)
        os << k.toStdString() << "=" << v.toStdString() << " ";
    return os << "} " << l.problem.toStdString();
}

// Drains CsvInput over an in-memory buffer named "in.csv" until next() returns nothing. Each case
// is converted by asking value() for every column index from 0 to columnCount - 1. An Error thrown
// while reading, such as a bad header, reaches the caller unchanged.
std::vector<ReadLine> readAll(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvInput input(buffer, QStringLiteral("in.csv"));
    std::vector<ReadLine> lines;
    while (const auto line = input.next()) {
        // The line number and problem are copied as reported; the map starts empty and is filled
        // only for columns where value() yields something.
        ReadLine read{line->line, {}, line->problem};
        for (int c = 0; c < columnCount; ++c) {
            if (const auto& v = value(line->values, static_cast<Column>(c)))
                read.values[columnName(static_cast<Column>(c))] = *v;
        }
        lines.push_back(read);
    }
    return lines;
}

// Returns the text of the Error thrown while reading the whole file, or an empty string if none is
// thrown; the cases read are discarded, so table rows can compare messages directly.
QString headerError(const QByteArray& bytes)
{
    try {
        readAll(bytes);
    } catch (const Error& e) {
        return e.text();
    }
    return {};
}

// Expected values are Cyrillic, so literals are built from UTF-8 explicitly.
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

TEST(CsvInput, ALineItCannotReadIsACaseWithItsProblemAndTheNextLinesStayTheirOwn)
{
    // Longer than longestLine by 10, so the line holding it must be reported with a problem rather
    // than kept.
    const QByteArray longValue(longestLine + 10, 'x');
    // Each row has a name that is printed on failure, the raw file, and the cases expected back in
    // order.
    const struct
    {
        const char* name;
        QByteArray file;
        std::vector<ReadLine> expected;
    } rows[] = {
        {"a quote inside a value is a character of it",
         "case;S\nТруба 5\";1\nТруба 8\";2\n",
         {{2, {{u("case"), u("Труба 5\"")}, {u("S"), u("1")}}, {}},
          {3, {{u("case"), u("Труба 8\"")}, {u("S"), u("2")}}, {}}}},
        {"an opening quote never closed is its line's error",
         "case;S\n\"a;1\nb;2\nc;3\n",
         {{2, {}, u("кавычка в начале значения не закрыта")},
          {3, {{u("case"), u("b")}, {u("S"), u("2")}}, {}},
          {4, {{u("case"), u("c")}, {u("S"), u("3")}}, {}}}},
        {"a quote closing into more values than the header's is its line's error",
         "case;S\n\"a;1\nb\";2;3\nc;3\n",
         {{2, {}, u("кавычка в начале значения не закрыта")},
          {3, {}, u("в строке значений: 3, а столбцов в заголовке: 2")},
          {4, {{u("case"), u("c")}, {u("S"), u("3")}}, {}}}},
        {"what follows a closing quote is kept",
         "case;S\n\"a\"b;1\n",
         {{2, {{u("case"), u("ab")}, {u("S"), u("1")}}, {}}}},
        {"empty rows of a spreadsheet are skipped",
         "case;S\n;\n a;1\n\"\";\"\"\n ; \n",
         {{3, {{u("case"), u("a")}, {u("S"), u("1")}}, {}}}},
        {"another number of values",
         "case;S\na;1;2\nb;1\n",
         {{2, {}, u("в строке значений: 3, а столбцов в заголовке: 2")},
          {3, {{u("case"), u("b")}, {u("S"), u("1")}}, {}}}},
        {"a line over 1 MiB is read past, not kept",
         "case;S\n" + longValue + ";1\nb;2\n",
         {{2, {}, u("строка длиннее 1 МиБ")}, {3, {{u("case"), u("b")}, {u("S"), u("2")}}, {}}}},
        {"a quoted value over 1 MiB of lines",
         "case;S\n\"" + QByteArray(longestLine / 2, 'x') + "\n" + QByteArray(longestLine / 2, 'y') + "\n\";1\nb;2\n",
         {{2, {}, u("кавычка в начале значения не закрыта")},
          {3, {}, u("в строке значений: 1, а столбцов в заголовке: 2")},
          {4, {}, u("кавычка в начале значения не закрыта")},
          {5, {{u("case"), u("b")}, {u("S"), u("2")}}, {}}}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(readAll(row.file), row.expected) << row.name;
}

TEST(CsvInput, AFileNotInUtf8IsRefusedOnceAsAWhole)
{
    const QByteArray file = "case;S\na;1\n\xCF\xEB\xEE\xF9\xE0\xE4\xFC;2\n";
    // From a buffer the whole file is refused with notUtf8 for "in.csv", even though the line
    // before the offending one is plain ASCII.
    EXPECT_EQ(headerError(file), notUtf8(QStringLiteral("in.csv")));

    // A pipe, as standard input is, is read once: its encoding is found line by line.
    int ends[2];
    // The whole file goes into the pipe, and the write end is closed before reading, so the reader
    // meets end of input after the last line instead of waiting for more.
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], file.constData(), file.size()), file.size());
    ::close(ends[1]);
    QFile pipe;
    // AutoCloseHandle hands the read end to the QFile, which closes it when it is destroyed.
    ASSERT_TRUE(pipe.open(ends[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    CsvInput input(pipe, QStringLiteral("стандартный ввод"));
    // The first case, "a;1", comes back; the next call reaches the bad bytes and throws, rather
    // than returning a case with a problem.
    EXPECT_TRUE(input.next().has_value());
    EXPECT_THROW(input.next(), Error);
}

TEST(CsvInput, CountsTheCasesOfAFileBeforeReadingThem)
{
    QBuffer buffer;
    buffer.setData("case;S\na;1\n;\n\"b\nb\";2\n\nc;3");
    buffer.open(QIODevice::ReadOnly);
    CsvInput input(buffer, QStringLiteral("in.csv"));
    // Counted before any next(): "a;1", the two-line quoted "b\nb" and the final "c;3" without a
    // newline make 3, while the empty row ";" and the blank line are not counted. The loop below
    // then returns exactly that many.
    EXPECT_EQ(input.casesAtLeast(), 3);
    int cases = 0;
    while (input.next())
        ++cases;
    EXPECT_EQ(cases, 3);
}

TEST(JsonInput, ReadsAnArrayOfCasesByColumnName)
{
    QBuffer buffer;
    buffer.setData(R"([{"case": "a", "OBJ_NAME": " Нефтебаза ", "S": 12.5, "ruch": false, "Vd": null},
                       {"case": "b", "площадь": 1}, 7, {"S": [1]}])");
    buffer.open(QIODevice::ReadOnly);
    // openCases returns a generic CaseSource; this test expects it to read the buffer as a JSON
    // array of objects.
    const std::unique_ptr<CaseSource> input = openCases(buffer, QStringLiteral("in.json"));
    std::vector<ReadLine> lines;
    while (const auto line = input->next()) {
        ReadLine read{line->line, {}, line->problem};
        for (int c = 0; c < columnCount; ++c) {
            if (const auto& v = value(line->values, static_cast<Column>(c)))
                read.values[columnName(static_cast<Column>(c))] = *v;
        }
        lines.push_back(read);
    }
    // Cases are numbered by array position from 1. Key case is ignored ("OBJ_NAME") and strings
    // are trimmed. 12.5 comes back as "12,5", false as "0", and null leaves Vd out. An unknown key
    // is the case's problem but keeps its known values. A non-object element and an array value
    // give a problem with no values.
    const std::vector<ReadLine> expected{
        {1, {{u("case"), u("a")}, {u("obj_name"), u("Нефтебаза")}, {u("S"), u("12,5")}, {u("ruch"), u("0")}}, {}},
        {2, {{u("case"), u("b")}}, u("неизвестный столбец «площадь»")},
        {3, {}, u("элемент массива не является объектом с полями расчета")},
        {4, {}, u("в столбце S нужен текст или число")},
    };
    EXPECT_EQ(lines, expected);
}

TEST(CsvInput, AHeaderItCannotUseStopsTheRun)
{
    // Each row pairs file bytes with the full Error text. The rows cover empty and blank-only
    // files, a comma or tab separator, an unknown column (listing the allowed ones), a name
    // repeated in another letter case ("S" and "s"), and a header line that itself cannot be read.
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
        {"\"case;obj_name\n", "В файле «in.csv» не прочитана строка заголовка: кавычка в начале значения не закрыта."},
        {QByteArray(longestLine + 1, 'c') + "\n",
         "В файле «in.csv» не прочитана строка заголовка: строка длиннее 1 МиБ."},
    };
    // The file bytes are printed on failure to tell the rows apart.
    for (const auto& [file, message] : rows)
        EXPECT_EQ(headerError(file), u(message)) << file.toStdString();
}

// Prepares cases against a copy of the database. The members are constructed in declaration order,
// so db is opened on the copy's path before statements and reference are built on it.
class PrepareCase : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(file.isValid()); }

    // Only the given columns are set in ColumnValues, indexed by Column; prepareCase then works
    // them against the fixture's reference.
    std::variant<Refusal, PreparedCase> prepare(std::initializer_list<std::pair<Column, const char*>> given)
    {
        ColumnValues values;
        for (const auto& [column, text] : given)
            values[static_cast<std::size_t>(column)] = u(text);
        return prepareCase(values, reference);
    }

    // A Refusal records a non-fatal failure with its headline and detail, and returns a default
    // input so the test's other expectations still run.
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
    // Database takes its settings at construction, so an immediately invoked lambda points them at
    // the copy's path.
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
    // Values come back as the form's text, with a decimal comma ("0,78").
    EXPECT_EQ(region.city, u("Санкт-Петербург"));
    EXPECT_EQ(QStringList({region.Hd, region.Ht, region.Kq, region.Kt, region.q20, region.zone}),
              QStringList({u("430"), u("220"), u("0,78"), u("0,47"), u("60"), u("1")}));

    // A city alone finds its region.
    const calc::CalculationInput city = prepared({{Column::ObjName, "Нефтебаза"}, {Column::SubjName, "Москва"}});
    EXPECT_EQ(city.region, u("Московская область"));
    EXPECT_EQ(QStringList({city.Hd, city.Ht, city.Kq, city.Kt}),
              QStringList({u("450"), u("200"), u("0,71"), u("0,56")}));
    // Climate taken wholly from the city leaves autoFill on; the typed case below turns it off.
    EXPECT_TRUE(city.autoFill);

    // Explicit coefficients are typed over the city's, with a point taken as the comma.
    const calc::CalculationInput typed = prepared(
        {{Column::ObjName, "Нефтебаза"}, {Column::SubjName, "Москва"}, {Column::Kq, "0.96"}, {Column::Ht, "210,5"}});
    // Hd and Kt keep Moscow's values, Ht is the typed "210,5", and Kq's "0.96" becomes "0,96".
    EXPECT_EQ(QStringList({typed.Hd, typed.Ht, typed.Kq, typed.Kt, typed.q20}),
              QStringList({u("450"), u("210,5"), u("0,96"), u("0,56"), u("20")}));
    EXPECT_FALSE(typed.autoFill);
}

// Two regions with a city of the same name: each case gets its own region's climate, and a city
// named without its region is refused rather than given either.
TEST_F(PrepareCase, ACityIsItsRegionAndItsName)
{
    // The two rows share a city name but differ in climate, and go into this test's own database
    // copy only.
    QSqlQuery q(db.connection());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO subjects (ref_id, subj, subj_name, Hd, Ht, Kt, Kq) VALUES "
                                      "(1001, 'Республика Башкортостан', 'Благовещенск', 390, 200, 0.69, 0.75)")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO subjects (ref_id, subj, subj_name, Hd, Ht, Kt, Kq) VALUES "
                                      "(1002, 'Амурская область', 'Благовещенск', 500, 90, 0.77, 0.87)")));

    const std::pair<const char*, QStringList> rows[] = {
        {"Амурская область", {u("500"), u("90"), u("0,87"), u("0,77")}},
        {"Республика Башкортостан", {u("390"), u("200"), u("0,75"), u("0,69")}},
    };
    // The insert lists Kt before Kq while expectations read Hd, Ht, Kq, Kt: for the Amur row, Kt
    // 0.77 and Kq 0.87 are expected as "0,87" then "0,77".
    for (const auto& [region, climate] : rows) {
        const calc::CalculationInput in =
            prepared({{Column::ObjName, "Нефтебаза"}, {Column::Subj, region}, {Column::SubjName, "Благовещенск"}});
        EXPECT_EQ(QStringList({in.Hd, in.Ht, in.Kq, in.Kt}), climate) << region;
    }

    // Without a region the city is ambiguous, so the case is refused and the detail lists both
    // regions.
    const auto result = prepare({{Column::ObjName, "Нефтебаза"}, {Column::SubjName, "Благовещенск"}});
    ASSERT_TRUE(std::holds_alternative<Refusal>(result));
    EXPECT_EQ(std::get<Refusal>(result).headline, u("Город «Благовещенск» есть в нескольких субъектах РФ"));
    EXPECT_EQ(std::get<Refusal>(result).detail, u("Укажите субъект РФ: Амурская область, Республика Башкортостан."));
}

TEST_F(PrepareCase, TheKindsTerritoryTypeIsFoundWhenMissing)
{
    // Only obj_name is given; territoryType is filled from that kind.
    EXPECT_EQ(prepared({{Column::ObjName, "Птицефабрика"}}).territoryType,
              u("Сельскохозяйственные производственного назначения"));
}

TEST_F(PrepareCase, ValuesTheFormCouldNotHoldAreRefused)
{
    // One bad input per row, with the full Refusal expected, including which columns it blames.
    struct Row final
    {
        std::initializer_list<std::pair<Column, const char*>> given;
        Refusal refusal;
    };
    // A mismatch between two columns blames both, as for obj_type with obj_name and for subj with
    // subj_name. Both "2051" and "2011.5" for QYear get the form's generic message. Value-format
    // refusals carry an empty detail.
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
        {{{Column::ObjName, "Нефтебаза"}, {Column::Sp, "1 000,5"}},
         {u("«1 000,5» не является числом"), {}, {Column::Sp}}},
        {{{Column::ObjName, "Нефтебаза"}, {Column::Kq, "0,5e"}}, {u("«0,5e» не является числом"), {}, {Column::Kq}}},
        {{{Column::ObjName, "Нефтебаза"}, {Column::QYear, "2011.5"}},
         {u("Необходимо ввести корректные данные для расчета."),
          u("Диапазон значение от 2005 г. до 2050 г."),
          {Column::QYear}}},
    };
    for (const Row& row : rows) {
        const auto result = prepare(row.given);
        // Printing the headline identifies the row; ASSERT ends the test at the first row that is
        // not refused.
        ASSERT_TRUE(std::holds_alternative<Refusal>(result)) << row.refusal.headline.toStdString();
        const Refusal& r = std::get<Refusal>(result);
        EXPECT_EQ(r.headline, row.refusal.headline);
        EXPECT_EQ(r.detail, row.refusal.detail);
        EXPECT_EQ(r.columns, row.refusal.columns) << row.refusal.headline.toStdString();
    }
}

} // namespace
