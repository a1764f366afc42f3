/*
 * Checks computeVolumes, which turns the typed area, share and coefficient texts, plus the values
 * a validation left in a CalcState, into three runoff volumes and their total. Each test starts
 * from one worked example (exampleInput with exampleState) and changes only a few values. The
 * parameterised suites compare the rounded box texts, the Pin and Kin coefficients and the q20
 * lookup. The plain tests check what a call leaves in the state: unrounded volumes, parsed fields,
 * manual volumes taken as typed, and a partly updated state when a conversion fails or the area is
 * zero.
 */
#include "calc/Volumes.h"

#include "store/Error.h"
#include "store/NumberText.h"

#include <functional>
#include <gtest/gtest.h>

using namespace drenolit;
using namespace drenolit::calc;

namespace {

using number::generalText;

// The worked example: S 10, Spall 5 (Pin 50, Kin 1,2), Hd 400, Kq 0,82, Ht 150, Kt 0,56, Sp 2.
CalculationInput exampleInput()
{
    CalculationInput in;
    in.S = QStringLiteral("10");
    in.Sp = QStringLiteral("2");
    in.Spall = QStringLiteral("5");
    in.Kq = QStringLiteral("0,82");
    in.Kt = QStringLiteral("0,56");
    in.Hd = QStringLiteral("400");
    in.Ht = QStringLiteral("150");
    return in;
}

// The values the validation captures: mtv 1000, q 1,2, Np 100, vozvrat 0.
CalcState exampleState()
{
    CalcState state;
    state.mtv = 1000;
    state.q = 1.2;
    state.Np = 100;
    state.vozvrat = 0;
    return state;
}

// One row of the Computed suite. change edits the worked example, and the four texts are what the
// result boxes must read; total is rain + melt + washing, so 9840 + 7400 + 1200 = 18440 in the
// worked example.
struct ComputedCase
{
    const char* name;
    std::function<void(CalculationInput&, CalcState&)> change;
    const char* rain;
    const char* melt;
    const char* washing;
    const char* total;
    bool snowFullyRemoved;
};

class Computed : public testing::TestWithParam<ComputedCase>
{
};

TEST_P(Computed, BoxesShowRoundedVolumes)
{
    const ComputedCase& c = GetParam();
    CalculationInput in = exampleInput();
    CalcState state = exampleState();
    c.change(in, state);

    const VolumeResult r = computeVolumes(in, state);
    EXPECT_EQ(r.rain, QString::fromUtf8(c.rain));
    EXPECT_EQ(r.melt, QString::fromUtf8(c.melt));
    EXPECT_EQ(r.washing, QString::fromUtf8(c.washing));
    EXPECT_EQ(r.total, QString::fromUtf8(c.total));
    EXPECT_EQ(r.snowFullyRemoved, c.snowFullyRemoved);
}

// vozvrat 20 takes each volume to 80 percent: 9840 → 7872, 7400 → 5920 and 1200 → 960. mtv 9000
// drives melt to 0 and sets the flag, while rain and washing stay as they were.
const ComputedCase computedCases[] = {
    {"WorkedExample", [](CalculationInput&, CalcState&) {}, "9840", "7400", "1200", "18440", false},
    {"ShareReturned20", [](CalculationInput&, CalcState& s) { s.vozvrat = 20; }, "7872", "5920", "960", "14752", false},
    {"SnowExceedsMeltWater", [](CalculationInput&, CalcState& s) { s.mtv = 9000; }, "9840", "0", "1200", "11040", true},
    {"MeltWaterExactlyZero",
     [](CalculationInput& in, CalcState& s) {
         // Ht 100 and Kt 0,5 with mtv 5000 put melt water exactly at zero: the box shows 0 and the
         // flag stays false at equality.
         in.Ht = QStringLiteral("100");
         in.Kt = QStringLiteral("0,5");
         s.mtv = 5000;
     },
     "9840", "0", "1200", "11040", false},
    {"MeltWaterJustBelowZero",
     [](CalculationInput& in, CalcState& s) {
         // One unit more of mtv than in the case above tips melt below zero: the box still shows
         // 0, but now the flag is set, so only a strictly negative melt sets it.
         in.Ht = QStringLiteral("100");
         in.Kt = QStringLiteral("0,5");
         s.mtv = 5001;
     },
     "9840", "0", "1200", "11040", true},
    {"RoundedToFivePlaces",
     [](CalculationInput& in, CalcState& s) {
         // Washing becomes 12,345678 and is shown as 12,34568, rounded to five places; the total
         // 17252,345678 is shown rounded the same way.
         in.Sp = QStringLiteral("0,2");
         s.q = 12.345678;
         s.Np = 1;
     },
     "9840", "7400", "12,34568", "17252,34568", false},
    // 764,015175 and 18004,015175 lie a little below the half as doubles; in double precision the
    // quotient by 10^-5 is the half itself and rounds up, as specified.
    {"WashingVolumeAtADecimalHalf",
     [](CalculationInput& in, CalcState& s) {
         in.Sp = QStringLiteral("0,48741");
         s.q = 1.9;
         s.Np = 165;
     },
     "9840", "7400", "764,01518", "18004,01518", false},
};

// The name lambda turns each case's name into the test's suffix, so a failure reads, for example,
// Volumes/Computed.BoxesShowRoundedVolumes/RoundedToFivePlaces.
INSTANTIATE_TEST_SUITE_P(Volumes, Computed, testing::ValuesIn(computedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Same inputs as RoundedToFivePlaces. The box is rounded to 12,34568, but state.Vp keeps
// 12,345678, and every typed text is left in the state as a number, along with Pin 50 and Kin 1,2
// worked out from Spall 5 of S 10.
TEST(VolumesState, KeepsUnroundedVolumesAndReadFields)
{
    CalculationInput in = exampleInput();
    in.Sp = QStringLiteral("0,2");
    CalcState state = exampleState();
    state.q = 12.345678;
    state.Np = 1;

    computeVolumes(in, state);
    EXPECT_EQ(generalText(state.Vp), QStringLiteral("12,345678"));
    EXPECT_EQ(state.S, 10);
    EXPECT_EQ(state.Sp, 0.2);
    EXPECT_EQ(state.Spall, 5);
    EXPECT_EQ(state.Kq, 0.82);
    EXPECT_EQ(state.Kt, 0.56);
    EXPECT_EQ(state.Hd, 400);
    EXPECT_EQ(state.Ht, 150);
    EXPECT_EQ(generalText(state.Pin), QStringLiteral("50"));
    EXPECT_EQ(generalText(state.Kin), QStringLiteral("1,2"));
}

struct ShareCase
{
    const char* name;
    const char* spall;
    const char* pin;
    const char* kin;
};

class ImperviousShare : public testing::TestWithParam<ShareCase>
{
};

TEST_P(ImperviousShare, GivesRainCoefficient)
{
    CalculationInput in = exampleInput();
    in.Spall = QString::fromUtf8(GetParam().spall);
    CalcState state = exampleState();
    computeVolumes(in, state);
    EXPECT_EQ(generalText(state.Pin), QString::fromUtf8(GetParam().pin));
    EXPECT_EQ(generalText(state.Kin), QString::fromUtf8(GetParam().kin));
}

// S is 10, so Spall in hectares is a tenth of the share.
const ShareCase shareCases[] = {
    {"Zero", "0,0", "0", "0,4"},     {"Below10", "0,5", "5", "0,4"},
    {"Exactly10", "1", "10", "0,4"}, {"TenAndHalf", "1,05", "10,5", "0,41"},
    {"Fifty", "5", "50", "1,2"},     {"Hundred", "10", "100", "2,2"},
};

// The cases fit Kin 0,4 up to a Pin of 10, then 0,02 more for each percent above: 10,5 gives 0,41,
// 50 gives 0,4 + 40 · 0,02 = 1,2, and 100 gives 2,2.
INSTANTIATE_TEST_SUITE_P(Volumes, ImperviousShare, testing::ValuesIn(shareCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LookupCase
{
    const char* name;
    const char* kq;
    int q20Before;
    int q20After;
};

class Q20Lookup : public testing::TestWithParam<LookupCase>
{
};

// q20 starts at q20Before. A Kq found exactly in the table sets q20 (0,82 → 50, the last entry 0,6
// → 120), while a Kq not in it, such as 0,83, leaves whatever was there, 0 included.
TEST_P(Q20Lookup, FollowsAnExactTableCoefficient)
{
    CalculationInput in = exampleInput();
    in.Kq = QString::fromUtf8(GetParam().kq);
    CalcState state = exampleState();
    state.q20 = GetParam().q20Before;
    computeVolumes(in, state);
    EXPECT_EQ(state.q20, GetParam().q20After);
}

const LookupCase lookupCases[] = {
    {"InTable", "0,82", 0, 50},
    {"LastEntry", "0,6", 70, 120},
    {"NotInTableKeepsPrevious", "0,83", 70, 70},
    {"NotInTableKeepsZero", "0,83", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Volumes, Q20Lookup, testing::ValuesIn(lookupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A state as an earlier computed calculation left it.
CalcState earlierState()
{
    // Every field differs from what the worked example would write, so a test can tell which
    // fields a call updated and which it left alone.
    CalcState s = exampleState();
    s.S = 1;
    s.Sp = 2;
    s.Spall = 3;
    s.Kq = 0.96;
    s.Kt = 0.47;
    s.Hd = 4;
    s.Ht = 5;
    s.q20 = 20;
    s.Pin = 6;
    s.Kin = 7;
    s.Vd = s.Vt = s.Vp = s.V = 8;
    return s;
}

// With manualVolumes set, S holds text that would fail to convert, which shows the area is never
// read. An empty Vt counts as 0, and the total is the plain sum 100 + 0 + 2,5.
TEST(ManualVolumes, TakenAsTypedAndNothingElseTouched)
{
    CalculationInput in;
    in.manualVolumes = true;
    in.S = QStringLiteral("не читается");
    in.Vd = QStringLiteral("100");
    in.Vt.clear();
    in.Vp = QStringLiteral("2,5");
    CalcState state = earlierState();

    const VolumeResult r = computeVolumes(in, state);
    EXPECT_EQ(r.rain, QStringLiteral("100"));
    EXPECT_EQ(r.melt, QStringLiteral("0"));
    EXPECT_EQ(r.washing, QStringLiteral("2,5"));
    EXPECT_EQ(r.total, QStringLiteral("102,5"));
    EXPECT_FALSE(r.snowFullyRemoved);
    EXPECT_EQ(state.Vd, 100);
    EXPECT_EQ(state.Vt, 0);
    EXPECT_EQ(state.Vp, 2.5);
    EXPECT_EQ(state.V, 102.5);

    // The areas, coefficients, q20, Pin and Kin must all keep the earlier calculation's values.
    const CalcState before = earlierState();
    EXPECT_EQ(state.S, before.S);
    EXPECT_EQ(state.Sp, before.Sp);
    EXPECT_EQ(state.Spall, before.Spall);
    EXPECT_EQ(state.Kq, before.Kq);
    EXPECT_EQ(state.Kt, before.Kt);
    EXPECT_EQ(state.Hd, before.Hd);
    EXPECT_EQ(state.Ht, before.Ht);
    EXPECT_EQ(state.q20, before.q20);
    EXPECT_EQ(state.Pin, before.Pin);
    EXPECT_EQ(state.Kin, before.Kin);
}

// Manual volumes skip the five-place rounding that computed boxes get, so seven decimals come back
// unchanged.
TEST(ManualVolumes, ShownUnrounded)
{
    CalculationInput in;
    in.manualVolumes = true;
    in.Vd = QStringLiteral("12,3456789");
    CalcState state;
    EXPECT_EQ(computeVolumes(in, state).rain, QStringLiteral("12,3456789"));
}

// Fields are stored as they are read. S, Sp, Spall, Kq and the q20 looked up from Kq already hold
// their new values when the malformed Kt throws, while Kt, Hd, Ht and the volumes keep the earlier
// ones; reordering the reads changes what a failed call leaves behind.
TEST(VolumesConversionError, LeavesFieldsReadBeforeItWritten)
{
    CalculationInput in = exampleInput();
    in.Kt = QStringLiteral("0,5,6");
    CalcState state = earlierState();

    EXPECT_THROW(computeVolumes(in, state), Error);
    const CalcState before = earlierState();
    EXPECT_EQ(state.S, 10);
    EXPECT_EQ(state.Sp, 2);
    EXPECT_EQ(state.Spall, 5);
    EXPECT_EQ(state.Kq, 0.82);
    EXPECT_EQ(state.q20, 50);
    EXPECT_EQ(state.Kt, before.Kt);
    EXPECT_EQ(state.Hd, before.Hd);
    EXPECT_EQ(state.Ht, before.Ht);
    EXPECT_EQ(state.Vd, before.Vd);
}

// Vd is read and stored before the unreadable Vt throws, so Vd holds 100 while Vt keeps the
// earlier 8.
TEST(VolumesConversionError, ManualVolumeReadBeforeItWritten)
{
    CalculationInput in;
    in.manualVolumes = true;
    in.Vd = QStringLiteral("100");
    in.Vt = QStringLiteral("x");
    CalcState state = earlierState();

    EXPECT_THROW(computeVolumes(in, state), Error);
    EXPECT_EQ(state.Vd, 100);
    EXPECT_EQ(state.Vt, earlierState().Vt);
}

// A zero area is refused with this exact error text, and neither Vd nor Pin from the earlier state
// changes.
TEST(VolumesZeroArea, IsRefusedInsteadOfDividing)
{
    CalculationInput in = exampleInput();
    in.S = QStringLiteral("0,0");
    CalcState state = earlierState();
    try {
        computeVolumes(in, state);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Общая площадь территории должна быть больше нуля"));
    }
    EXPECT_EQ(state.Vd, earlierState().Vd);
    EXPECT_EQ(state.Pin, earlierState().Pin);
}

} // namespace
