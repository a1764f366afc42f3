#pragma once

#include "batch/Columns.h"
#include "calc/CalcState.h"
#include "calc/CalculationInput.h"

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>
#include <variant>

namespace drenolit {
class Database;
class Statement;
} // namespace drenolit

namespace drenolit::calc {
class CalculationStatements;
}

namespace drenolit::batch {

// Why a case was not calculated: the input form's message (headline and detail) and the columns
// of the edits it would highlight.
struct Refusal final
{
    QString headline;
    QString detail;
    QList<Column> columns;
    QString code; // the kind of refusal, stable for scripts ("unknown-city", "form-check")

    bool operator==(const Refusal&) const = default;
};

// The reference rows a case is checked and filled from, each looked up once per run with the
// input form's own statements.
class Reference final
{
public:
    Reference(Database& db, calc::CalculationStatements& statements);
    ~Reference();
    Q_DISABLE_COPY_MOVE(Reference)

    // The kinds of enterprise of a territory type, in the order the enterprise list shows them.
    const QStringList& kinds(const QString& territoryType);
    // The territory type of a kind; empty when there is no such kind.
    const QString& kindType(const QString& kind);
    // The cities of a region, in the order the city list shows them.
    const QStringList& cities(const QString& region);
    // The regions that have a city of this name; two regions may have cities of the same name.
    const QStringList& cityRegions(const QString& city);

    // A city's coefficients as the auto-fill puts them into the edits and the state.
    struct Climate final
    {
        std::array<QString, 4> text;  // Kq, Kt, Ht, Hd
        std::array<double, 4> number; // the same
    };
    const Climate& climate(const QString& region, const QString& city);

private:
    calc::CalculationStatements& m_statements;
    std::unique_ptr<Statement> m_kindType;
    std::unique_ptr<Statement> m_cityRegion;
    std::map<QString, QStringList> m_kinds;
    std::map<QString, QString> m_kindTypes;
    std::map<QString, QStringList> m_cities;
    std::map<QString, QStringList> m_cityRegions;
    std::map<std::pair<QString, QString>, Climate> m_climates;
};

// A case as the input form would hold it after its values were entered, and the calculation
// state after the picks.
struct PreparedCase final
{
    calc::CalculationInput input;
    CalcState state;
};

// The input form's values on a fresh form: the defaults every missing or empty column keeps.
calc::CalculationInput formDefaults();

// Fills the form's values from a line the way a user would: the territory type and kind picked
// (the type found from the kind when it is missing), the region and city picked with the
// auto-fill of the climate coefficients (the region found from the city, the region's first city
// when only the region is given), then the explicit coefficients typed over them; numbers with a
// decimal point take the comma. A value the form could not hold refuses the case.
std::variant<Refusal, PreparedCase> prepareCase(const ColumnValues& values, Reference& reference);

// The steps of prepareCase that need no database: the choices (concentrations, check boxes,
// period) and the numbers typed into the edits.
std::optional<Refusal> readChoices(const ColumnValues& values, calc::CalculationInput& input);
std::optional<Refusal> typeNumbers(const ColumnValues& values, calc::CalculationInput& input);

// The form's values by column, in the order of the columns, as a case's inputs are written out.
QList<std::pair<Column, QString>> formValues(const calc::CalculationInput& input);

} // namespace drenolit::batch
