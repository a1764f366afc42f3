// drenolit-batch --summary: the groups' sums against the case lines of the same run, the periods
// that add up, a group that does not refused by name, and the workbook read back by openpyxl.

#include "BatchProcess.h"
#include "store/NumberText.h"
#include "support/ReadBack.h"
#include "support/TestDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace drenolit;

namespace {

// The input cases: three yearly "Завод" cases (Quarterly 0), three "Квартальная" cases for
// quarters 1, 2 and 4 of 2024, a "Смешанная" group that mixes a yearly case with a quarter-3 case,
// and one case with an empty group. Numbers use a decimal comma, as in "12,5". site 3 names
// another object than sites 1 and 2.
const QByteArray cases = "case;group;obj_name;subj_name;S;Spall;Sp;mtv;q;Np;Quarterly;QYear;quarter\n"
                         "site 1;Завод;Нефтебаза;Москва;10;5;2;1000;1,2;100;0;;\n"
                         "site 2;Завод;Нефтебаза;Москва;12,5;5;2;0;1,2;50;0;;\n"
                         "site 3;Завод;Машиностроительное предприятие;Москва;3;1;1;0;1,2;50;0;;\n"
                         "q1;Квартальная;Нефтебаза;Москва;10;5;2;0;1,2;10;1;2024;1\n"
                         "q2;Квартальная;Нефтебаза;Москва;10;5;2;0;1,2;10;1;2024;2\n"
                         "q4;Квартальная;Нефтебаза;Москва;10;5;2;0;1,2;10;1;2024;4\n"
                         "year;Смешанная;Нефтебаза;Москва;10;5;2;0;1,2;10;0;;\n"
                         "q3;Смешанная;Нефтебаза;Москва;10;5;2;0;1,2;10;1;2024;3\n"
                         "alone;;Нефтебаза;Москва;10;5;2;0;1,2;10;0;;\n";

using Lines = QList<QStringList>;

// Splits at '\n' and drops blank lines, so a trailing newline adds no empty row. Each line is
// trimmed, which also removes a '\r', and is then split at every ';'. Quotes get no special
// handling.
Lines csvLines(const QByteArray& bytes)
{
    Lines out;
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.trimmed().isEmpty())
            out << QString::fromUtf8(line.trimmed()).split(u';');
    }
    return out;
}

// An empty cell counts as 0, so a case with no value still adds nothing to a sum. Any other text
// goes through parseDecimal, and its result is unwrapped with value().
double value(const QString& text)
{
    return text.isEmpty() ? 0 : number::parseDecimal(text).value();
}

class BatchSummaryTest : public testing::Test
{
protected:
    // The input is rewritten on every call. The batch runs inside the temporary directory with
    // relative paths, so cases.csv and the summary land there. Only the summary's file name
    // differs between the tests (.csv or .xlsx).
    test::BatchRun run(const QString& summary)
    {
        EXPECT_TRUE(test::writeFile(work.filePath(QStringLiteral("in.csv")), cases));
        return test::runBatch({QStringLiteral("--database"), database.path(), QStringLiteral("--csv"),
                               QStringLiteral("cases.csv"), QStringLiteral("--summary"), summary,
                               QStringLiteral("in.csv")},
                              work.path());
    }

    // A database copy for this test.
    test::TestDatabase database;
    // The directory holding in.csv and every output file.
    QTemporaryDir work;
};

TEST_F(BatchSummaryTest, GroupsAddUpToTheirCasesAndAMixedGroupIsRefusedByName)
{
    const test::BatchRun r = run(QStringLiteral("summary.csv"));
    // The run ends with exit code 1 because of the group messages below, yet the summary file is
    // still written and checked.
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Группа «Смешанная»: Годовые и квартальные расчеты не складываются")))
        << r.err.toStdString();
    // The quarterly group is named for its missing quarter, but its rows stay in the summary:
    // groupOf below includes it, and the row count must match.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Группа «Квартальная»: Нет расчета за 3 кв. 2024 г.")))
        << r.err.toStdString();

    // The case lines: case;code;name;massa;PDS;d_massa;t_massa;p_massa;d_conc;t_conc;p_conc;Vd;Vt;Vp;V
    const Lines caseLines = csvLines(test::readFile(work.filePath(QStringLiteral("cases.csv"))));
    // Only the cases whose groups appear in the summary. The mixed group and the ungrouped case
    // are left out, so their lines are skipped below.
    const std::map<QString, QString> groupOf{
        {QStringLiteral("site 1"), QStringLiteral("Завод")},   {QStringLiteral("site 2"), QStringLiteral("Завод")},
        {QStringLiteral("site 3"), QStringLiteral("Завод")},   {QStringLiteral("q1"), QStringLiteral("Квартальная")},
        {QStringLiteral("q2"), QStringLiteral("Квартальная")}, {QStringLiteral("q4"), QStringLiteral("Квартальная")}};
    // group, code -> sums of massa, PDS, d_massa, t_massa, p_massa; group -> volumes per case
    std::map<std::pair<QString, QString>, std::array<double, 5>> masses;
    std::map<QString, std::map<QString, std::array<double, 4>>> volumes;
    // Starts at 1 to skip the header. Masses are summed per (group, code). Volumes are assigned
    // per case, not summed, so a case that has several code lines counts its volumes once. For
    // example, site 1 and site 2 on one code add their massa into one entry.
    for (qsizetype i = 1; i < caseLines.size(); ++i) {
        const QStringList& l = caseLines[i];
        const auto group = groupOf.find(l[0]);
        if (group == groupOf.end())
            continue;
        auto& sums = masses[{group->second, l[1]}];
        for (int k = 0; k < 5; ++k)
            sums[static_cast<std::size_t>(k)] += value(l[3 + k]);
        for (int k = 0; k < 4; ++k)
            volumes[group->second][l[0]][static_cast<std::size_t>(k)] = value(l[11 + k]);
    }

    // Excel needs the byte-order mark to take a *.csv for UTF-8, as for the case lines.
    const QByteArray summaryBytes = test::readFile(work.filePath(QStringLiteral("summary.csv")));
    EXPECT_TRUE(summaryBytes.startsWith("\xEF\xBB\xBF"));
    const Lines summary = csvLines(summaryBytes.mid(3));
    ASSERT_FALSE(summary.isEmpty());
    // Twelve columns: group, code, name, five masses and four volumes, checked per row below.
    EXPECT_EQ(summary[0].join(u';'), QStringLiteral("group;code;name;massa;PDS;d_massa;t_massa;p_massa;Vd;Vt;Vp;V"));
    // One summary row per (group, code) pair found among the kept cases, so no row for the mixed
    // or ungrouped cases.
    EXPECT_EQ(static_cast<std::size_t>(summary.size() - 1), masses.size());
    for (qsizetype i = 1; i < summary.size(); ++i) {
        const QStringList& l = summary[i];
        ASSERT_EQ(l.size(), 12);
        SCOPED_TRACE(l.join(u';').toStdString());
        const auto found = masses.find({l[0], l[1]});
        ASSERT_NE(found, masses.end());
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(value(l[3 + k]), found->second[static_cast<std::size_t>(k)], 1e-9);
        // Every row of a group carries the group's total volumes over its cases. Завод's Vd, for
        // example, is the Vd of site 1 plus site 2 plus site 3.
        for (int k = 0; k < 4; ++k) {
            double sum = 0;
            for (const auto& [name, v] : volumes[l[0]])
                sum += v[static_cast<std::size_t>(k)];
            EXPECT_NEAR(value(l[8 + k]), sum, 1e-9);
        }
    }
}

TEST_F(BatchSummaryTest, AWorkbookHoldsNumbersAsNumbersAndCodesAsText)
{
    // The same refusals make this run exit with 1 too.
    const test::BatchRun r = run(QStringLiteral("summary.xlsx"));
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonObject book = test::readWorkbook(work.filePath(QStringLiteral("summary.xlsx")));
    // The sheet is read back by name as a JSON array of rows. Index 2 is taken as the first data
    // row, so two rows come before it.
    const QJsonArray rows = book[QStringLiteral("cells")][QStringLiteral("Сводка")].toArray();
    ASSERT_GT(rows.size(), 2);
    const QJsonArray first = rows[2].toArray();
    EXPECT_EQ(first[0][QStringLiteral("value")].toString(), QStringLiteral("Завод"));
    // The code is stored as text, so its leading zeros survive. As a number "001" would read back
    // as 1. The massa column (index 3) must be a true number.
    EXPECT_EQ(first[1][QStringLiteral("type")].toString(), QStringLiteral("str"));
    EXPECT_EQ(first[1][QStringLiteral("value")].toString(), QStringLiteral("001"));
    EXPECT_EQ(first[3][QStringLiteral("type")].toString(), QStringLiteral("float"));
}

} // namespace
