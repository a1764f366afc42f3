// The schema version and the upgrade of an existing BASE.FDB, on real Firebird files: the file
// the first delivered version built (no version table), the file the build makes today, and
// files with steps written for the test.
#include "store/SchemaUpgrade.h"

#include "SmallDisk.h"
#include "calc/Calculation.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Statement.h"
#include "support/CalculationExample.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace drenolit;

namespace {

// A private copy of a built file.
class FileCopy final
{
public:
    explicit FileCopy(const QString& source)
    {
        m_path = m_dir.filePath(QStringLiteral("BASE.FDB"));
        if (!QFile::copy(source, m_path))
            throw std::runtime_error("cannot copy " + source.toStdString());
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    const QString& path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

FileCopy previousVersion()
{
    return FileCopy(QStringLiteral(DRENOLIT_PREVIOUS_DATABASE));
}

FileCopy currentBuild()
{
    return FileCopy(test::TestDatabase::builtDatabase());
}

// A connection of its own that bypasses Database, so that opening it upgrades nothing.
class Raw final
{
public:
    explicit Raw(const QString& path)
        : m_name(QStringLiteral("raw-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
        db.setDatabaseName(path);
        db.setUserName(QStringLiteral("SYSDBA"));
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
    }
    ~Raw()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    Q_DISABLE_COPY_MOVE(Raw)

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    void exec(const QString& sql) const
    {
        QSqlQuery q(db());
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
    }

    // Every row of a select as text, in the order the select gives.
    QStringList rows(const QString& sql) const
    {
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
        QStringList out;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
            out << row.join(u'|');
        }
        return out;
    }

    schema::StoredVersion version() const
    {
        QSqlDatabase d = db();
        return schema::storedVersion(d);
    }

    // The user tables with their columns, the indexes with their columns, the triggers and exceptions.
    QStringList structure() const
    {
        return rows(QStringLiteral("SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, "
                                   "f.RDB$FIELD_LENGTH, COALESCE(rf.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS rf "
                                   "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                   "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
                                   "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, 2")) +
               rows(
                   QStringLiteral("SELECT TRIM(i.RDB$INDEX_NAME), TRIM(i.RDB$RELATION_NAME), "
                                  "COALESCE(i.RDB$UNIQUE_FLAG, 0), TRIM(s.RDB$FIELD_NAME), s.RDB$FIELD_POSITION "
                                  "FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                                  "WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, 5")) +
               rows(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME), TRIM(COALESCE(RDB$RELATION_NAME, '')), "
                                   "RDB$TRIGGER_TYPE, COALESCE(RDB$TRIGGER_INACTIVE, 0) FROM RDB$TRIGGERS "
                                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")) +
               rows(QStringLiteral("SELECT TRIM(RDB$EXCEPTION_NAME), RDB$MESSAGE FROM RDB$EXCEPTIONS "
                                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    }

    // Every row of the tables the first version had, the calculation record included.
    // Columns that later steps add are left out: what must last is what the user had.
    QStringList data() const
    {
        QStringList out;
        for (const auto& [table, order] : {std::pair{"temp", "id"},
                                           {"Concentration", "obj_id, subs_id"},
                                           {"objects", "obj_id"},
                                           {"substance", "subs_id"},
                                           {"DirWater", "code1, name"},
                                           {"subjects", "subj, subj_name"}}) {
            out << rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                            .arg(previousColumns(QString::fromLatin1(table)), QString::fromLatin1(table),
                                 QString::fromLatin1(order)));
        }
        return out;
    }

    // The columns a table has in the file of the first delivered version, as a select list.
    static QString previousColumns(const QString& table);

private:
    QString m_name;
};

QString Raw::previousColumns(const QString& table)
{
    static const QHash<QString, QString> columns = [] {
        const FileCopy file = previousVersion();
        const Raw raw(file.path());
        QHash<QString, QString> out;
        for (const QString& row :
             raw.rows(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                     "WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$RELATION_NAME, RDB$FIELD_POSITION"))) {
            const QStringList parts = row.split(u'|');
            QString& list = out[parts.at(0)];
            list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + parts.at(1);
        }
        return out;
    }();
    return columns.value(table.toUpper());
}

// A list as lines, so that a failing comparison prints readable text.
std::string lines(const QStringList& list)
{
    return list.join(u'\n').toStdString();
}

ConnectionSettings settingsFor(const QString& path)
{
    ConnectionSettings s;
    s.database = path;
    return s;
}

// The calculation a user of the first version left in the file: a record and results that
// differ from the delivered ones, so that nothing the build knows could restore them.
void leaveOwnCalculation(const Raw& raw)
{
    raw.exec(QStringLiteral("UPDATE temp SET S = 77.125, subj_name = 'Казань', QYear = 2025, Quarterly = 1, "
                            "quarter = 3 WHERE id = 1"));
    raw.exec(QStringLiteral("UPDATE Concentration SET massa = obj_id * 1000 + subs_id + 0.5, PDS = 1.25 "
                            "WHERE obj_id = 1"));
}

TEST(SchemaUpgrade, PreviousVersionKeepsItsCalculationAndReachesTheCurrentVersion)
{
    const FileCopy file = previousVersion();
    QStringList dataBefore;
    {
        const Raw raw(file.path());
        leaveOwnCalculation(raw);
        EXPECT_EQ(raw.version(), (schema::StoredVersion{0, 0}));
        dataBefore = raw.data();
    }

    // The program's way in: the first statement attaches the file and upgrades it.
    {
        Database db(settingsFor(file.path()));
        Statement results(db, StatementId::MainResults);
        results.setText(QStringLiteral("nam"), QStringLiteral("Машиностроительное предприятие"));
        results.setInteger(QStringLiteral("ph"), 0);
        results.setInteger(QStringLiteral("ph1"), 1);
        results.setInteger(QStringLiteral("ph2"), 2);
        results.open();
        ASSERT_EQ(results.rowCount(), 17);
        EXPECT_EQ(results.fieldFloat(QStringLiteral("massa")), 1001.5);
        Statement record(db, StatementId::LoadRecord);
        record.open();
        EXPECT_EQ(record.fieldText(QStringLiteral("subj_name")), QStringLiteral("Казань"));
        EXPECT_EQ(record.fieldFloat(QStringLiteral("S")), 77.125);
    }

    const FileCopy fresh = currentBuild();
    const Raw raw(file.path());
    EXPECT_EQ(raw.version(), (schema::StoredVersion{schema::programVersion(), 0}));
    EXPECT_EQ(lines(raw.data()), lines(dataBefore));
    // The same tables, columns and indexes as a file the build makes today.
    EXPECT_EQ(lines(raw.structure()), lines(Raw(fresh.path()).structure()));
}

TEST(SchemaUpgrade, SecondUpgradeIsHarmless)
{
    const FileCopy file = previousVersion();
    {
        Database db(settingsFor(file.path()));
        db.connection();
    }
    QStringList data;
    QStringList structure;
    {
        const Raw raw(file.path());
        data = raw.data();
        structure = raw.structure();
    }
    {
        Database db(settingsFor(file.path()));
        QSqlDatabase connection = db.connection();
        EXPECT_NO_THROW(schema::upgrade(connection));
        Statement load(db, StatementId::MainLoad);
        EXPECT_NO_THROW(load.open());
    }
    const Raw raw(file.path());
    EXPECT_EQ(raw.version(), (schema::StoredVersion{schema::programVersion(), 0}));
    EXPECT_EQ(lines(raw.data()), lines(data));
    EXPECT_EQ(lines(raw.structure()), lines(structure));
}

TEST(SchemaUpgrade, FreshBuildHasTheCurrentVersion)
{
    ASSERT_GE(schema::programVersion(), 1);
    const FileCopy file = currentBuild();
    EXPECT_EQ(Raw(file.path()).version(), (schema::StoredVersion{schema::programVersion(), 0}));
}

TEST(SchemaUpgrade, NewerDatabaseIsRefusedAndLeftAsItIs)
{
    const FileCopy file = currentBuild();
    const int newer = schema::programVersion() + 1;
    {
        const Raw raw(file.path());
        raw.exec(QStringLiteral("UPDATE schema_version SET version = %1 WHERE id = 1").arg(newer));
    }
    Database db(settingsFor(file.path()));
    Statement load(db, StatementId::MainLoad);
    try {
        load.open();
        FAIL() << "a newer database was opened";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("более новой версией программы"))) << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral("Обновите программу"))) << e.what();
        EXPECT_TRUE(e.text().contains(file.path())) << e.what();
    }
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(Raw(file.path()).version(), (schema::StoredVersion{newer, 0}));
}

// The program warms the engine up on its file as it starts (EngineWarmUp), holding the file open
// until the connection has attached: the upgrade by copy still replaces the file, keeping every row,
// and a newer file is still refused and left as it is.
TEST(SchemaUpgrade, AnEngineWarmedUpOnTheFileChangesNeitherUpgradeNorRefusal)
{
    const struct
    {
        const char* name;
        bool newer;
    } cases[] = {{"previous version", false}, {"newer version", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileCopy file = c.newer ? currentBuild() : previousVersion();
        const int stored = c.newer ? schema::programVersion() + 1 : 0;
        QStringList dataBefore;
        {
            const Raw raw(file.path());
            if (c.newer)
                raw.exec(QStringLiteral("UPDATE schema_version SET version = %1 WHERE id = 1").arg(stored));
            dataBefore = raw.data();
        }
        {
            const EngineWarmUp warmUp(settingsFor(file.path()));
            Database db(settingsFor(file.path()));
            Statement load(db, StatementId::MainLoad);
            if (c.newer)
                EXPECT_THROW(load.open(), Error);
            else
                EXPECT_NO_THROW(load.open());
        }
        const Raw raw(file.path());
        EXPECT_EQ(raw.version(), (schema::StoredVersion{c.newer ? stored : schema::programVersion(), 0}));
        EXPECT_EQ(lines(raw.data()), lines(dataBefore));
        EXPECT_FALSE(QFileInfo::exists(schema::originalName(file.path())));
    }
}

const QString olderProgramRefused =
    QStringLiteral("База данных обновлена более новой версией программы Дренолит; установите новую версию.");

// What a program of the first versions writes when it calculates, over a connection that says
// nothing of versions: the results of a pollutant and the calculation record, each statement
// committed on its own, as that program did. Returns each statement's error, empty when written.
QStringList writeAsTheFirstVersions(const Raw& raw)
{
    QStringList errors;
    for (const StatementId id : {StatementId::WriteTotals, StatementId::WriteRainMass, StatementId::WriteMeltMass,
                                 StatementId::WriteWashingMass, StatementId::SaveRecord}) {
        const StatementDef& def = statementDef(id);
        QSqlQuery q(raw.db());
        if (!q.prepare(def.sql))
            throw std::runtime_error(q.lastError().text().toStdString());
        for (const ParamDef& p : def.params) {
            q.bindValue(u':' + p.name, p.name == u"oid" || p.name == u"sid" ? QVariant(1)
                                       : p.type == ParamType::Text ? QVariant(QStringLiteral("Старая программа"))
                                                                   : QVariant(3));
        }
        errors << (q.exec() ? QString() : q.lastError().databaseText());
    }
    return errors;
}

// The mechanism an older program runs into without knowing of it: the file refuses the writes
// of a calculation from a connection that has not told it a version at least the file's. Tried
// on a file built today and on the first version's file once this program has upgraded it; the
// program itself calculates on both afterwards.
TEST(OlderPrograms, CannotWriteACalculationOnAFileOfANewerStructure)
{
    const struct
    {
        const char* name;
        FileCopy (*file)();
    } cases[] = {{"built today", currentBuild}, {"the first version's file, upgraded", previousVersion}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileCopy file = c.file();
        {
            Database db(settingsFor(file.path()));
            ASSERT_NO_THROW(db.connection());
        }
        {
            const Raw older(file.path());
            const QStringList before = older.data();
            const QStringList errors = writeAsTheFirstVersions(older);
            ASSERT_EQ(errors.size(), 5);
            for (const QString& e : errors)
                EXPECT_TRUE(e.contains(olderProgramRefused)) << e.toStdString();
            EXPECT_EQ(lines(older.data()), lines(before));
            // Reading stays open to it: the refusal is of writes only.
            EXPECT_EQ(older.rows(QStringLiteral("SELECT obj_name FROM temp WHERE id = 1")).size(), 1);
        }
        Database db(settingsFor(file.path()));
        calc::CalculationStatements statements(db);
        const calc::Computation done = calc::run(
            db, test::calculationExample(QStringLiteral("Промышленно-урбанизированные"), QStringLiteral("Нефтебаза")),
            CalcState{}, statements.source());
        ASSERT_TRUE(std::holds_alternative<calc::Outcome>(done));
        Statement record(db, StatementId::LoadRecord);
        record.open();
        EXPECT_EQ(record.fieldText(QStringLiteral("obj_name")), QStringLiteral("Нефтебаза"));
        EXPECT_EQ(record.fieldFloat(QStringLiteral("S")), 10.0);
    }
}

// A program that knows versions, still connected when a newer one upgrades a server's file under
// it: its next calculation is refused as a whole, in Russian, and nothing of it is written.
TEST(OlderPrograms, ACalculationAfterANewerProgramUpgradedTheFileIsRefused)
{
    const FileCopy file = currentBuild();
    Database db(settingsFor(file.path()));
    calc::CalculationStatements statements(db);
    const auto calculate = [&](bool second) {
        return calc::run(db,
                         test::calculationExample(QStringLiteral("Промышленно-урбанизированные"),
                                                  QStringLiteral("Нефтебаза"), second),
                         CalcState{}, statements.source());
    };
    ASSERT_TRUE(std::holds_alternative<calc::Outcome>(calculate(false)));
    QStringList before;
    {
        const Raw newer(file.path());
        QSqlDatabase n = newer.db();
        schema::announce(n, schema::programVersion() + 1);
        newer.exec(
            QStringLiteral("UPDATE schema_version SET version = %1 WHERE id = 1").arg(schema::programVersion() + 1));
        before = newer.data();
    }
    try {
        calculate(true);
        FAIL() << "calculated on a file of a newer structure";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith(olderProgramRefused)) << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral("не сохранены"))) << e.what();
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(lines(Raw(file.path()).data()), lines(before));
}

TEST(SchemaUpgrade, CompiledStepsAreTheFilesOfTheSourceTree)
{
    const QDir dir(QStringLiteral(DRENOLIT_UPGRADES_DIR));
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    const QList<schema::UpgradeStep>& steps = schema::upgradeSteps();
    ASSERT_EQ(steps.size(), files.size());
    for (qsizetype i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps.at(i).version, files.at(i).left(3).toInt());
        if (i > 0)
            EXPECT_GT(steps.at(i).version, steps.at(i - 1).version);
        EXPECT_EQ(steps.at(i).name, files.at(i));
        QFile f(dir.filePath(files.at(i)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(steps.at(i).sql, QString::fromUtf8(f.readAll()));
        EXPECT_NO_THROW(schema::splitScript(steps.at(i).sql)) << files.at(i).toStdString();
    }
}

// A step that creates a table and writes to it needs two transactions; the second fails here
// the first time (its table of notes is misspelt) and is mended for the next start.
TEST(SchemaUpgrade, InterruptedStepResumesWithoutRepeatingWhatWasCommitted)
{
    const FileCopy file = previousVersion();
    const QString create =
        QStringLiteral("CREATE TABLE journal_note (id INTEGER NOT NULL, t VARCHAR(200));\nCOMMIT;\n");
    const QList<schema::UpgradeStep> broken{
        {1, QStringLiteral("001-notes.sql"),
         create + QStringLiteral(
                      "INSERT INTO journal_note VALUES (1, 'a');\nINSERT INTO journal_notes VALUES (2, 'b');\n")}};
    const QList<schema::UpgradeStep> mended{
        {1, QStringLiteral("001-notes.sql"),
         create +
             QStringLiteral("INSERT INTO journal_note VALUES (1, 'a');\nINSERT INTO journal_note VALUES (2, 'b');\n")},
        {2, QStringLiteral("002-more.sql"), QStringLiteral("ALTER TABLE journal_note ADD u INTEGER;")}};

    {
        const Raw raw(file.path());
        QSqlDatabase db = raw.db();
        try {
            schema::upgrade(db, broken);
            FAIL() << "a failing step passed";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("до версии 1 (001-notes.sql)"))) << e.what();
            EXPECT_TRUE(e.text().contains(QStringLiteral("JOURNAL_NOTES"))) << e.what();
        }
        EXPECT_EQ(raw.version(), (schema::StoredVersion{0, 1}));
        EXPECT_EQ(raw.rows(QStringLiteral("SELECT COUNT(*) FROM journal_note")), QStringList{QStringLiteral("0")});
    }
    {
        const Raw raw(file.path());
        QSqlDatabase db = raw.db();
        schema::upgrade(db, mended);
        EXPECT_EQ(raw.version(), (schema::StoredVersion{2, 0}));
        EXPECT_EQ(raw.rows(QStringLiteral("SELECT id, t, u FROM journal_note ORDER BY id")),
                  (QStringList{QStringLiteral("1|a|NULL"), QStringLiteral("2|b|NULL")}));
    }
}

// The program killed at chosen moments of its first start on an older file, as by a power cut:
// after every kill the file opens and holds all its data, and its version is one the steps reach.
TEST(SchemaUpgrade, KilledUpgradeLosesNoData)
{
    const FileCopy file = previousVersion();
    QStringList data;
    {
        const Raw raw(file.path());
        leaveOwnCalculation(raw);
        data = raw.data();
    }
    for (const int afterMs : {0, 5, 15, 30, 50, 80, 120}) {
        SCOPED_TRACE(afterMs);
        QProcess child;
        child.start(QStringLiteral(DRENOLIT_UPGRADE_CHILD), {file.path()});
        ASSERT_TRUE(child.waitForStarted());
        if (!child.waitForFinished(afterMs)) {
            child.kill();
            ASSERT_TRUE(child.waitForFinished(10000));
        }
        const Raw raw(file.path());
        EXPECT_EQ(lines(raw.data()), lines(data));
        try {
            EXPECT_LE(raw.version().version, schema::programVersion());
        } catch (const Error&) {
            // A version table whose creation was cut off may not read; the data above is what counts.
        }
    }
}

// The program run to its end on a file, as the next start after a kill does.
void startProgram(const QString& path, int* exitCode, QString* output)
{
    QProcess child;
    child.start(QStringLiteral(DRENOLIT_UPGRADE_CHILD), {path});
    child.waitForFinished(120000);
    *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    *output = QString::fromLocal8Bit(child.readAllStandardError());
}

// Killed at random moments across the whole of its first start on an older file: every time, the
// next start opens the file, upgrades it and finds all its data, and nothing of the upgrade is
// left beside it.
TEST(SchemaUpgrade, KillAtAnyMomentLeavesAFileThatTheNextStartUpgrades)
{
    const FileCopy prepared = previousVersion();
    QStringList data;
    {
        const Raw raw(prepared.path());
        leaveOwnCalculation(raw);
        data = raw.data();
    }
    qint64 whole = 0;
    {
        const FileCopy file(prepared.path());
        QElapsedTimer timer;
        timer.start();
        int code = 0;
        QString output;
        startProgram(file.path(), &code, &output);
        whole = timer.elapsed();
        ASSERT_EQ(code, 0) << output.toStdString();
    }
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", whole start " << whole << " ms");
    // The window follows the machine: a start that ended before its kill shows how long a whole
    // start takes now, and the next kills fall within that.
    qint64 window = whole;
    int killed = 0;
    for (int runs = 0; killed < 50 && runs < 300; ++runs) {
        const FileCopy file(prepared.path());
        const int afterMs = static_cast<int>(random.bounded(static_cast<quint32>(std::max<qint64>(window, 1))));
        SCOPED_TRACE(testing::Message() << "kill after " << afterMs << " ms");
        QProcess child;
        QElapsedTimer started;
        started.start();
        child.start(QStringLiteral(DRENOLIT_UPGRADE_CHILD), {file.path()});
        ASSERT_TRUE(child.waitForStarted());
        if (!child.waitForFinished(afterMs)) {
            child.kill();
            ASSERT_TRUE(child.waitForFinished(10000));
            ++killed;
        } else {
            window = started.elapsed();
        }
        int code = 0;
        QString output;
        startProgram(file.path(), &code, &output);
        ASSERT_EQ(code, 0) << output.toStdString();
        const Raw raw(file.path());
        EXPECT_EQ(raw.version(), (schema::StoredVersion{schema::programVersion(), 0}));
        EXPECT_EQ(lines(raw.data()), lines(data));
        EXPECT_FALSE(QFile::exists(schema::copyName(file.path())));
        EXPECT_FALSE(QFile::exists(schema::originalName(file.path())));
    }
    EXPECT_GE(killed, 50);
}

// Applies the steps up to `last` as a build that kept no version did: every statement on its own,
// and no version table.
void applyWithoutVersion(const Raw& raw, int last)
{
    for (const schema::UpgradeStep& step : schema::upgradeSteps()) {
        if (step.version > last)
            break;
        for (const QStringList& part : schema::splitScript(step.sql)) {
            for (const QString& statement : part)
                raw.exec(statement);
        }
    }
}

// What the reference copies and keys hold, which a repeated step must not add to or renumber.
QStringList referenceCopies(const Raw& raw)
{
    return raw.rows(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM delivered_subjects), (SELECT COUNT(*) FROM delivered_objects), "
        "(SELECT COUNT(*) FROM delivered_substance), (SELECT COUNT(*) FROM delivered_concentration), "
        "(SELECT COUNT(DISTINCT ref_id) FROM subjects), (SELECT COUNT(*) FROM subjects s JOIN delivered_subjects d "
        "ON d.ref_id = s.ref_id AND d.subj_name = s.subj_name) FROM RDB$DATABASE"));
}

// Files that builds of this program wrote before it kept a version, some steps already in them:
// each opens, both the embedded way (a copy) and in place as on a server, and ends with the
// structure of a file built today, its data, and its reference copies once.
TEST(SchemaUpgrade, FilesOfEveryEarlierBuildOpen)
{
    QStringList freshStructure;
    QStringList freshCopies;
    {
        const FileCopy fresh = currentBuild();
        const Raw raw(fresh.path());
        freshStructure = raw.structure();
        freshCopies = referenceCopies(raw);
    }
    struct Case
    {
        const char* name;
        int lastApplied;
        bool inPlace;
    };
    const Case cases[] = {
        {"step 001 without version, embedded", 1, false},      {"steps 001-002 without version, embedded", 2, false},
        {"steps 001-003 without version, embedded", 3, false}, {"steps 001-003 without version, in place", 3, true},
        {"steps 001-002 without version, in place", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileCopy file = previousVersion();
        QStringList data;
        {
            const Raw raw(file.path());
            leaveOwnCalculation(raw);
            applyWithoutVersion(raw, c.lastApplied);
            data = raw.data();
        }
        if (c.inPlace) {
            const Raw raw(file.path());
            QSqlDatabase db = raw.db();
            EXPECT_NO_THROW(schema::upgrade(db));
        } else {
            Database db(settingsFor(file.path()));
            EXPECT_NO_THROW(db.connection());
        }
        const Raw raw(file.path());
        EXPECT_EQ(raw.version(), (schema::StoredVersion{schema::programVersion(), 0}));
        EXPECT_EQ(lines(raw.structure()), lines(freshStructure));
        EXPECT_EQ(lines(raw.data()), lines(data));
        EXPECT_EQ(lines(referenceCopies(raw)), lines(freshCopies));
    }
}

// No room beside the file for its copy: the start says so in Russian and the file stays as it was.
TEST(SchemaUpgrade, FullDiskLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("disk"));
    const qint64 size = QFileInfo(QStringLiteral(DRENOLIT_PREVIOUS_DATABASE)).size();
    const test::SmallDisk disk(folder, size + size / 2);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const QString path = QDir(folder).filePath(QStringLiteral("BASE.FDB"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRENOLIT_PREVIOUS_DATABASE), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QStringList data;
    {
        const Raw raw(path);
        leaveOwnCalculation(raw);
        data = raw.data();
    }

    int code = 0;
    QString output;
    startProgram(path, &code, &output);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(output.contains(QStringLiteral("Недостаточно места на диске"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("База данных не изменена"))) << output.toStdString();
    {
        const Raw raw(path);
        EXPECT_EQ(raw.version(), (schema::StoredVersion{0, 0}));
        EXPECT_EQ(lines(raw.data()), lines(data));
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("BASE.FDB")});
}

// Where an earlier start stopped before the first step: the version table may be missing, or
// present without its row.
TEST(SchemaUpgrade, StartsFromAnyStateBeforeTheFirstStep)
{
    struct Case
    {
        const char* name;
        QString prepare;
    };
    const Case cases[] = {
        {"no version table", {}},
        {"table without its row",
         QStringLiteral("CREATE TABLE schema_version (id SMALLINT NOT NULL, version INTEGER NOT NULL, "
                        "part INTEGER NOT NULL, CONSTRAINT pk_schema_version PRIMARY KEY (id))")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileCopy file = previousVersion();
        if (!c.prepare.isEmpty())
            Raw(file.path()).exec(c.prepare);
        {
            Database db(settingsFor(file.path()));
            EXPECT_NO_THROW(db.connection());
        }
        EXPECT_EQ(Raw(file.path()).version(), (schema::StoredVersion{schema::programVersion(), 0}));
    }
}

// The build applies the steps with isql, the program through its own connection: a step that
// writes a text with a terminator, quotes and comment marks must leave the same value either way.
TEST(SchemaUpgrade, ProgramAndBuildStoreTheSameText)
{
    const QString text = QStringLiteral("Примечание; с 'кавычками' -- и /* не комментарий */");
    QString literal = text;
    literal.replace(u'\'', QStringLiteral("''"));
    const QString step = QStringLiteral("CREATE TABLE note (t VARCHAR(200));\nCOMMIT;\nINSERT INTO note VALUES ('") +
                         literal + QStringLiteral("');\n");

    const FileCopy byProgram = previousVersion();
    {
        const Raw raw(byProgram.path());
        QSqlDatabase db = raw.db();
        schema::upgrade(db, {{1, QStringLiteral("001-note.sql"), step}});
    }

    const FileCopy byIsql = previousVersion();
    QTemporaryDir dir;
    QFile script(dir.filePath(QStringLiteral("step.sql")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(step.toUtf8());
    script.close();
    QProcess isql;
    isql.start(QStringLiteral(DRENOLIT_ISQL),
               {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                QStringLiteral("-i"), script.fileName(), byIsql.path()});
    ASSERT_TRUE(isql.waitForFinished(60000));
    ASSERT_EQ(isql.exitCode(), 0) << isql.readAllStandardError().toStdString();

    const QStringList expected{text};
    EXPECT_EQ(Raw(byProgram.path()).rows(QStringLiteral("SELECT t FROM note")), expected);
    EXPECT_EQ(Raw(byIsql.path()).rows(QStringLiteral("SELECT t FROM note")), expected);
}

struct SplitCase
{
    const char* name;
    QString script;
    QList<QStringList> transactions;
};

TEST(SchemaUpgrade, ScriptsSplitIntoTransactionsOfStatements)
{
    const QList<SplitCase> cases = {
        {"statements",
         QStringLiteral("CREATE TABLE a (x INTEGER);\n  INSERT INTO a VALUES (1) ;\n"),
         {{QStringLiteral("CREATE TABLE a (x INTEGER)"), QStringLiteral("INSERT INTO a VALUES (1)")}}},
        {"terminator in a literal",
         QStringLiteral("INSERT INTO a VALUES ('x;y');"),
         {{QStringLiteral("INSERT INTO a VALUES ('x;y')")}}},
        {"doubled quote",
         QStringLiteral("INSERT INTO a VALUES ('it''s; ok', 'b');"),
         {{QStringLiteral("INSERT INTO a VALUES ('it''s; ok', 'b')")}}},
        {"comment marks in a literal",
         QStringLiteral("INSERT INTO a VALUES ('/* -- ;');"),
         {{QStringLiteral("INSERT INTO a VALUES ('/* -- ;')")}}},
        {"quoted name",
         QStringLiteral("CREATE TABLE \"a;b\" (x INTEGER);"),
         {{QStringLiteral("CREATE TABLE \"a;b\" (x INTEGER)")}}},
        {"comments",
         QStringLiteral("/* one; 'two */ SELECT 1 FROM rdb$database; -- three; 'four\n"),
         {{QStringLiteral("SELECT 1 FROM rdb$database")}}},
        {"commit ends a transaction",
         QStringLiteral("A;\nCOMMIT;\nB;\ncommit work;\nCOMMIT;\n"),
         {{QStringLiteral("A")}, {QStringLiteral("B")}}},
        {"set term",
         QStringLiteral("SET TERM ^ ;\nCREATE PROCEDURE p AS BEGIN x = ';'; END^\nSET TERM ; ^\nSELECT 1 FROM y;"),
         {{QStringLiteral("CREATE PROCEDURE p AS BEGIN x = ';'; END"), QStringLiteral("SELECT 1 FROM y")}}},
        {"nothing", QStringLiteral("/* only a comment */\n"), {{}}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(schema::splitScript(c.script), c.transactions);
    }
}

TEST(SchemaUpgrade, UnfinishedScriptsAreRefused)
{
    for (const QString& script :
         {QStringLiteral("INSERT INTO a VALUES ('x;"), QStringLiteral("CREATE TABLE \"a (x INTEGER);"),
          QStringLiteral("SELECT 1 FROM y; /* open"), QStringLiteral("SELECT 1 FROM y"),
          QStringLiteral("SET TERM ^ ;\nSELECT 1 FROM y^\n")}) {
        SCOPED_TRACE(script.toStdString());
        EXPECT_THROW(schema::splitScript(script), Error);
    }
}

} // namespace
