// What the user waits for in the real windows (offscreen): the first attach of the engine, the
// program's start until its data are shown, the start-up load, OK until the results are shown, and the region and city
// picks of the input form. The database file is DRENOLIT_BENCH_DATABASE (default: the built BASE.FDB), copied once per
// benchmark (see Copy); DRENOLIT_BENCH_KIND and DRENOLIT_BENCH_TERRITORY name the kind OK calculates.

#include "app/Program.h"
#include "app/TForm1.h"
#include "input/TForm2.h"
#include "store/ConnectionSettings.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/AppFixture.h"
#include "support/ManyPollutants.h"
#include "support/TestDatabase.h"
#include "support/WorkingFolder.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace drenolit;

namespace {

QString setting(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// A copy of the benchmark's database in a folder of its own, made the working folder; on the built
// file, DRENOLIT_BENCH_POLLUTANTS adds a kind of that many pollutants (test::ManyPollutants).
class Copy final
{
public:
    Copy()
    {
        const QString source = qEnvironmentVariable("DRENOLIT_BENCH_DATABASE");
        if (!m_file.isValid() || (!source.isEmpty() && !(QFile::remove(path()) && QFile::copy(source, path()))))
            throw std::runtime_error("database copy");
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        const int pollutants = qEnvironmentVariableIntValue("DRENOLIT_BENCH_POLLUTANTS");
        if (pollutants > 0 && !test::ManyPollutants::addTo(m_file, pollutants).isEmpty())
            throw std::runtime_error("many pollutants");
    }
    QString path() const { return m_file.path(); }

private:
    test::TestDatabase m_file;

public:
    test::WorkingFolder folder{m_file.dir()};
};

void pick(QComboBox* list, const QString& text)
{
    const int row = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row < 0)
        throw std::runtime_error("not in the list: " + text.toStdString());
    list->setCurrentIndex(row);
    Q_EMIT list->activated(row);
}

// The engine's first attach in this process: run alone in a fresh process (tools/bench.sh does).
void BM_FirstAttach(benchmark::State& state)
{
    Copy copy;
    for (auto _ : state) {
        ConnectionSettings settings;
        settings.database = copy.path();
        Database db(settings);
        Statement load(db, StatementId::MainLoad);
        load.open();
        benchmark::DoNotOptimize(load.eof());
    }
}
BENCHMARK(BM_FirstAttach)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// From the start of a process (drenolit_start_child, the program's start as main.cpp makes it) to
// the line it prints once the start-up data are in its main window.
void execUntilReady(benchmark::State& state, const QStringList& arguments)
{
    Copy copy;
    for (auto _ : state) {
        QProcess child;
        child.start(QStringLiteral(DRENOLIT_START_CHILD), arguments);
        QByteArray out;
        while (!out.contains('\n') && child.waitForReadyRead(30000))
            out += child.readAllStandardOutput();
        state.PauseTiming();
        if (!out.startsWith("ready"))
            state.SkipWithError("the start did not show the data");
        child.waitForFinished(30000);
        state.ResumeTiming();
    }
}

// Loading the program, the engine's first attach, the start-up load and every window, with the
// splash cut to a millisecond: the main window is shown and painted on the way.
void BM_ExecToDataShown(benchmark::State& state)
{
    execUntilReady(state, {});
}
BENCHMARK(BM_ExecToDataShown)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the program starts: until the start-up load has filled the main window, while the splash
// keeps its 4 s (the other windows are made when it goes).
void BM_ExecToDataReady(benchmark::State& state)
{
    execUntilReady(state, {QStringLiteral("--until-data")});
}
BENCHMARK(BM_ExecToDataReady)->Unit(benchmark::kMillisecond)->UseRealTime();

// The windows created as the program starts them, start-up load and form restore included, with
// the engine already loaded.
void BM_StartUp(benchmark::State& state)
{
    Copy copy;
    for (auto _ : state) {
        Program program(test::quickStart());
        benchmark::DoNotOptimize(program.mainWindow().results().grid().table()->model()->rowCount());
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

// OK on the worked example until the grid shows the new results; two variants alternate, so that
// every run changes every row.
void BM_OkToResults(benchmark::State& state)
{
    Copy copy;
    Program program(test::quickStart());
    TForm2& form = program.inputForm();
    pick(form.findChild<QComboBox*>(QStringLiteral("sComboBox8")),
         setting("DRENOLIT_BENCH_TERRITORY", QStringLiteral("Промышленно-урбанизированные")));
    pick(form.findChild<QComboBox*>(QStringLiteral("sComboBox9")),
         setting("DRENOLIT_BENCH_KIND", QStringLiteral("Машиностроительное предприятие")));
    form.findChild<QCheckBox*>(QStringLiteral("sCheckBox1"))->setChecked(false);
    form.findChild<QCheckBox*>(QStringLiteral("sCheckBox5"))->setChecked(false);
    form.findChild<QCheckBox*>(QStringLiteral("sCheckBox3"))->setChecked(false);
    const std::pair<const char*, const char*> values[] = {
        {"sEdit5", "10"},   {"sEdit14", "5"},   {"sEdit7", "2"},    {"sEdit11", "1000"}, {"sEdit9", "1,2"},
        {"sEdit10", "100"}, {"sEdit3", "0,82"}, {"sEdit4", "0,56"}, {"sEdit1", "400"},   {"sEdit2", "150"}};
    for (const auto& [name, value] : values)
        form.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromUtf8(value));
    QLineEdit* returned = form.findChild<QLineEdit*>(QStringLiteral("sEdit6"));
    QPushButton* ok = form.findChild<QPushButton*>(QStringLiteral("sBitBtn1"));
    const QAbstractItemModel* grid = program.mainWindow().results().grid().table()->model();
    bool second = false;
    for (auto _ : state) {
        state.PauseTiming();
        returned->setText(second ? QStringLiteral("20") : QStringLiteral("0"));
        form.open();
        QApplication::processEvents();
        state.ResumeTiming();
        ok->click();
        QApplication::processEvents();
        if (form.isVisible() || grid->rowCount() == 0)
            state.SkipWithError("OK did not show results");
        second = !second;
    }
    state.counters["pollutants"] = grid->rowCount();
}
BENCHMARK(BM_OkToResults)->Unit(benchmark::kMillisecond)->UseRealTime();

// A region pick fills the city list; a city pick fills the climate values.
void BM_PickRegionAndCity(benchmark::State& state)
{
    Copy copy;
    Program program(test::quickStart());
    TForm2& form = program.inputForm();
    QComboBox* regions = form.findChild<QComboBox*>(QStringLiteral("sComboBox2"));
    QComboBox* cities = form.findChild<QComboBox*>(QStringLiteral("sComboBox1"));
    const bool city = state.range(0) == 1;
    form.open();
    if (city)
        pick(regions, QStringLiteral("Ленинградская область"));
    bool other = false;
    for (auto _ : state) {
        if (city) {
            pick(cities, other ? QStringLiteral("Выборг") : QStringLiteral("Новая Ладога"));
        } else {
            pick(regions, other ? QStringLiteral("Московская область") : QStringLiteral("Ленинградская область"));
        }
        QApplication::processEvents();
        other = !other;
    }
}
BENCHMARK(BM_PickRegionAndCity)->ArgName("city")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
