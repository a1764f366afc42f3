// All or nothing under SIGKILL: the real calculation run in a child process, killed at random
// moments over and over; after every kill the database holds one calculation entirely.

#include "calc/Calculation.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/CalculationExample.h"
#include "support/ManyPollutants.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

using namespace drenolit;

namespace {

constexpr int pollutants = 117;
constexpr int kills = 16;

// The kind's results and the calculation record, as texts, over a connection of its own.
QStringList stored(const QString& path)
{
    Database db(test::settingsFor(path));
    QStringList all;
    const auto read = [&](const QString& sql) {
        Statement s(
            db,
            StatementDef{StatementId::KindPollutants, QStringLiteral("test"), QStringLiteral("stored"), true, sql, {}});
        s.open();
        for (int r = 0; r < s.rowCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < s.fieldCount(); ++f)
                cells << s.text(r, f);
            all << cells.join(u'|');
        }
    };
    read(QStringLiteral("select subs_id, massa, PDS, d_massa, t_massa, p_massa, temp_conc_d, temp_conc_t, "
                        "temp_conc_p from Concentration where obj_id = %1 order by subs_id")
             .arg(test::ManyPollutants::kindKey));
    read(QStringLiteral("select * from temp where id = 1"));
    return all;
}

// The child process: started at once, ready once it has the database open.
class Child final
{
public:
    explicit Child(const QString& path)
    {
        m_process.setProgram(QStringLiteral(DRENOLIT_CRASH_CHILD));
        m_process.setArguments({path});
        m_process.start();
    }

    // Waits until the child has printed line count times.
    bool waitFor(const QByteArray& line, int count = 1)
    {
        while (m_output.count(QByteArray(line + '\n')) < count) {
            if (!m_process.waitForReadyRead(30000))
                return false;
            m_output += m_process.readAllStandardOutput();
        }
        return true;
    }

    // SIGKILL, then the lines it printed.
    QByteArray kill()
    {
        m_process.kill();
        m_process.waitForFinished(30000);
        return m_output + m_process.readAllStandardOutput();
    }

    QByteArray errors() { return m_process.readAllStandardError(); }

private:
    QProcess m_process;
    QByteArray m_output;
};

// The two calculations the child alternates, each as the database holds it once committed.
QStringList committed(const QString& path, bool second)
{
    const ConnectionSettings settings = test::settingsFor(path);
    {
        Database db(settings);
        calc::CalculationStatements statements(db);
        calc::run(
            db,
            test::calculationExample(test::ManyPollutants::territoryType(), test::ManyPollutants::kindName(), second),
            CalcState{}, statements.source());
    }
    return stored(path);
}

TEST(CrashTest, EveryKillLeavesOneWholeCalculation)
{
    test::TestDatabase file;
    ASSERT_TRUE(file.isValid());
    ASSERT_EQ(test::ManyPollutants::addTo(file, pollutants), QString());
    const QStringList first = committed(file.path(), false);
    const QStringList second = committed(file.path(), true);
    ASSERT_NE(first, second);
    ASSERT_EQ(first.size(), pollutants + 1);

    // How long one run takes on this machine now, cold start included.
    quint32 runMs = 0;
    {
        Child child(file.path());
        ASSERT_TRUE(child.waitFor("ready")) << child.errors().toStdString();
        QElapsedTimer run;
        run.start();
        ASSERT_TRUE(child.waitFor("committed")) << child.errors().toStdString();
        runMs = static_cast<quint32>(run.elapsed());
        child.kill();
    }

    int commits = 0;
    int holdingFirst = 0;
    for (int k = 0; k < kills; ++k) {
        Child child(file.path());
        ASSERT_TRUE(child.waitFor("ready")) << child.errors().toStdString();
        // Somewhere within the first two runs: reading, writing or committing.
        QThread::msleep(QRandomGenerator::global()->bounded(2 * runMs + 2));
        const int seen = static_cast<int>(child.kill().count("committed\n"));
        // A busier machine than at the measurement: widen the window so that kills reach the writes.
        if (seen == 0)
            runMs += runMs / 2 + 1;
        commits += seen;

        const QStringList now = stored(file.path());
        ASSERT_TRUE(now == first || now == second) << "kill " << k << ": a mixture of two calculations";
        holdingFirst += now == first ? 1 : 0;
    }
    // Kills that all came before the first write would prove little.
    EXPECT_GT(commits, 0);
    RecordProperty("commits", commits);
    RecordProperty("holdingFirst", holdingFirst);
}

} // namespace
