/*
 * Checks how a calculation is saved as the record row with id 1 in table temp.
 * CalculationInput::conc picks the concentration code, and saveCalculationRecord looks up the
 * kind's key through the KindKey statement and writes every column through SaveRecord.
 * checkRecordTexts refuses malformed texts before anything is written. The fixture reopens its own
 * select of that row after each save and reads the columns as texts, so the expected values are
 * stored texts with comma decimals.
 */
#include "calc/RecordSave.h"

#include "store/Database.h"
#include "store/Error.h"
#include "store/Statement.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace drenolit;
using namespace drenolit::calc;

namespace {

struct CodeCase
{
    const char* name;
    bool minimum;
    bool maximum;
    bool mean;
    const char* code;
};

class ConcentrationCode : public testing::TestWithParam<CodeCase>
{
};

// The flags are read in max, min, med order and each later checked one overrides the earlier, so
// min beats max and med beats both; with none checked the code is empty.
TEST_P(ConcentrationCode, LastCheckedInMaxMinMedOrderWins)
{
    CalculationInput in;
    in.concMin = GetParam().minimum;
    in.concMax = GetParam().maximum;
    in.concMed = GetParam().mean;
    EXPECT_EQ(in.conc(), QString::fromUtf8(GetParam().code));
}

const CodeCase codeCases[] = {
    {"Maximum", false, true, false, "max"},
    {"Minimum", true, false, false, "min"},
    {"Mean", false, false, true, "med"},
    {"None", false, false, false, ""},
    {"MinimumAfterMaximum", true, true, false, "min"},
    {"MeanAfterBoth", true, true, true, "med"},
};

INSTANTIATE_TEST_SUITE_P(RecordSave, ConcentrationCode, testing::ValuesIn(codeCases),
                         [](const auto& info) { return std::string(info.param.name); });

const QString industrial = QStringLiteral("Промышленно-урбанизированные");
const QString nonIndustrial = QStringLiteral("Непромышленные");
const QString builtUp = QStringLiteral("Застроенные участки с высоким уровнем благоустройства");

// A computed calculation of the worked example for Машиностроительное предприятие.
CalculationInput computedInput()
{
    CalculationInput in;
    in.enterpriseKind = QStringLiteral("Машиностроительное предприятие");
    in.territoryType = industrial;
    in.city = QStringLiteral("Новая Ладога");
    in.region = QStringLiteral("Ленинградская область");
    in.concMed = true;
    in.year = QStringLiteral("2011");
    in.quarter = QStringLiteral("2");
    return in;
}

// The main window's volume boxes the record takes its volumes from.
const VolumeResult computedBoxes{QStringLiteral("12,34568"), QStringLiteral("7400"), QStringLiteral("1200"),
                                 QStringLiteral("8612,34568"), false};

CalcState computedState()
{
    // Vd is given with more digits than the volume box holds, so the saved record shows which of
    // the two the Vd column takes.
    CalcState s;
    s.S = 10;
    s.Sp = 2;
    s.Spall = 5;
    s.Kq = 0.82;
    s.Kt = 0.56;
    s.Hd = 400;
    s.Ht = 150;
    s.q20 = 50;
    s.Pin = 50;
    s.Kin = 1.2;
    s.mtv = 1000;
    s.q = 1.2;
    s.Np = 100;
    s.vozvrat = 20;
    s.Vd = 12.345678;
    return s;
}

class SavedRecord : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(file.isValid()); }

    void save(const CalculationInput& in, const CalcState& state)
    {
        // Both statements are built anew for each save, over the fixture's connection.
        Statement key(db, StatementId::KindKey);
        Statement saveRecord(db, StatementId::SaveRecord);
        saveCalculationRecord(key, saveRecord, in, state, computedBoxes);
        // Reopening makes record read the row as it is after this save; the ASSERT requires that
        // the row exists.
        record.close();
        record.open();
        ASSERT_FALSE(record.eof());
    }

    QString text(const char* column) const { return record.fieldText(QString::fromLatin1(column)); }
    bool isNull(const char* column) const
    {
        return record.value(0, record.fieldIndex(QString::fromLatin1(column))).isNull();
    }

    test::TestDatabase file;
    Database db{test::settingsFor(file.path())};
    // Declared after file and db, so the select is built on the open connection and destroyed
    // before it.
    Statement record{db, StatementDef{StatementId::LoadRecord,
                                      QStringLiteral("test"),
                                      QStringLiteral("record"),
                                      true,
                                      QStringLiteral("select * from temp where id=1"),
                                      {}}};
};

TEST_F(SavedRecord, HoldsEveryColumnOfAComputedCalculation)
{
    save(computedInput(), computedState());

    // The list names every column, and the count check below makes an added or dropped column fail
    // the test.
    const std::pair<const char*, const char*> expected[] = {
        {"id", "1"},
        {"obj_id", "1"},
        {"obj_name", "Машиностроительное предприятие"},
        {"obj_type", "Промышленно-урбанизированные"},
        {"subj_name", "Новая Ладога"},
        {"subj", "Ленинградская область"},
        {"Hd", "400"},
        {"Ht", "150"},
        {"Kt", "0,56"},
        {"Kq", "0,82"},
        {"S", "10"},
        {"Sp", "2"},
        {"mtv", "1000"},
        {"vozvrat", "20"},
        {"q", "1,2"},
        {"Np", "100"},
        {"conc", "med"},
        {"spec_uchet", "0"},
        {"phonov_uchet", "0"},
        {"Vd", "12,34568"}, // the box's text, not the state's 12,345678
        {"Vt", "7400"},
        {"Vp", "1200"},
        {"V", "8612,34568"},
        {"q20", "50"},
        {"Kin", "1,2"},
        {"Pin", "50"},
        {"Spall", "5"},
        {"Quarterly", "0"}, // not quarterly, yet the form's year and quarter are stored
        {"QYear", "2011"},
        {"quarter", "2"},
        {"within_limits", "0"},
        {"ruch", "0"},
        {"journal_id", ""}, // the record's write alone names no journal entry
    };
    EXPECT_EQ(record.fieldCount(), static_cast<int>(std::size(expected)));
    for (const auto& [column, value] : expected)
        EXPECT_EQ(text(column), QString::fromUtf8(value)) << column;
    // Read as a number, the stored Vd is also the box's 12,34568.
    EXPECT_EQ(record.fieldFloat(QStringLiteral("Vd")), 12.34568);
}

TEST_F(SavedRecord, BuiltUpNonIndustrialKindWithEveryFlagAndNoQuarter)
{
    CalculationInput in = computedInput();
    in.enterpriseKind = builtUp;
    in.territoryType = nonIndustrial;
    in.concMed = false;
    in.concMin = true;
    // The chained assignment sets all five flags at once.
    in.specific = in.background = in.quarterly = in.withinLimits = in.manualVolumes = true;
    // An empty quarter text is stored as NULL, while the year is still written.
    in.quarter.clear();
    save(in, computedState());

    EXPECT_EQ(text("obj_id"), QStringLiteral("26"));
    EXPECT_EQ(text("obj_name"), builtUp);
    EXPECT_EQ(text("conc"), QStringLiteral("min"));
    for (const char* column : {"spec_uchet", "phonov_uchet", "Quarterly", "within_limits", "ruch"})
        EXPECT_EQ(text(column), QStringLiteral("1")) << column;
    EXPECT_TRUE(isNull("quarter"));
    EXPECT_EQ(text("QYear"), QStringLiteral("2011"));
}

struct FlagCase
{
    const char* name;
    // A pointer to member lets each table entry name the flag it sets.
    bool CalculationInput::*flag;
    const char* column;
};

// Reuses the record fixture with a parameter, so each flag case saves into its own TestDatabase.
class SavedFlag : public SavedRecord, public testing::WithParamInterface<FlagCase>
{
};

TEST_P(SavedFlag, GoesToItsOwnColumnOnly)
{
    CalculationInput in = computedInput();
    in.*GetParam().flag = true;
    save(in, computedState());
    for (const char* column : {"spec_uchet", "phonov_uchet", "Quarterly", "within_limits", "ruch"}) {
        const bool own = QByteArray(column) == GetParam().column;
        EXPECT_EQ(text(column), own ? QStringLiteral("1") : QStringLiteral("0")) << column;
    }
}

const FlagCase flagCases[] = {
    {"Specific", &CalculationInput::specific, "spec_uchet"},
    {"Background", &CalculationInput::background, "phonov_uchet"},
    {"Quarterly", &CalculationInput::quarterly, "Quarterly"},
    {"WithinLimits", &CalculationInput::withinLimits, "within_limits"},
    {"ManualVolumes", &CalculationInput::manualVolumes, "ruch"},
};

INSTANTIATE_TEST_SUITE_P(RecordSave, SavedFlag, testing::ValuesIn(flagCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedRecord, KindWithoutRowGetsKeyZero)
{
    CalculationInput in = computedInput();
    // A kind with no row gets key 0 rather than NULL; with no concentration flag the code is
    // empty, and an empty CalcState gives S 0.
    in.enterpriseKind = QStringLiteral("Нет такого предприятия");
    in.concMed = false;
    save(in, CalcState{});

    EXPECT_EQ(text("obj_id"), QStringLiteral("0"));
    EXPECT_FALSE(isNull("obj_id"));
    EXPECT_EQ(text("conc"), QString());
    EXPECT_EQ(text("S"), QStringLiteral("0"));
}

TEST_F(SavedRecord, MalformedYearTextIsAnErrorAndKeepsTheRecord)
{
    CalculationInput in = computedInput();
    in.year = QStringLiteral("20x1");
    Statement key(db, StatementId::KindKey);
    Statement saveRecord(db, StatementId::SaveRecord);
    // The year 20x1 is refused both by the check alone and by the save, and the row keeps the
    // values the test database held, including Vd 13874,2875.
    EXPECT_THROW(checkRecordTexts(in, computedBoxes), Error);
    EXPECT_THROW(saveCalculationRecord(key, saveRecord, in, computedState(), computedBoxes), Error);

    record.open();
    EXPECT_EQ(text("obj_name"), QStringLiteral("Машиностроительное предприятие"));
    EXPECT_EQ(text("Vd"), QStringLiteral("13874,2875"));
}

} // namespace
