// Shared use on a Firebird server: two processes run the real calculation at the same time, many
// times, on one database of a server the test starts on the loopback address. Every calculation
// is committed whole, none is lost, none fails on the other's locks or is refused for the other's
// rows (the desks take turns), and the database ends with the calculation committed last.

#include "ServerRuns.h"
#include "calc/Calculation.h"
#include "journal/Capture.h"
#include "journal/Snapshot.h"
#include "reference/ReferenceImport.h"
#include "reference/ReferenceStore.h"
#include "reference/SheetFile.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/CalculationExample.h"
#include "support/FirebirdServer.h"
#include "support/ManyPollutants.h"
#include "support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>

using namespace drenolit;

namespace {

constexpr int pollutants = 60;
constexpr int processes = 2;
constexpr int runs = 25;

// One desk: the child program connected to the server, waiting for the start.
class Desk final
{
public:
    Desk(const ConnectionSettings& settings, int process)
    {
        m_process.setProgram(QStringLiteral(DRENOLIT_SERVER_CHILD));
        m_process.setArguments(
            {settings.database, settings.user, settings.password, QString::number(process), QString::number(runs)});
        m_process.start();
    }

    ~Desk()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    bool waitReady()
    {
        while (!m_output.contains("ready\n")) {
            if (!m_process.waitForReadyRead(30000))
                return false;
            m_output += m_process.readAllStandardOutput();
        }
        return true;
    }

    void go()
    {
        m_process.write("go\n");
        m_process.waitForBytesWritten(10000);
    }

    // Whether it ended well in time; its output is then complete.
    bool finish(const QDeadlineTimer& deadline)
    {
        const bool ended = m_process.waitForFinished(static_cast<int>(deadline.remainingTime()));
        m_output += m_process.readAllStandardOutput();
        return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

    QByteArray output() const { return m_output; }
    QByteArray errors() { return m_process.readAllStandardError(); }

    int transactions() const
    {
        const qsizetype at = m_output.lastIndexOf("transactions ");
        return at < 0 ? -1 : m_output.mid(at + 13).trimmed().toInt();
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// How each input's calculation is stored when it is written alone, on an embedded copy; by
// process and variant.
std::map<std::pair<int, int>, QString> expectedFingerprints()
{
    test::TestDatabase file;
    EXPECT_EQ(test::ManyPollutants::addTo(file, pollutants), QString());
    ConnectionSettings settings;
    settings.database = file.path();
    Database db(settings);
    calc::CalculationStatements statements(db);
    std::map<std::pair<int, int>, QString> expected;
    for (int p = 0; p < processes; ++p) {
        for (int v = 0; v < test::serverVariants; ++v) {
            calc::run(db, test::serverRunInput(p, v), CalcState{}, statements.source());
            expected[{p, v}] = test::storedFingerprint(db);
        }
    }
    return expected;
}

TEST(ServerTest, TwoDesksCalculatingAtOnceKeepEveryCalculationWhole)
{
    test::FirebirdServer server;
    if (!server.isRunning()) {
        std::cout << "Сервер Firebird: тест пропущен — сервер Firebird не запускается: "
                  << server.failure().toStdString() << std::endl;
        GTEST_SKIP() << "сервер Firebird не запускается: " << server.failure().toStdString();
    }

    test::TestDatabase file;
    ASSERT_TRUE(file.isValid());
    ASSERT_EQ(test::ManyPollutants::addTo(file, pollutants), QString());
    ASSERT_EQ(file.exec(test::serverRunsTable()), QString());
    ASSERT_EQ(file.exec(test::serverRunsSequence()), QString());
    const auto expected = expectedFingerprints();
    const ConnectionSettings settings = server.settings(file.path());

    std::vector<std::unique_ptr<Desk>> desks;
    for (int p = 0; p < processes; ++p) {
        desks.push_back(std::make_unique<Desk>(settings, p));
        ASSERT_TRUE(desks.back()->waitReady()) << desks.back()->errors().toStdString();
    }
    for (auto& desk : desks)
        desk->go();
    const QDeadlineTimer deadline(180000);
    int transactions = 0;
    for (auto& desk : desks) {
        ASSERT_TRUE(desk->finish(deadline)) << desk->output().toStdString() << desk->errors().toStdString();
        EXPECT_EQ(desk->output().count("committed "), runs);
        transactions += desk->transactions();
    }

    // The log the calculations wrote in their own transactions, in the order they committed.
    Database db(settings);
    Statement log(db, StatementDef{StatementId::KindPollutants,
                                   QStringLiteral("test"),
                                   QStringLiteral("log"),
                                   true,
                                   QStringLiteral("select process, run, fingerprint from server_runs order by seq"),
                                   {}});
    log.open();
    ASSERT_EQ(log.rowCount(), processes * runs) << "calculations lost or written twice";
    std::map<std::pair<int, int>, int> seen;
    for (int r = 0; r < log.rowCount(); ++r) {
        const std::pair<int, int> key{log.value(r, 0).toInt(), log.value(r, 1).toInt()};
        ++seen[key];
        ASSERT_TRUE(key.first >= 0 && key.first < processes && key.second >= 1 && key.second <= runs);
        EXPECT_EQ(log.text(r, 2), expected.at({key.first, test::serverRunVariant(key.second)}))
            << "process " << key.first << ", run " << key.second << " was not written whole";
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(processes * runs)) << "a run logged twice";
    // The database holds the calculation committed last, whole.
    EXPECT_EQ(test::storedFingerprint(db), log.text(log.rowCount() - 1, 2));

    // Every calculation is in the journal once, whole; the current record is the last one kept.
    QSqlDatabase connection = db.connection();
    const QList<journal::Summary> entries = journal::list(connection);
    ASSERT_EQ(entries.size(), processes * runs) << "journal entries lost or kept twice";
    std::map<QString, int> entryOf;
    for (const journal::Summary& e : entries) {
        EXPECT_TRUE(entryOf.emplace(e.label, e.id).second) << "kept twice: " << e.label.toStdString();
        EXPECT_GT(e.pollutants, 0) << e.label.toStdString();
    }
    for (int r = 0; r < log.rowCount(); ++r)
        EXPECT_TRUE(entryOf.count(test::serverRunLabel(log.value(r, 0).toInt(), log.value(r, 1).toInt())));
    const auto last =
        journal::read(connection, entryOf.at(test::serverRunLabel(log.value(log.rowCount() - 1, 0).toInt(),
                                                                  log.value(log.rowCount() - 1, 1).toInt())));
    ASSERT_TRUE(last.has_value());
    {
        Statement stored(db, StatementDef{StatementId::KindPollutants,
                                          QStringLiteral("test"),
                                          QStringLiteral("stored"),
                                          true,
                                          QStringLiteral("select journal_id from temp where id = 1"),
                                          {}});
        stored.open();
        EXPECT_EQ(stored.value(0, 0).toInt(), last->id) << "the calculation record names another entry";
    }
    journal::Snapshot now;
    now.computedKind = last->computedKind;
    const calc::CalculationInput lastInput =
        test::serverRunInput(log.value(log.rowCount() - 1, 0).toInt(), log.value(log.rowCount() - 1, 1).toInt());
    journal::captureRows(db, now, lastInput.background, lastInput.specific);
    EXPECT_EQ(now.record, last->record) << "the calculation record is not the last journal entry's";
    EXPECT_EQ(now.results, last->results) << "the stored results are not the last journal entry's";

    // The desks take turns: neither begins a calculation before the other's has committed, so
    // none is refused for the other's rows (a refused desk could be refused again and again).
    const int conflicts = transactions - processes * runs;
    RecordProperty("conflicts", conflicts);
    EXPECT_EQ(conflicts, 0) << "calculations refused for the other desk's rows";
    std::cout << "Сервер Firebird на 127.0.0.1, порт " << server.port() << ": " << processes << " процесса по " << runs
              << " расчетов одновременно на одной базе, все записаны целиком; записей, повторенных после конфликта: "
              << conflicts << std::endl;
}

} // namespace

// The server stops under a desk that is connected, and comes back: while it is away every action
// says so in Russian and is marked as a lost connection (the batch ends its run on it); once it
// is back, the next action connects again and reads and writes as before.
TEST(ServerTest, AStoppedServerIsToldInRussianAndTheNextActionReconnects)
{
    test::FirebirdServer server;
    if (!server.isRunning())
        GTEST_SKIP() << "сервер Firebird не запускается: " << server.failure().toStdString();
    test::TestDatabase file;
    ASSERT_TRUE(file.isValid());
    Database db(server.settings(file.path()));
    Statement record(db, StatementId::LoadRecord);
    ASSERT_NO_THROW(record.open());
    const StatementDef touchDef{StatementId::SaveRecord,
                                QStringLiteral("test"),
                                QStringLiteral("touch"),
                                false,
                                QStringLiteral("update temp set id = id where id = 1"),
                                {}};
    Statement touch(db, touchDef);

    server.stop();
    const std::function<void()> actions[] = {[&] { record.open(); },
                                             [&] {
                                                 Transaction t(db);
                                                 touch.execute();
                                                 t.commit();
                                             },
                                             [&] { record.open(); }};
    for (const auto& action : actions) {
        try {
            action();
            FAIL() << "the stopped server answered";
        } catch (const Error& e) {
            EXPECT_EQ(e.cause(), Error::Cause::ConnectionLost) << e.what();
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Нет связи с сервером базы данных"))) << e.what();
        }
    }

    ASSERT_TRUE(server.restart()) << server.failure().toStdString();
    EXPECT_NO_THROW(record.open());
    EXPECT_NO_THROW({
        Transaction t(db);
        touch.execute();
        t.commit();
    });
}

// Another desk has its turn and does not give it back, as a desk stuck in the middle of a
// calculation: this desk's calculation gives up after the lock time-out, says the database is
// busy and writes nothing; once the turn is free the same calculation is written.
TEST(ServerTest, ACalculationWhoseTurnDoesNotComeGivesUpInTime)
{
    test::FirebirdServer server;
    if (!server.isRunning())
        GTEST_SKIP() << "сервер Firebird не запускается: " << server.failure().toStdString();
    test::TestDatabase file;
    ASSERT_TRUE(file.isValid());
    ASSERT_EQ(test::ManyPollutants::addTo(file, pollutants), QString());
    const auto previous = Database::lockTimeout();
    Database::setLockTimeout(std::chrono::milliseconds(1500));
    const auto restore = qScopeGuard([previous] { Database::setLockTimeout(previous); });

    Database other(server.settings(file.path()));
    Database mine(server.settings(file.path()));
    calc::CalculationStatements statements(mine);
    const QString before = test::storedFingerprint(mine);
    const calc::CalculationInput input = test::serverRunInput(0, 1);
    {
        const Turn held(other);
        try {
            calc::run(mine, input, CalcState{}, statements.source());
            FAIL() << "calculated while the other desk had its turn";
        } catch (const Error& e) {
            EXPECT_EQ(e.cause(), Error::Cause::Busy);
            EXPECT_EQ(e.text(), QStringLiteral("База данных занята другим пользователем. Повторите расчет."));
        }
        EXPECT_FALSE(mine.inTransaction());
        EXPECT_EQ(test::storedFingerprint(mine), before);
    }
    const calc::Computation done = calc::run(mine, input, CalcState{}, statements.source());
    ASSERT_TRUE(std::holds_alternative<calc::Outcome>(done));
    EXPECT_NE(test::storedFingerprint(mine), before);
}

// A desk connected as a user of its own, with the rights the README's desk.sql gives: this
// program calculates, and a program of the first versions (no version told) is refused with the
// Russian message of the file, not with a missing right.
TEST(ServerTest, ADeskUserCalculatesAndAnOlderProgramIsRefused)
{
    test::FirebirdServer server;
    if (!server.isRunning())
        GTEST_SKIP() << "сервер Firebird не запускается: " << server.failure().toStdString();
    test::TestDatabase file;
    ASSERT_TRUE(file.isValid());
    const ConnectionSettings admin = server.settings(file.path());
    ConnectionSettings desk = admin;
    desk.user = QStringLiteral("DRENOLIT_DESK");
    desk.password = QStringLiteral("desk-пароль");
    // A connection that says nothing of versions, as the first versions of the program.
    const auto olderProgram = [](const ConnectionSettings& s, const QString& name) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(s.database);
        db.setUserName(s.user);
        db.setPassword(s.password);
        return db;
    };
    {
        QSqlDatabase db = olderProgram(admin, QStringLiteral("admin"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        ASSERT_TRUE(db.transaction());
        QSqlQuery q(db);
        for (const QString& sql :
             {QStringLiteral("CREATE USER DRENOLIT_DESK PASSWORD 'desk-пароль'"),
              QStringLiteral("EXECUTE BLOCK AS DECLARE name VARCHAR(63); BEGIN "
                             "FOR SELECT TRIM(rdb$relation_name) FROM rdb$relations WHERE rdb$system_flag = 0 "
                             "INTO :name DO EXECUTE STATEMENT 'GRANT ALL ON \"' || name || '\" TO USER drenolit_desk'; "
                             "FOR SELECT TRIM(rdb$generator_name) FROM rdb$generators WHERE rdb$system_flag = 0 "
                             "INTO :name DO EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE \"' || name || '\" TO USER "
                             "drenolit_desk'; END")})
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        q.finish();
        ASSERT_TRUE(db.commit()) << db.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));

    {
        QSqlDatabase db = olderProgram(desk, QStringLiteral("older"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        EXPECT_FALSE(q.exec(QStringLiteral("update temp set S = 1 where id = 1")));
        EXPECT_TRUE(q.lastError().databaseText().contains(
            QStringLiteral("База данных обновлена более новой версией программы Дренолит; установите новую версию.")))
            << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));

    Database db(desk);
    calc::CalculationStatements statements(db);
    const calc::Computation done = calc::run(
        db, test::calculationExample(QStringLiteral("Промышленно-урбанизированные"), QStringLiteral("Нефтебаза")),
        CalcState{}, statements.source());
    ASSERT_TRUE(std::holds_alternative<calc::Outcome>(done));
    Statement record(db, StatementId::LoadRecord);
    record.open();
    EXPECT_EQ(record.fieldText(QStringLiteral("obj_name")), QStringLiteral("Нефтебаза"));

    // The desk edits reference data too: concentration rows go to the engine several to a block.
    reference::ReferenceStore store(db);
    const reference::Table before = store.load(reference::Page::Concentrations, 1);
    ASSERT_FALSE(before.rows.empty());
    reference::Table after = before;
    for (reference::Row& r : after.rows)
        r.cells[reference::conc::washing] = QStringLiteral("0,25");
    EXPECT_NO_THROW(store.save({reference::diff(before, after)}));
    for (const reference::Row& r : store.load(reference::Page::Concentrations, 1).rows)
        EXPECT_EQ(r.cells.value(reference::conc::washing), QStringLiteral("0,25"));

    // And imports them: the desk user may see when the rows were read, so the save need not read
    // every row again to know that no colleague changed them.
    QHash<int, QString> names;
    for (const reference::KindName& k : store.kinds())
        names.insert(k.id, k.name);
    for (reference::Row& r : after.rows)
        r.cells[reference::conc::washing] = QStringLiteral("0,5");
    const QString path = file.dir() + QStringLiteral("/Концентрации.csv");
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        reference::writeCsv(reference::toSheet(after, names), &out);
    }
    const reference::PreparedImport prepared =
        reference::prepareImport(reference::Page::Concentrations, path, store, reference::ImportMode::Merge);
    ASSERT_TRUE(prepared.errors.isEmpty()) << prepared.errors.join(u'\n').toStdString();
    EXPECT_TRUE(prepared.diff.read.has_value());
    EXPECT_EQ(prepared.diff.changed.size(), after.rows.size());
    EXPECT_NO_THROW(store.save({prepared.diff}));
    for (const reference::Row& r : store.load(reference::Page::Concentrations, 1).rows)
        EXPECT_EQ(r.cells.value(reference::conc::washing), QStringLiteral("0,5"));
}
