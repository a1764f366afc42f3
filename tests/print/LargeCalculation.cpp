/*
 * Builds the fixture statements for a large calculation and opens a stored calculation from a
 * database file. largeCalculationSql returns three statements, in the order they are run: an
 * enterprise row, a block that inserts `count` pollutants with their substance, name and
 * concentration rows, and an update that points record 1 of temp at that enterprise.
 * OpenedCalculation opens load, record and inputs, sets the results' parameters from load's
 * fields, then opens results and builds the snapshot once. shown() then picks the grid's columns
 * for that snapshot.
 */
#include "LargeCalculation.h"

#include "journal/Capture.h"
#include "journal/EntryOutputs.h"
#include "store/ConnectionSettings.h"
#include "support/TestDatabase.h"

namespace drenolit::test {

QString longNameStart()
{
    return QStringLiteral("Длинноназванное");
}

QString longNameEnd(int pollutant)
{
    return QStringLiteral("конец%1").arg(pollutant);
}

QStringList largeCalculationSql(int count)
{
    // For each i, m = 10^(MOD(i,9)-5) * (1 + i/997), so masses run from about 1e-5 (i = 9) to
    // about 1e3 (i = 8). Codes are i + 9000. Every tenth name starts with %2 and ends with %3
    // followed by i. PDS is NULL for every third pollutant.
    const QString block = QStringLiteral(R"(EXECUTE BLOCK AS
DECLARE i INTEGER = 1;
DECLARE m DOUBLE PRECISION;
BEGIN
  WHILE (i <= %1) DO
  BEGIN
    m = POWER(10, MOD(i, 9) - 5) * (1 + i / 997e0);
    INSERT INTO substance (subs_id, subs_code, specific) VALUES (:i + 9000, :i + 9000, 0);
    INSERT INTO DirWater (code1, name) VALUES (:i + 9000,
      IIF(MOD(:i, 10) = 0,
          '%2 вещество номер ' || :i || ' с наименованием, которое не помещается в одну строку таблицы %3' || :i,
          'Вещество ' || :i));
    INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
                               massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
      VALUES (900, :i + 9000, 0, 0.1, 0.3, 0.2, 0.2, 0.25, 0.15,
              :m * 6.5, :m * 3, :m * 2.5, :m, IIF(MOD(:i, 3) = 0, NULL, :m * 5), 0.2 + :i / 100e0, 0.25, 0.15);
    i = i + 1;
  END
END)");
    return {
        QStringLiteral("INSERT INTO objects (obj_id, obj_name, objtype) VALUES (900, 'Проверочное предприятие', "
                       "'Промышленно-урбанизированные')"),
        block.arg(count).arg(longNameStart(), QStringLiteral("конец")),
        QStringLiteral("UPDATE temp SET obj_id = 900, obj_name = 'Проверочное предприятие', Quarterly = 0, "
                       "ruch = 0, phonov_uchet = 0, spec_uchet = 0 WHERE id = 1"),
    };
}

OpenedCalculation::OpenedCalculation(const QString& databasePath)
    : db(settingsFor(databasePath)), load(db, StatementId::MainLoad), record(db, StatementId::MainRecordForReport),
      results(db, StatementId::MainResults), inputs(db, StatementId::LoadRecord)
{
    // load is opened first because the results' parameters below are read from its fields.
    load.open();
    record.open();
    inputs.open();
    results.setText(QStringLiteral("nam"), load.fieldText(QStringLiteral("obj_name")));
    results.setInteger(QStringLiteral("ph"), 0);
    // ph1 is 1 only when phonov_uchet is 1, and ph2 is 2 only when spec_uchet is 1. Otherwise both
    // are 0, and ph is always 0.
    results.setInteger(QStringLiteral("ph1"), load.fieldInteger(QStringLiteral("phonov_uchet")) == 1 ? 1 : 0);
    results.setInteger(QStringLiteral("ph2"), load.fieldInteger(QStringLiteral("spec_uchet")) == 1 ? 2 : 0);
    // results is opened only after every parameter is set.
    results.open();
    QSqlDatabase connection = db.connection();
    calculation = journal::storedCalculation(connection, record, inputs, results);
}

reports::ShownCalculation OpenedCalculation::shown() const
{
    QList<reports::ShownColumn> shownColumns;
    const bool concentrations = load.fieldInteger(QStringLiteral("phonov_uchet")) == 1;
    // Columns whose `shown` flag is false are dropped. The rain and melt concentrations depend on
    // phonov_uchet being 1; every other column is always kept.
    const struct
    {
        const char16_t* field;
        const char16_t* title;
        bool shown;
    } columns[] = {
        {u"SUBS_CODE", u"Код", true},
        {u"NAME", u"Загрязняющие вещества", true},
        {u"MASSA", u"Общая масса, т", true},
        {u"PDS", u"ПДС, т", true},
        {u"D_MASSA", u"Масса в дождевом стоке, т", true},
        {u"T_MASSA", u"Масса в талом стоке, т ", true},
        {u"P_MASSA", u"Масса в поливо- моечном стоке, т", true},
        {u"TEMP_CONC_D", u"Концентрация (дождевые воды), мг/л", concentrations},
        {u"TEMP_CONC_T", u"Концентрация (талые воды), мг/л", concentrations},
        {u"TEMP_CONC_P", u"Концентрация  (поливо- моечные воды), мг/л", true},
    };
    for (const auto& c : columns) {
        if (c.shown)
            shownColumns.append({QString::fromUtf16(c.field), QString::fromUtf16(c.title)});
    }
    return journal::shownCalculation(calculation, shownColumns, journal::periodSuffix(calculation));
}

} // namespace drenolit::test
