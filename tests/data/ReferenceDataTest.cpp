// Checks the rows delivered in BASE.FDB against the rules the program relies on: region and
// territory names that the forms look up character for character, coefficients that the
// built-in tables must find by exact comparison, joins of the results query, and a calculation
// record whose stored numbers are the ones a run would have written.

#include "calc/CoefficientTables.h"
#include "store/NumberText.h"
#include "support/TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// The coefficient tables as the methodology gives them, kept here independently of the program's
// tables on purpose: a change to either is a change of the method and must be made in both
// (ProgramTablesAreTheMethodsTables ties them).
struct KqEntry
{
    // Threshold of the q20 values that the stored Kq values are matched against.
    int q20;
    double kq;
};
// Ascending by q20, Kq falling as q20 rises; ProgramTablesAreTheMethodsTables compares it entry by
// entry, in this order, with the program's table.
constexpr KqEntry kKqByQ20[] = {{20, 0.96}, {30, 0.91}, {40, 0.87}, {50, 0.82},  {60, 0.78},
                                {70, 0.75}, {80, 0.71}, {90, 0.68}, {100, 0.65}, {120, 0.60}};
// Indexed by zone minus one, so the zone 1 value is at index 0 and the zone 4 value at index 3.
constexpr double kKtByZone[] = {0.47, 0.56, 0.69, 0.77};

// These four names are compared character for character with the objects table's objtype and
// obj_name, so any change in spelling or spacing fails the tests that use them.
const QString kIndustrial = u"Промышленно-урбанизированные"_s;
const QString kAgricultural = u"Сельскохозяйственные производственного назначения"_s;
const QString kNonIndustrial = u"Непромышленные"_s;
const QString kBuiltUp = u"Застроенные участки с высоким уровнем благоустройства"_s;

// Finds the q20 whose Kq equals the argument by exact == comparison, with no tolerance: 0.82 gives
// 50, while 0.83, or a value a rounding step away from 0.82, gives nullopt.
std::optional<int> q20ForKq(double kq)
{
    for (const KqEntry& e : kKqByQ20)
        if (e.kq == kq)
            return e.q20;
    return std::nullopt;
}

// True only when the argument is bitwise equal to one of the four zone values, so 0.56 passes and
// 0.5600001 does not.
bool isTableKt(double kt)
{
    return std::find(std::begin(kKtByZone), std::end(kKtByZone), kt) != std::end(kKtByZone);
}

// Halves away from zero, the way the program rounds volumes and masses.
// The program's own rounding: a tie at the last place must come out as the program makes it.
double roundTo(double x, int places)
{
    return drenolit::number::roundTo(x, places);
}

// Relative tolerance of 1e-12 of the expected value; when expected is 0 the bound is 0, so only an
// actual of exactly 0 (or -0) passes.
bool sameDouble(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-12 * std::abs(expected);
}

// Converts a Qt string for gtest's failure output and SCOPED_TRACE, which take std::string.
std::string text(const QString& s)
{
    return s.toStdString();
}

// Each test opens its own Firebird connection to a fresh copy of the database held by m_file, and
// closes and removes it afterwards.
class ReferenceData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_file.isValid());
        // A unique connection name per test, so no test reuses a connection left by another.
        m_name = u"reference-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, m_name);
        db.setDatabaseName(m_file.path());
        db.setUserName(u"SYSDBA"_s);
        // ASSERT here stops SetUp; a derived fixture's SetUp must check HasFatalFailure before
        // going on.
        ASSERT_TRUE(db.open()) << text(db.lastError().text());
    }

    // The handle is destroyed in the inner block before removeDatabase, since Qt warns and keeps
    // the connection if a QSqlDatabase copy is still alive at removal.
    void TearDown() override
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    // Runs a select, binding the values in order to its positional placeholders.
    QSqlQuery select(const QString& sql, const QVariantList& values = {}) const
    {
        // Forward-only, since every caller reads its rows once from first to last.
        QSqlQuery q(QSqlDatabase::database(m_name));
        q.setForwardOnly(true);
        // EXPECT rather than ASSERT: a failed prepare or exec is reported, and the query is still
        // returned, so callers simply see no rows.
        EXPECT_TRUE(q.prepare(sql)) << text(sql) << ": " << text(q.lastError().text());
        for (const QVariant& v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << text(sql) << ": " << text(q.lastError().text());
        return q;
    }

    // Returns the first column of the first row as an int, or -1 when there is no row, which fails
    // any check expecting a count of zero or more.
    int count(const QString& sql, const QVariantList& values = {}) const
    {
        QSqlQuery q = select(sql, values);
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Every row's first column as text, in the order the database returns them.
    QStringList column(const QString& sql, const QVariantList& values = {}) const
    {
        QStringList out;
        QSqlQuery q = select(sql, values);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

private:
    // Owns the database file for the test's lifetime; SetUp asserts it is valid before connecting.
    drenolit::test::TestDatabase m_file;
    QString m_name;
};

// --- regions and cities -------------------------------------------------------------------

TEST_F(ReferenceData, EveryRegionOfTheListHasAtLeastThreeCities)
{
    // The full list of regions the forms offer; the second half of the test checks that the table
    // holds no others.
    const QStringList regions = {u"Ленинградская область"_s, u"Московская область"_s,      u"Нижегородская область"_s,
                                 u"Оренбургская область"_s,  u"Республика Башкортостан"_s, u"Республика Татарстан"_s,
                                 u"Свердловская область"_s,  u"Удмуртская Республика"_s};
    for (const QString& region : regions) {
        SCOPED_TRACE(text(region));
        EXPECT_GE(count(u"select count(*) from subjects where subj = ?"_s, {region}), 3);
    }

    // A region spelled differently from the list would never be offered.
    const QStringList stored = column(u"select distinct subj from subjects"_s);
    // Distinct subj values must all be in the list, so a stray spelling or trailing space in any
    // row fails here.
    for (const QString& region : stored)
        EXPECT_TRUE(regions.contains(region)) << text(region);
}

TEST_F(ReferenceData, CitiesAreFoundByNameAlone)
{
    // The climate lookups take the first row of a city name, whatever the region.
    EXPECT_EQ(count(u"select count(*) from subjects"_s), count(u"select count(distinct subj_name) from subjects"_s));
    // Equality of count(*) and count(distinct subj_name) rules out duplicate names, and since
    // distinct ignores nulls, a null name would make the counts differ too; this line also catches
    // empty names.
    EXPECT_EQ(count(u"select count(*) from subjects where subj_name is null or subj_name = ''"_s), 0);
}

TEST_F(ReferenceData, MoscowComesFirstInItsRegion)
{
    // Picking a region selects the first city in the database's order.
    const QStringList cities = column(u"select subj_name from subjects where subj = ?"_s, {u"Московская область"_s});
    // ASSERT, because first() on an empty list would be undefined.
    ASSERT_FALSE(cities.isEmpty());
    EXPECT_EQ(cities.first(), u"Москва"_s);
}

TEST_F(ReferenceData, CityCoefficientsAreValuesOfTheBuiltInTables)
{
    // The q20 and zone lists follow a city only on an exact match with a table value.
    QSqlQuery q = select(u"select subj_name, Hd, Ht, Kt, Kq from subjects"_s);
    // Counts rows so that an empty subjects table fails instead of passing with no checks.
    int rows = 0;
    while (q.next()) {
        ++rows;
        SCOPED_TRACE(text(q.value(0).toString()));
        for (int i = 1; i <= 4; ++i)
            ASSERT_FALSE(q.value(i).isNull()) << "column " << i;
        EXPECT_GT(q.value(1).toDouble(), 0.0);
        EXPECT_GT(q.value(2).toDouble(), 0.0);
        EXPECT_TRUE(isTableKt(q.value(3).toDouble())) << q.value(3).toDouble();
        EXPECT_TRUE(q20ForKq(q.value(4).toDouble()).has_value()) << q.value(4).toDouble();
    }
    EXPECT_GT(rows, 0);
}

// --- kinds of enterprise and pollutants ---------------------------------------------------

TEST(CoefficientTables, ProgramTablesAreTheMethodsTables)
{
    // Sizes are asserted first so that the loops below never index past either table.
    ASSERT_EQ(std::size(kKqByQ20), drenolit::coefficients::kqByQ20.size());
    for (std::size_t i = 0; i < std::size(kKqByQ20); ++i) {
        EXPECT_EQ(drenolit::coefficients::kqByQ20[i].q20, kKqByQ20[i].q20) << i;
        EXPECT_EQ(drenolit::coefficients::kqByQ20[i].kq, kKqByQ20[i].kq) << i;
    }
    ASSERT_EQ(std::size(kKtByZone), drenolit::coefficients::ktByZone.size());
    for (std::size_t i = 0; i < std::size(kKtByZone); ++i) {
        // Zones are numbered from 1 in table order.
        EXPECT_EQ(drenolit::coefficients::ktByZone[i].zone, static_cast<int>(i) + 1) << i;
        EXPECT_EQ(drenolit::coefficients::ktByZone[i].kt, kKtByZone[i]) << i;
    }
}

TEST_F(ReferenceData, KindsCoverTheThreeTerritoryTypes)
{
    const QStringList types = {kIndustrial, kAgricultural, kNonIndustrial};
    for (const QString& type : types) {
        SCOPED_TRACE(text(type));
        EXPECT_GE(count(u"select count(*) from objects where objtype = ?"_s, {type}), 1);
    }
    // The "is null" arm is needed because NOT IN with a null objtype yields unknown rather than
    // true, so such a row would escape the first condition.
    EXPECT_EQ(count(u"select count(*) from objects where objtype not in (?, ?, ?) or objtype is null"_s,
                    {types[0], types[1], types[2]}),
              0);

    const QStringList nonIndustrial = column(u"select obj_name from objects where objtype = ?"_s, {kNonIndustrial});
    EXPECT_TRUE(nonIndustrial.contains(kBuiltUp));
    // The built-up kind alone would not be enough: at least one more non-industrial kind must
    // exist.
    EXPECT_GE(nonIndustrial.size(), 2);

    // Kinds are found by name, so one name must mean one row.
    EXPECT_EQ(count(u"select count(*) from objects"_s), count(u"select count(distinct obj_name) from objects"_s));
}

TEST_F(ReferenceData, EveryPollutantCodeHasItsName)
{
    // A code without a DirWater name would drop its pollutant from results and reports.
    const QStringList orphans =
        column(u"select s.subs_code from substance s left join DirWater w on w.code1 = s.subs_code "
               "where w.code1 is null"_s);
    EXPECT_TRUE(orphans.isEmpty()) << text(orphans.join(u", "_s));
    // Duplicate codes in substance or DirWater would make the code-to-name join return several
    // rows per pollutant.
    EXPECT_EQ(count(u"select count(*) from substance"_s), count(u"select count(distinct subs_code) from substance"_s));
    EXPECT_EQ(count(u"select count(*) from DirWater"_s), count(u"select count(distinct code1) from DirWater"_s));
    EXPECT_EQ(count(u"select count(*) from DirWater where name is null or name = ''"_s), 0);
}

TEST_F(ReferenceData, ConcentrationRowsJoinToKindsAndPollutants)
{
    EXPECT_EQ(count(u"select count(*) from Concentration c left join objects o on o.obj_id = c.obj_id "
                    "where o.obj_id is null"_s),
              0);
    EXPECT_EQ(count(u"select count(*) from Concentration c left join substance s on s.subs_id = c.subs_id "
                    "where s.subs_id is null"_s),
              0);

    // Every kind offered must compute something, within the 100 positions of the working store.
    const QStringList empty = column(u"select o.obj_name from objects o where not exists "
                                     "(select 1 from Concentration c where c.obj_id = o.obj_id)"_s);
    EXPECT_TRUE(empty.isEmpty()) << text(empty.join(u", "_s));
    // Counts kinds having more than 100 concentration rows; any such kind would not fit the
    // working store.
    EXPECT_EQ(count(u"select count(*) from (select obj_id from Concentration group by obj_id having count(*) > 100)"_s),
              0);
}

TEST_F(ReferenceData, ConcentrationsAreOrdered)
{
    QSqlQuery q = select(u"select o.obj_name, c.subs_id, c.phonov, c.min_conc, c.med_conc, c.max_conc, "
                         "c.d_conc, c.t_conc, c.p_conc from Concentration c join objects o on o.obj_id = c.obj_id"_s);
    while (q.next()) {
        // The trace names both the kind and the substance id, since one kind has many rows.
        SCOPED_TRACE(text(q.value(0).toString()) + " / " + std::to_string(q.value(1).toInt()));
        for (int i = 2; i <= 8; ++i)
            ASSERT_FALSE(q.value(i).isNull()) << "column " << i;
        const int group = q.value(2).toInt();
        // phonov is the substance group; only 0, 1 and 2 are accepted.
        EXPECT_TRUE(group == 0 || group == 1 || group == 2) << group;
        const double min = q.value(3).toDouble(), med = q.value(4).toDouble(), max = q.value(5).toDouble();
        EXPECT_GT(min, 0.0);
        EXPECT_LE(min, med);
        EXPECT_LE(med, max);
        // Melt water is the dirtiest runoff, washing water lies between it and rain.
        const double rain = q.value(6).toDouble(), melt = q.value(7).toDouble(), washing = q.value(8).toDouble();
        EXPECT_GT(rain, 0.0);
        // d_conc is rain, t_conc melt and p_conc washing water, so the chain reads rain ≤ washing
        // ≤ melt.
        EXPECT_LE(rain, washing);
        EXPECT_LE(washing, melt);
    }
}

TEST_F(ReferenceData, SomeKindUsesAllThreeSubstanceGroups)
{
    // At least one kind must have rows in all three phonov groups and at least 12 rows in all; the
    // calculation record's tests ask the same of its own kind.
    EXPECT_GE(count(u"select count(*) from (select obj_id from Concentration group by obj_id "
                    "having count(distinct phonov) = 3 and count(*) >= 12)"_s),
              1);
    for (int group : {0, 1, 2}) {
        SCOPED_TRACE(group);
        EXPECT_GE(count(u"select count(*) from Concentration where phonov = ?"_s, {group}), 1);
    }
}

TEST_F(ReferenceData, OnlyTheRecordedKindCarriesResults)
{
    // Results of other kinds would be stale numbers from a calculation nobody ran.
    const QStringList stale =
        column(u"select distinct o.obj_name from Concentration c join objects o on o.obj_id = c.obj_id "
               "where c.obj_id <> (select obj_id from temp where id = 1) and "
               "(c.massa is not null or c.d_massa is not null or c.t_massa is not null or "
               "c.p_massa is not null or c.PDS is not null or c.temp_conc_d is not null or "
               "c.temp_conc_t is not null or c.temp_conc_p is not null)"_s);
    // When temp has no row with id 1 the subquery is null and "<>" is never true, so the list
    // comes back empty.
    EXPECT_TRUE(stale.isEmpty()) << text(stale.join(u", "_s));
}

// --- the calculation record ---------------------------------------------------------------

struct Record
{
    // The fields follow the column order of CalculationRecord's select; SetUp fills them strictly
    // in that order.
    int objId = 0;
    QString objName, objType, city, region, conc;
    // vozvrat is taken as a percentage (see computeVolumes), and s must be non-zero for Pin.
    double hd = 0, ht = 0, kt = 0, kq = 0, s = 0, sp = 0, spall = 0, mtv = 0, vozvrat = 0, q = 0;
    int np = 0, q20 = 0;
    double vd = 0, vt = 0, vp = 0, v = 0, pin = 0, kin = 0;
    int specUchet = 0, phonovUchet = 0, quarterly = 0, ruch = 0, withinLimits = 0;
};

struct Volumes
{
    // Unrounded results of computeVolumes; the tests round them as the stored columns are rounded.
    double vd, vt, vp, v, pin, kin;
};

// The volume step of a computed calculation, unrounded, in the program's order of operations.
Volumes computeVolumes(const Record& r)
{
    // Value-initialised, so every member starts at zero.
    Volumes out{};
    out.pin = r.spall * 100 / r.s;
    // Kin is 0.4 up to a Pin of 10 and then rises linearly, matching at the join: Pin 10 gives 0.4
    // and Pin 20 gives 0.02·20 + 0.2 = 0.6.
    out.kin = out.pin <= 10 ? 0.4 : 0.02 * out.pin + 0.2;
    // The factor that keeps the part not returned: vozvrat 20 gives f = 0.8, vozvrat 0 gives 1.
    const double f = 1 - 0.01 * r.vozvrat;
    out.vd = f * (2.5 * r.hd * r.kq * out.kin * r.s);
    out.vt = f * (10 * r.ht * r.kt * r.s - r.mtv);
    // The melt volume is clipped at zero when mtv exceeds 10·Ht·Kt·S.
    if (out.vt < 0)
        out.vt = 0;
    out.vp = f * (10 * r.q * r.np * 0.5 * r.sp);
    // Summed as Vp + Vt + Vd, the order the program uses, since a different order of
    // floating-point additions can change the last bits.
    out.v = out.vp + out.vt + out.vd;
    return out;
}

// Reads the single calculation record (temp row id 1) into m once per test, on top of the base
// fixture's connection.
class CalculationRecord : public ReferenceData
{
protected:
    void SetUp() override
    {
        ReferenceData::SetUp();
        // A fatal failure in the base SetUp only returns from that call, so it is checked here
        // before any query is run on a connection that may not exist.
        if (HasFatalFailure())
            return;
        // Exactly one temp row; the query below relies on it having id 1.
        ASSERT_EQ(count(u"select count(*) from temp"_s), 1);
        QSqlQuery q = select(u"select obj_id, obj_name, obj_type, subj_name, subj, conc, Hd, Ht, Kt, Kq, S, Sp, Spall, "
                             "mtv, vozvrat, q, Np, q20, Vd, Vt, Vp, V, Pin, Kin, spec_uchet, phonov_uchet, Quarterly, "
                             "ruch, within_limits from temp where id = 1"_s);
        ASSERT_TRUE(q.next());
        int i = 0;
        // Each call returns column i and advances it, so the assignments below must follow the 29
        // columns of the select exactly.
        auto next = [&] { return q.value(i++); };
        m.objId = next().toInt();
        m.objName = next().toString();
        m.objType = next().toString();
        m.city = next().toString();
        m.region = next().toString();
        m.conc = next().toString();
        // The braced list is iterated in order, filling Hd through q from the next ten columns.
        for (double* d : {&m.hd, &m.ht, &m.kt, &m.kq, &m.s, &m.sp, &m.spall, &m.mtv, &m.vozvrat, &m.q})
            *d = next().toDouble();
        m.np = next().toInt();
        m.q20 = next().toInt();
        for (double* d : {&m.vd, &m.vt, &m.vp, &m.v, &m.pin, &m.kin})
            *d = next().toDouble();
        for (int* n : {&m.specUchet, &m.phonovUchet, &m.quarterly, &m.ruch, &m.withinLimits})
            *n = next().toInt();
    }

    Record m;
};

TEST_F(CalculationRecord, NamesAKindAndACityOfTheDatabase)
{
    QSqlQuery kind = select(u"select obj_name, objtype from objects where obj_id = ?"_s, {m.objId});
    ASSERT_TRUE(kind.next()) << m.objId;
    EXPECT_EQ(kind.value(0).toString(), m.objName);
    EXPECT_EQ(kind.value(1).toString(), m.objType);

    // Cities are looked up by name alone, and the first matching row is compared; the stored
    // coefficients must equal it exactly.
    QSqlQuery city = select(u"select subj, Hd, Ht, Kt, Kq from subjects where subj_name = ?"_s, {m.city});
    ASSERT_TRUE(city.next()) << text(m.city);
    EXPECT_EQ(city.value(0).toString(), m.region);
    EXPECT_EQ(city.value(1).toDouble(), m.hd);
    EXPECT_EQ(city.value(2).toDouble(), m.ht);
    EXPECT_EQ(city.value(3).toDouble(), m.kt);
    EXPECT_EQ(city.value(4).toDouble(), m.kq);
    // The stored q20 must be the one the table gives for the stored Kq.
    EXPECT_EQ(q20ForKq(m.kq), std::optional<int>(m.q20));
}

TEST_F(CalculationRecord, IsAComputedYearlyRunWithEveryGroupShown)
{
    EXPECT_EQ(m.ruch, 0);
    EXPECT_EQ(m.quarterly, 0);
    EXPECT_EQ(m.withinLimits, 0);
    EXPECT_EQ(m.conc, u"max"_s);
    EXPECT_EQ(m.specUchet, 1);
    EXPECT_EQ(m.phonovUchet, 1);
    // A null quarter marks a yearly run.
    EXPECT_EQ(count(u"select count(*) from temp where id = 1 and quarter is null and QYear = 2026"_s), 1);
    EXPECT_GE(count(u"select count(distinct phonov) from Concentration where obj_id = ?"_s, {m.objId}), 3);
    EXPECT_GE(count(u"select count(*) from Concentration where obj_id = ?"_s, {m.objId}), 12);
}

TEST_F(CalculationRecord, VolumesAreThoseOfTheFormulasRoundedToFivePlaces)
{
    // S divides Pin in computeVolumes, so a zero S is rejected first.
    ASSERT_GT(m.s, 0.0);
    const Volumes v = computeVolumes(m);
    // A zero Vt would leave the melt terms of the mass checks untested.
    EXPECT_GT(v.vt, 0.0) << "the delivered record should carry melt water";
    struct Case
    {
        const char* name;
        double stored, expected;
    };
    // Pin and Kin are stored unrounded; the four volumes are stored rounded to five places.
    const Case cases[] = {
        {"Pin", m.pin, v.pin},          {"Kin", m.kin, v.kin},          {"Vd", m.vd, roundTo(v.vd, 5)},
        {"Vt", m.vt, roundTo(v.vt, 5)}, {"Vp", m.vp, roundTo(v.vp, 5)}, {"V", m.v, roundTo(v.v, 5)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameDouble(c.stored, c.expected))
            << c.name << ": stored " << c.stored << ", formula " << c.expected;
}

TEST_F(CalculationRecord, ResultsOfItsKindAreTheMassesOfMaximumConcentrations)
{
    // The expected masses below hold only for runs on maximum concentrations.
    ASSERT_EQ(m.conc, u"max"_s);
    const Volumes v = computeVolumes(m);
    QSqlQuery q = select(u"select subs_id, phonov, max_conc, d_conc, t_conc, p_conc, massa, d_massa, t_massa, p_massa, "
                         "PDS, temp_conc_d, temp_conc_t, temp_conc_p from Concentration where obj_id = ?"_s,
                         {m.objId});
    int rows = 0;
    while (q.next()) {
        ++rows;
        SCOPED_TRACE("subs_id " + std::to_string(q.value(0).toInt()));
        // Columns 6 to 13 are the eight result columns; a null would read as 0 and hide a missing
        // result.
        for (int i = 6; i <= 13; ++i)
            ASSERT_FALSE(q.value(i).isNull()) << "column " << i;
        // When groups are not taken into account every row counts as group 0, so all rows use the
        // maximum.
        const int group = m.phonovUchet == 1 ? q.value(1).toInt() : 0;
        const double max = q.value(2).toDouble();
        const double d = q.value(3).toDouble(), t = q.value(4).toDouble(), p = q.value(5).toDouble();
        // Background substances keep their per-runoff concentrations; the others take the maximum.
        const double cd = group == 1 ? d : max, ct = group == 1 ? t : max, cp = group == 1 ? p : max;
        struct Case
        {
            const char* name;
            int column;
            double expected;
        };
        // Masses are volume times concentration scaled by 1e-6 and rounded to ten places: with
        // group 0 and max 2, massa is (Vd + Vt + Vp)·2e-6; PDS always uses the per-runoff d, t and
        // p, whatever the group.
        const Case cases[] = {
            {"massa", 6, roundTo((v.vd * cd + v.vt * ct + v.vp * cp) * 1e-6, 10)},
            {"d_massa", 7, roundTo(v.vd * cd * 1e-6, 10)},
            {"t_massa", 8, roundTo(v.vt * ct * 1e-6, 10)},
            {"p_massa", 9, roundTo(v.vp * cp * 1e-6, 10)},
            {"PDS", 10, roundTo((v.vd * d + v.vt * t + v.vp * p) * 1e-6, 10)},
            {"temp_conc_d", 11, cd},
            {"temp_conc_t", 12, ct},
            {"temp_conc_p", 13, cp},
        };
        for (const Case& c : cases) {
            const double stored = q.value(c.column).toDouble();
            EXPECT_TRUE(sameDouble(stored, c.expected))
                << c.name << ": stored " << stored << ", formula " << c.expected;
        }
    }
    // A kind with no concentration rows would otherwise pass without any check.
    EXPECT_GT(rows, 0);
}

TEST_F(CalculationRecord, StartUpResultsListEveryPollutantOfItsKind)
{
    // The main window's query of stored results, with all three groups asked for.
    const QString results =
        u"SELECT substance.subs_code, DirWater.name FROM ((substance INNER JOIN (objects INNER JOIN Concentration ON "
        "objects.obj_id = Concentration.obj_id) ON substance.subs_id = Concentration.subs_id) INNER JOIN DirWater ON "
        "substance.subs_code = DirWater.code1) INNER JOIN temp ON objects.obj_id = temp.obj_id where temp.obj_name=? "
        "AND (Concentration.phonov=? OR Concentration.phonov=? OR Concentration.phonov=?) "
        "ORDER BY Concentration.phonov, substance.subs_id"_s;
    // The record's kind name and the three groups 0, 1 and 2 are bound in placeholder order.
    const QStringList shown = column(results, {m.objName, 0, 1, 2});
    // The inner joins drop any row lacking its kind, substance or DirWater name, so equality with
    // the kind's full row count shows that none are lost.
    EXPECT_EQ(shown.size(), count(u"select count(*) from Concentration where obj_id = ?"_s, {m.objId}));
}

} // namespace
