#pragma once

#include "journal/Snapshot.h"
#include "reports/RowSource.h"
#include "reports/ShownCalculation.h"
#include "store/Database.h"
#include "store/Statement.h"

#include <QStringList>
#include <memory>

namespace drenolit::test {

inline constexpr int largeKindPollutants = 120;

// Fixture statements: a kind of enterprise with `count` pollutants whose masses span many orders
// of magnitude, every tenth with a name too long for one line of a table, and the calculation
// record pointing at it (annual, computed volumes, no background or specific substances).
QStringList largeCalculationSql(int count = largeKindPollutants);

// The first words of the long names and their unique last words.
QString longNameStart();
QString longNameEnd(int pollutant);

// A calculation opened from a database file as the main window opens the stored one: the
// report's record, every input, and the results of the record's groups, built once into the
// calculation shown; shown with the grid's columns (concentrations of rain and melt when the
// record counts background substances).
class OpenedCalculation final
{
public:
    explicit OpenedCalculation(const QString& databasePath);
    Q_DISABLE_COPY_MOVE(OpenedCalculation)

    reports::ShownCalculation shown() const;

    Database db;
    Statement load;
    Statement record;
    Statement results;
    Statement inputs;
    journal::Snapshot calculation;
};

} // namespace drenolit::test
