#pragma once

#include <QList>
#include <QString>

namespace drenolit {

// Every SQL statement of the program, numbered, under the window and component that hold it.
enum class StatementId
{
    MainLoad = 1,
    MainRecordForReport = 2,
    MainResults = 3,
    EnterpriseKinds = 4,
    Cities = 5,
    CityKq = 6,
    CityKt = 7,
    CityHt = 8,
    CityHd = 9,
    ConcentrationsMin = 10,
    ConcentrationsMax = 11,
    ConcentrationsMed = 12,
    ConcentrationsNonIndustrial = 13,
    KindKey = 14,
    KindPollutants = 15,
    WriteTotals = 16,
    WriteRainMass = 17,
    WriteMeltMass = 18,
    WriteWashingMass = 19,
    ResultsExceptGroup = 20,
    ResultsOfGroup = 21,
    SaveRecord = 22,
    LoadRecord = 23,
    InputRecordForReport = 24,
    // Beyond the windows' own statements: what the program added around them.
    Regions = 25,
    WriteResults = 26,
    KindResultRows = 27,
    KindType = 28,
    CityRegion = 29,
    KindList = 30,
    CityList = 31,
    AnnounceVersion = 32,
};

enum class ParamType
{
    Text,
    Integer,
    Float
};

struct ParamDef final
{
    QString name;
    ParamType type;
};

struct StatementDef final
{
    StatementId id;
    QString owner;     // window class
    QString component; // the statement's name in that window
    bool select;
    QString sql; // parameters written as :name
    QList<ParamDef> params;

    int number() const { return static_cast<int>(id); }
    const ParamDef* param(const QString& name) const;
};

const QList<StatementDef>& statementCatalogue();
const StatementDef& statementDef(StatementId id);

} // namespace drenolit
