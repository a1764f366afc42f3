// Sums of kept calculations against the entries' own numbers, and the periods that add up.

#include "summary/Summary.h"

#include "reports/RowSource.h"
#include "store/Error.h"

#include <gtest/gtest.h>

using namespace drenolit;
using namespace drenolit::summary;

namespace {

// A results row: code, name, massa, d_massa, t_massa, p_massa, PDS.
QStringList row(const char* code, const char* name, const char* massa, const char* rain, const char* melt,
                const char* washing, const char* pds)
{
    // Positions are taken from reports::ResultField, so the row follows the reports' field order
    // whatever it is; fields not given stay empty.
    QStringList r(static_cast<int>(reports::resultFields().size()));
    r[static_cast<int>(reports::ResultField::Code)] = QString::fromUtf8(code);
    r[static_cast<int>(reports::ResultField::Name)] = QString::fromUtf8(name);
    r[static_cast<int>(reports::ResultField::Massa)] = QString::fromUtf8(massa);
    r[static_cast<int>(reports::ResultField::DMassa)] = QString::fromUtf8(rain);
    r[static_cast<int>(reports::ResultField::TMassa)] = QString::fromUtf8(melt);
    r[static_cast<int>(reports::ResultField::PMassa)] = QString::fromUtf8(washing);
    r[static_cast<int>(reports::ResultField::PDS)] = QString::fromUtf8(pds);
    return r;
}

// Every site is an annual entry of the same kind; volumes default to empty texts.
Entry site(const char* label, QList<QStringList> results, Volumes volumes = {})
{
    Entry e;
    e.label = QString::fromUtf8(label);
    e.kind = QStringLiteral("Нефтебаза");
    e.period = QStringLiteral("год");
    e.results = std::move(results);
    e.volumes = volumes;
    return e;
}

// Each quarter holds one pollutant with total 1,25 (1 rain + 0,25 melt + 0 washing) and
// permissible 2, so three quarters sum to 3,75 and 6; the year defaults to 2025.
Entry quarter(int q, const char* year = "2025")
{
    Entry e = site("", {row("001", "Взвешенные вещества", "1,25", "1", "0,25", "0", "2")});
    e.label = QStringLiteral("Площадка, %1 кв.").arg(q);
    e.quarterly = true;
    e.quarter = QString::number(q);
    e.year = QString::fromUtf8(year);
    e.period = QStringLiteral("%1 кв. %2 г.").arg(q).arg(e.year);
    return e;
}

// Sums are exact on the decimal texts: 0,1 + 0,2 gives 0,3 and a hundred 0,1 give 10 with no
// drift; exponent texts stay in exponent form (3E-5 + 1E-5 = 4E-5) unless mixed with plain ones
// (1,2E-6 + 0,0001 = 0,0001012); spaces are trimmed and empty texts skipped (12 + -2,5 = 9,5);
// all-empty or no texts give an empty sum rather than 0.
TEST(SumText, AddsTheNumbersAsShown)
{
    struct Case
    {
        QStringList texts;
        QString sum;
    };
    QStringList hundredTenths;
    for (int i = 0; i < 100; ++i)
        hundredTenths << QStringLiteral("0,1");
    const QList<Case> cases{
        {{QStringLiteral("0,1"), QStringLiteral("0,2")}, QStringLiteral("0,3")},
        {{QStringLiteral("1,005"), QStringLiteral("2")}, QStringLiteral("3,005")},
        {{QStringLiteral("3E-5"), QStringLiteral("1E-5")}, QStringLiteral("4E-5")},
        {{QStringLiteral("1,2E-6"), QStringLiteral("0,0001")}, QStringLiteral("0,0001012")},
        {{QStringLiteral(" 12 "), QString(), QStringLiteral("-2,5")}, QStringLiteral("9,5")},
        {hundredTenths, QStringLiteral("10")},
        {{QString(), QString()}, QString()},
        {{}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sumText(c.texts), c.sum) << c.texts.join(u'+').toStdString();
}

TEST(SumText, RefusesATextThatIsNoNumber)
{
    // A dotted text with a second dot is not a number, and the whole sum is refused.
    EXPECT_THROW(sumText({QStringLiteral("1,5"), QStringLiteral("1.5.")}), Error);
}

TEST(Compute, ThreeSitesAddUpPerPollutant)
{
    // Pollutant 001 is at the first and third sites only, 002 at all three, and the third site's
    // rain volume is empty.
    const QList<Entry> entries{
        site("Цех 1",
             {row("001", "Взвешенные вещества", "0,1", "0,05", "0,03", "0,02", "0,1"),
              row("002", "Нефтепродукты", "1,005", "1", "0,005", "0", "1")},
             {QStringLiteral("100"), QStringLiteral("20,5"), QStringLiteral("0"), QStringLiteral("120,5")}),
        site("Цех 2", {row("002", "Нефтепродукты", "2", "1,5", "0,5", "0", "")},
             {QStringLiteral("50"), QStringLiteral("10"), QStringLiteral("1,25"), QStringLiteral("61,25")}),
        site("Цех 3",
             {row("001", "Взвешенные вещества", "0,2", "0,1", "0,05", "0,05", "0,2"),
              row("002", "Нефтепродукты", "3E-5", "3E-5", "0", "0", "3E-5")},
             {QStringLiteral("1"), QString(), QStringLiteral("0"), QStringLiteral("1")}),
    };
    const Table t = compute(entries);

    EXPECT_EQ(t.periodText, QStringLiteral("год"));
    EXPECT_TRUE(t.note.isEmpty());
    ASSERT_EQ(t.lines.size(), 2);

    const Line& solids = t.lines[0];
    EXPECT_EQ(solids.code, QStringLiteral("001"));
    // The second site has no 001, so the line is partial and its cell for that site stays empty;
    // its total adds the other two: 0,1 + 0,2 = 0,3, rain 0,05 + 0,1 = 0,15, melt 0,03 + 0,05 =
    // 0,08, washing 0,02 + 0,05 = 0,07, permissible 0,1 + 0,2 = 0,3.
    EXPECT_TRUE(solids.partial);
    EXPECT_EQ(solids.cells[1], Masses{});
    EXPECT_EQ(solids.cells[2][Total], QStringLiteral("0,2"));
    EXPECT_EQ(solids.total, (Masses{QStringLiteral("0,3"), QStringLiteral("0,15"), QStringLiteral("0,08"),
                                    QStringLiteral("0,07"), QStringLiteral("0,3")}));

    const Line& oil = t.lines[1];
    EXPECT_FALSE(oil.partial);
    // Total 1,005 + 2 + 3E-5 = 3,00503 comes out in plain form because plain texts are mixed in;
    // rain 1 + 1,5 + 3E-5 = 2,50003.
    EXPECT_EQ(oil.name, QStringLiteral("Нефтепродукты"));
    // The second site has no permissible discharge: the sum of the others would be a wrong total.
    EXPECT_EQ(oil.total, (Masses{QStringLiteral("3,00503"), QStringLiteral("2,50003"), QStringLiteral("0,505"),
                                 QStringLiteral("0"), QString()}));

    // Volumes add per column and skip the empty text: 100 + 50 + 1 = 151, 20,5 + 10 = 30,5, 0 +
    // 1,25 + 0 = 1,25, 120,5 + 61,25 + 1 = 182,75.
    EXPECT_EQ(t.volumes, (Volumes{QStringLiteral("151"), QStringLiteral("30,5"), QStringLiteral("1,25"),
                                  QStringLiteral("182,75")}));
}

// The refusal must name the pollutant code and quote the bad text, so the user can find the entry
// that holds it.
TEST(Compute, AKeptTextThatIsNoNumberIsRefusedNamingThePollutant)
{
    const QList<Entry> entries{site("А", {row("005", "Железо", "1", "1", "0", "0", "1")}),
                               site("Б", {row("005", "Железо", "x", "1", "0", "0", "1")})};
    try {
        compute(entries);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("005"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("«x»"))) << e.text().toStdString();
    }
}

TEST(Period, OfTheEntries)
{
    struct Case
    {
        const char* name;
        QList<Entry> entries;
        Period::Kind kind;
        QString text;
        QList<int> missing;
        QString missingText;
    };
    // Annual entries give the word for a year; one repeated quarter gives that quarter; all four
    // quarters in any order, even repeated across sites, give the whole year; gaps give the
    // present quarters in ascending order plus the missing ones and a text naming them.
    const QList<Case> cases{
        {"annual sites", {site("А", {}), site("Б", {})}, Period::Annual, QStringLiteral("год"), {}, {}},
        {"one quarter across sites",
         {quarter(2), quarter(2)},
         Period::OneQuarter,
         QStringLiteral("2 кв. 2025 г."),
         {},
         {}},
        {"the year",
         {quarter(3), quarter(1), quarter(4), quarter(2)},
         Period::Quarters,
         QStringLiteral("2025 г."),
         {},
         {}},
        {"two sites by quarters",
         {quarter(1), quarter(2), quarter(3), quarter(4), quarter(1), quarter(4)},
         Period::Quarters,
         QStringLiteral("2025 г."),
         {},
         {}},
        {"a quarter missing",
         {quarter(4), quarter(1), quarter(2)},
         Period::Quarters,
         QStringLiteral("1, 2, 4 кв. 2025 г."),
         {3},
         QStringLiteral("Нет расчета за 3 кв. 2025 г.")},
        {"two missing",
         {quarter(2), quarter(3)},
         Period::Quarters,
         QStringLiteral("2, 3 кв. 2025 г."),
         {1, 4},
         QStringLiteral("Нет расчета за 1, 4 кв. 2025 г.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Period p = periodOf(c.entries);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.text(), c.text);
        EXPECT_EQ(p.missing, c.missing);
        EXPECT_EQ(p.missingText(), c.missingText);
    }
}

// A quarter outside 1 to 4 is refused like the mixed and empty selections.
TEST(Period, RefusedWithAMessageNamingTheEntries)
{
    Entry badQuarter = quarter(1);
    badQuarter.quarter = QStringLiteral("5");
    struct Case
    {
        const char* name;
        QList<Entry> entries;
        QStringList said;
    };
    const QList<Case> cases{
        {"annual and quarterly",
         {site("Цех 1", {}), quarter(2)},
         {QStringLiteral("Годовые и квартальные"), QStringLiteral("«Цех 1» (год)"),
          QStringLiteral("«Площадка, 2 кв.» (2 кв. 2025 г.)")}},
        {"different years", {quarter(1, "2024"), quarter(2, "2025")}, {QStringLiteral("разных лет")}},
        {"no quarter 1 to 4", {badQuarter}, {QStringLiteral("нет квартала от 1 до 4")}},
        {"nothing", {}, {QStringLiteral("не выбрано")}},
    };
    // Each case goes through compute, so the period check is expected to run there, and the
    // message must contain every listed piece, including each entry's label and period for a mix.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            compute(c.entries);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            for (const QString& s : c.said)
                EXPECT_TRUE(e.text().contains(s)) << e.text().toStdString();
        }
    }
}

TEST(Compute, AnIncompleteYearSumsTheQuartersPresentAndSaysWhatIsMissing)
{
    // Quarters 1, 2 and 4 are summed as they are: 3 × 1,25 = 3,75 and 3 × 2 = 6, and the note adds
    // to the missing-quarter text that the sums cover the quarters present.
    const Table t = compute({quarter(1), quarter(2), quarter(4)});
    EXPECT_EQ(t.periodText, QStringLiteral("1, 2, 4 кв. 2025 г."));
    EXPECT_EQ(t.note, QStringLiteral("Нет расчета за 3 кв. 2025 г.: суммы за имеющиеся кварталы."));
    ASSERT_EQ(t.lines.size(), 1);
    EXPECT_EQ(t.lines[0].total[Total], QStringLiteral("3,75"));
    EXPECT_EQ(t.lines[0].total[Permissible], QStringLiteral("6"));
}

} // namespace
