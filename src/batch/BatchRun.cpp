#include "batch/BatchRun.h"

#include "batch/CaseInput.h"
#include "batch/CaseResult.h"
#include "batch/CsvInput.h"
#include "batch/GroupSummary.h"
#include "batch/Interrupt.h"
#include "batch/Journal.h"
#include "batch/Outputs.h"
#include "calc/Calculation.h"
#include "store/ConnectionSettings.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/SafeFile.h"
#include "store/Statement.h"
#include "store/StatementCatalogue.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cerrno>
#ifndef Q_OS_WIN
#include <csignal>
#include <unistd.h>
#endif
#include "store/Installation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace drenolit::batch {

namespace {

const QString programName = QStringLiteral("drenolit-batch");
// Each job holds a connection of the engine's: more than this only crowds the machine.
constexpr int maxJobs = 64;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// "host:path" names a database on a Firebird server; "C:\..." is a drive letter.
bool onServer(const QString& database)
{
    const qsizetype colon = database.indexOf(u':');
    return colon > 0 && !(colon == 1 && database.at(0).isLetter());
}

// The settings file of the working folder, as the program reads it; failing that, the one beside
// the database file given on the command line; with neither, an installed program's user folder,
// where the program itself works.
ConnectionSettings connectionSettings(const Options& o)
{
    QString ini = ConnectionSettings::defaultFileName();
    if (!QFileInfo::exists(ini) && !o.database.isEmpty() && !onServer(o.database)) {
        const QString beside = QFileInfo(o.database).absoluteDir().filePath(ConnectionSettings::defaultFileName());
        if (QFileInfo::exists(beside))
            ini = beside;
    }
    QString userFolder;
    if (!QFileInfo::exists(ini) && o.database.isEmpty()) {
        userFolder = installation::preparedUserFolder();
        if (!userFolder.isEmpty())
            ini = QDir(userFolder).filePath(ConnectionSettings::defaultFileName());
    }
    ConnectionSettings settings = ConnectionSettings::load(ini);
    if (!o.database.isEmpty())
        settings.database = o.database;
    else if (!userFolder.isEmpty() && !onServer(settings.database))
        settings.database = QDir(userFolder).absoluteFilePath(settings.database);
    return settings;
}

const QString copyPrefix = QStringLiteral("drenolit-batch-");

// A run killed without a chance to clean up (kill -9, a power cut) leaves its copy behind: the next
// run removes the copies of the user's runs whose process is gone. The engine keeps a file it has
// attached open by name, so the copy cannot be unlinked while in use.
void removeStaleCopies()
{
#ifndef Q_OS_WIN
    const QDir temp = QDir::temp();
    const QFileInfoList folders = temp.entryInfoList({copyPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        const QString rest = folder.fileName().mid(copyPrefix.size());
        bool number = false;
        const qint64 pid = rest.section(u'-', 0, 0).toLongLong(&number);
        if (!number || pid <= 0 || folder.ownerId() != ::getuid() || folder.isSymLink())
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            QDir(folder.filePath()).removeRecursively();
    }
#endif
}

// The folder of a run's copy of the database file, removed with everything in it. While it is
// there, a signal that ends the run removes it from the watch thread.
class CopyFolder final
{
public:
    CopyFolder()
        : m_dir(QDir::temp().filePath(copyPrefix + QString::number(QCoreApplication::applicationPid()) +
                                      QStringLiteral("-XXXXXX")))
    {
        interrupt::setCopyFolder(m_dir.path());
    }
    ~CopyFolder() { interrupt::setCopyFolder(QString()); }
    Q_DISABLE_COPY_MOVE(CopyFolder)

    bool isValid() const { return m_dir.isValid(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The database a run works on. Without the journal a database file is copied and the copy opened:
// opening a file makes the engine write to it even when nothing is changed.
class RunDatabase final
{
public:
    // What another connection to the run's database needs: the database as it was named, and the
    // settings that open it (or its copy).
    struct Place final
    {
        QString name;
        QString copy;
        ConnectionSettings settings;
    };

    RunDatabase(ConnectionSettings settings, bool writes) : m_name(settings.database)
    {
        if (!onServer(settings.database)) {
            const QFileInfo file(settings.database);
            if (!file.exists())
                throw Error(QStringLiteral("Файл базы данных «%1» не найден.").arg(native(m_name)));
            if (!file.isFile() || !file.isReadable())
                throw Error(QStringLiteral("Файл базы данных «%1» не читается.").arg(native(m_name)));
            if (!writes) {
                removeStaleCopies();
                m_copyFolder = std::make_unique<CopyFolder>();
                const QString copy = m_copyFolder->filePath(QStringLiteral("BASE.FDB"));
                if (!m_copyFolder->isValid() || files::copy(settings.database, copy, false))
                    throw Error(QStringLiteral("Не удалось прочитать файл базы данных «%1».").arg(native(m_name)));
                QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
                settings.database = copy;
            }
        }
        m_copy = settings.database;
        m_settings = settings;
        open();
    }

    // Another connection to the same database, for a job in a thread of its own: the engine runs
    // embedded connections of one process on one shared cache, so the jobs share the copy (and
    // with the journal all write to the one database).
    explicit RunDatabase(const Place& place) : m_name(place.name), m_copy(place.copy), m_settings(place.settings)
    {
        open();
    }

    ~RunDatabase() { m_db.reset(); }
    Q_DISABLE_COPY_MOVE(RunDatabase)

    Place place() const { return {m_name, m_copy, m_settings}; }

    // The folder of the copy, for the caller to remove once no connection uses the copy (the
    // engine keeps a file it has attached open by name); none without a copy.
    std::unique_ptr<CopyFolder> takeCopyFolder() { return std::move(m_copyFolder); }

    Database& db() { return *m_db; }
    const QString& name() const { return m_name; }

    // Whether the connection still answers: a statement's error on a lost connection is no
    // refusal of the case but the end of the run.
    bool alive() { return lost().isEmpty(); }

    // The engine's message when the connection no longer answers; empty while it does.
    QString lost()
    {
        try {
            QSqlQuery probe(m_db->connection());
            if (probe.exec(QStringLiteral("select 1 from rdb$database")) && probe.next())
                return {};
            return probe.lastError().text();
        } catch (const Error& e) {
            return e.text();
        }
    }

private:
    void open()
    {
        m_db = std::make_unique<Database>(m_settings);
        try {
            m_db->connection();
        } catch (const Error& e) {
            throw Error(QString(e.text()).replace(m_copy, native(m_name)));
        }
    }

    QString m_name;
    QString m_copy;
    ConnectionSettings m_settings;
    std::unique_ptr<CopyFolder> m_copyFolder;
    std::unique_ptr<Database> m_db;
};

// The progress line on a terminal's error stream, redrawn at most a few times a second.
class Progress final
{
public:
    Progress(QTextStream& err, bool shown) : m_err(err), m_shown(shown) { m_timer.start(); }

    void update(int cases, int refused)
    {
        if (!m_shown || m_timer.elapsed() < 200)
            return;
        m_timer.restart();
        m_err << "\rРассчитывается: строк " << cases << ", отклонено " << refused << "   " << Qt::flush;
        m_drawn = true;
    }

    void clear()
    {
        if (!m_drawn)
            return;
        m_err << "\r" << QString(60, u' ') << "\r" << Qt::flush;
        m_drawn = false;
    }

private:
    QTextStream& m_err;
    bool m_shown;
    bool m_drawn = false;
    QElapsedTimer m_timer;
};

Refusal fromValidation(const calc::ValidationFailure& failure)
{
    Refusal r{failure.headline, failure.detail, {}, QStringLiteral("form-check")};
    for (const QString& edit : failure.highlighted) {
        if (const auto column = columnOfEdit(edit); column && !r.columns.contains(*column))
            r.columns << *column;
    }
    return r;
}

// One case through the form's steps: its values, the validation and the calculation, and with the
// journal the write of the calculation and its entry in one transaction.
class CaseRunner final
{
public:
    // `writes` is shared by jobs that write to one database: a case's write changes the rows of
    // its kind and the form's record, which the other jobs' cases change too.
    // `records`: the calculation record's texts too, which only the reports print.
    CaseRunner(RunDatabase& database, Journal* journal, bool records, std::mutex* writes = nullptr)
        : m_database(database), m_db(database.db()), m_statements(m_db), m_reference(m_db, m_statements), m_rows(m_db),
          m_journal(journal), m_records(records), m_writes(writes)
    {
        // Without the journal a run reads in one transaction and writes nothing: a kind's rows read
        // again would be the same rows, as with the reference data Reference and ResultRows keep.
        if (!journal)
            m_kept.emplace();
        // A database of another program fails here rather than on every case.
        calc::CalculationInput none;
        m_rows.rows(none, calc::Outcome{});
        m_sinceProbe.start();
    }

    CaseResult run(const InputLine& line)
    {
        CaseResult r;
        r.line = line.line;
        r.given = line.values;
        r.label = value(line.values, Column::Case).value_or(QString::number(line.line));
        // With the rows kept, cases may go on without the database: a lost connection still ends
        // the run, noticed within a second.
        if (m_sinceProbe.elapsed() >= 1000) {
            m_sinceProbe.restart();
            if (const QString lost = m_database.lost(); !lost.isEmpty())
                throw Error(
                    QStringLiteral("Соединение с базой данных «%1» потеряно: %2").arg(native(m_database.name()), lost));
        }
        if (!line.problem.isEmpty()) {
            r.refusal = Refusal{QStringLiteral("Строка не прочитана: ") + line.problem,
                                QString(),
                                {},
                                QStringLiteral("unreadable-line")};
            return r;
        }
        try {
            calculate(r);
        } catch (const Error& e) {
            if (!m_database.alive())
                throw Error(QStringLiteral("Соединение с базой данных «%1» потеряно: %2")
                                .arg(native(m_database.name()), e.text()));
            r.refusal = Refusal{e.text(), QString(), {}, QStringLiteral("calculation-error")};
        }
        return r;
    }

private:
    void calculate(CaseResult& r)
    {
        auto prepared = prepareCase(r.given, m_reference);
        if (const Refusal* refusal = std::get_if<Refusal>(&prepared)) {
            r.refusal = *refusal;
            return;
        }
        const PreparedCase& c = std::get<PreparedCase>(prepared);
        r.input = c.input;
        const calc::Computation computation =
            calc::compute(c.input, c.state, m_statements.source(), m_kept ? &*m_kept : nullptr);
        if (const auto* failure = std::get_if<calc::ValidationFailure>(&computation)) {
            r.refusal = fromValidation(*failure);
            return;
        }
        const calc::Outcome& outcome = std::get<calc::Outcome>(computation);
        r.volumes = outcome.volumes;
        r.title = outcome.title;
        r.territoryLine = outcome.territoryLine;
        r.computedKind = outcome.computedKind;
        r.results = m_rows.rows(c.input, outcome);
        if (m_records)
            r.record = recordTexts(c.input, outcome);
        if (m_journal) {
            std::unique_lock<std::mutex> turn;
            if (m_writes)
                turn = std::unique_lock(*m_writes);
            try {
                calc::write(m_db, c.input, outcome, m_statements.source(),
                            [this, &r](const calc::Outcome& written) { return m_journal->keep(m_db, r, written); });
            } catch (const Error& e) {
                if (!m_database.alive())
                    throw Error(QStringLiteral("Соединение с базой данных «%1» потеряно: %2")
                                    .arg(native(m_database.name()), e.text()));
                r.refusal = Refusal{QStringLiteral("Расчет не записан в журнал: ") + e.text(),
                                    QString(),
                                    {},
                                    QStringLiteral("journal-write")};
                r.results.clear();
            }
        }
    }

    RunDatabase& m_database;
    Database& m_db;
    calc::CalculationStatements m_statements;
    Reference m_reference;
    ResultRows m_rows;
    Journal* m_journal;
    bool m_records;
    std::mutex* m_writes;
    std::optional<calc::KeptRows> m_kept;
    QElapsedTimer m_sinceProbe;
};

const QString noJournalText = QStringLiteral("Журнал расчетов недоступен: в этой версии программы его нет. "
                                             "Запустите расчет без --journal.");

// A connection of the run with what a job calculates on it: the journal, or without it one
// transaction for every read, and the case runner.
struct JobConnection final
{
    // `journal`: the journal's source with --journal, none without.
    void begin(const JournalSource* journalSource, bool records, std::mutex* writes = nullptr)
    {
        if (journalSource) {
            journal = journalSource->open(database->db());
            if (!journal)
                throw Error(noJournalText);
        } else {
            // Without the journal nothing is written: one transaction for every read saves the
            // engine a transaction, and on a file a flush to disk, per statement.
            reads.emplace(database->db());
        }
        runner.emplace(*database, journal.get(), records, writes);
    }

    // The connection goes last, after what was done on it.
    std::optional<RunDatabase> database;
    std::unique_ptr<Journal> journal;
    std::optional<Transaction> reads;
    std::optional<CaseRunner> runner;
};

// Cases calculated by several jobs at once, each on a connection of its own in a thread of its
// own. The input is read and the results are taken back on the run's thread, a few chunks ahead
// and always in input order, so that the outputs are those of one job and memory stays flat.
// The first job makes the run's database (the copy, the engine's first attach) while the run's
// thread reads on; the others connect once it is open, while the first already calculates; at the
// end they all close their connections at once while the run's thread commits the outputs, and
// the copy goes once they are closed.
class ParallelCases final
{
public:
    ParallelCases(ConnectionSettings settings, bool writes, const JournalSource* journal, bool records, int jobs)
        : m_settings(std::move(settings)), m_writes(writes), m_journal(journal), m_records(records), m_jobs(jobs),
          m_ahead(4 * static_cast<std::size_t>(jobs))
    {}

    ~ParallelCases()
    {
        close();
        for (std::thread& t : m_threads)
            t.join();
        m_copyFolder.reset();
    }
    Q_DISABLE_COPY_MOVE(ParallelCases)

    // Starts the first job opening the database.
    void open()
    {
        if (m_threads.empty())
            m_threads.emplace_back([this] { work(0); });
    }

    // Waits until the first job's connection is ready to calculate, starting the others as soon
    // as the database is open. Throws what the first job failed on; throws when a signal came first.
    void ready()
    {
        open();
        std::unique_lock lock(m_mutex);
        const auto waitWhile = [&](First state) {
            while (m_first == state) {
                if (interrupt::received())
                    throw Error(QStringLiteral("Расчет прерван сигналом."));
                using namespace std::chrono_literals;
                m_firstChanged.wait_for(lock, 50ms);
            }
            if (m_first == First::Failed)
                std::rethrow_exception(m_firstFailure);
        };
        waitWhile(First::Opening);
        if (m_threads.size() == 1) {
            for (int i = 1; i < m_jobs; ++i)
                m_threads.emplace_back([this, i] { work(i); });
        }
        waitWhile(First::Attached);
    }

    // Gives the jobs the cases from `line` on; `prepare` makes the outputs' texts of a case in the
    // job that calculated it.
    void start(CaseSource& input, std::optional<InputLine> line, std::function<void(CaseResult&)> prepare)
    {
        std::lock_guard lock(m_mutex);
        m_input = &input;
        m_line = std::move(line);
        m_prepare = std::move(prepare);
    }

    // The next case in input order; none at the end of the input or when a signal stops the run.
    // A job's failure (a lost connection, a database it cannot open) throws here, after the cases
    // before it.
    std::optional<CaseResult> next()
    {
        if (m_current.empty()) {
            feed();
            std::unique_lock lock(m_mutex);
            for (;;) {
                if (interrupt::received())
                    return std::nullopt;
                if (const auto done = m_done.find(m_taken); done != m_done.end()) {
                    Chunk chunk = std::move(done->second);
                    m_done.erase(done);
                    ++m_taken;
                    lock.unlock();
                    m_wanted.notify_all();
                    if (chunk.failure)
                        std::rethrow_exception(chunk.failure);
                    m_current = std::move(chunk.results);
                    break;
                }
                if (m_taken == m_given)
                    return std::nullopt;
                using namespace std::chrono_literals;
                m_finished.wait_for(lock, 50ms);
            }
        }
        CaseResult result = std::move(m_current.front());
        m_current.pop_front();
        return result;
    }

    // No more cases: the jobs end the case they are on and close their connections.
    void close()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wanted.notify_all();
    }

private:
    static constexpr int chunkCases = 16;

    struct Chunk final
    {
        std::vector<InputLine> lines;
        std::deque<CaseResult> results;
        std::exception_ptr failure;
    };

    enum class First
    {
        Opening,
        Attached, // the database is open: the other jobs may connect
        Ready,
        Failed,
    };

    // Reads chunks of the input until enough are ahead of the outputs.
    void feed()
    {
        while (m_line) {
            {
                std::lock_guard lock(m_mutex);
                if (m_given - m_taken >= m_ahead)
                    return;
            }
            Chunk chunk;
            for (int i = 0; i < chunkCases && m_line; ++i) {
                chunk.lines.push_back(std::move(*m_line));
                m_line = m_input->next();
            }
            {
                std::lock_guard lock(m_mutex);
                m_waiting.emplace_back(m_given++, std::move(chunk));
            }
            m_wanted.notify_one();
        }
    }

    void setFirst(First state, std::exception_ptr failure = {})
    {
        {
            std::lock_guard lock(m_mutex);
            m_first = state;
            m_firstFailure = std::move(failure);
        }
        m_firstChanged.notify_all();
    }

    void work(int job)
    {
        JobConnection c;
        std::exception_ptr failure;
        try {
            if (job == 0) {
                c.database.emplace(m_settings, m_writes);
                m_place = c.database->place();
                setFirst(First::Attached);
            } else {
                // Started once the first job's database is open.
                c.database.emplace(*m_place);
            }
            c.begin(m_journal, m_records, &m_writeTurn);
        } catch (...) {
            failure = std::current_exception();
        }
        if (job == 0)
            setFirst(failure ? First::Failed : First::Ready, failure);
        for (;;) {
            std::pair<std::size_t, Chunk> item;
            {
                std::unique_lock lock(m_mutex);
                m_wanted.wait(lock, [this] { return m_stop || !m_waiting.empty(); });
                if (m_stop)
                    break;
                item = std::move(m_waiting.front());
                m_waiting.pop_front();
            }
            Chunk& chunk = item.second;
            if (failure) {
                chunk.failure = failure;
            } else {
                try {
                    for (const InputLine& line : chunk.lines) {
                        if (interrupt::received())
                            break;
                        chunk.results.push_back(c.runner->run(line));
                        m_prepare(chunk.results.back());
                    }
                } catch (...) {
                    chunk.failure = std::current_exception();
                }
            }
            chunk.lines.clear();
            {
                std::lock_guard lock(m_mutex);
                m_done.emplace(item.first, std::move(chunk));
            }
            m_finished.notify_all();
        }
        c.runner.reset();
        c.reads.reset();
        c.journal.reset();
        if (job == 0 && c.database)
            m_copyFolder = c.database->takeCopyFolder();
        c.database.reset();
    }

    const ConnectionSettings m_settings;
    const bool m_writes;
    const JournalSource* const m_journal;
    const bool m_records;
    const int m_jobs;
    const std::size_t m_ahead;                 // chunks given out and not yet taken back, at most
    std::optional<RunDatabase::Place> m_place; // the first job's database, set before First::Attached
    std::unique_ptr<CopyFolder> m_copyFolder;  // the first job's, removed once every job has ended

    CaseSource* m_input = nullptr;
    std::optional<InputLine> m_line; // the next line not yet given to a job
    std::function<void(CaseResult&)> m_prepare;
    std::deque<CaseResult> m_current;

    std::mutex m_writeTurn; // the jobs' writes to the database, one at a time
    std::mutex m_mutex;
    std::condition_variable m_wanted;   // a chunk to calculate, or the end
    std::condition_variable m_finished; // a chunk calculated
    std::condition_variable m_firstChanged;
    First m_first = First::Opening;
    std::exception_ptr m_firstFailure;
    std::deque<std::pair<std::size_t, Chunk>> m_waiting;
    std::map<std::size_t, Chunk> m_done;
    std::size_t m_given = 0;
    std::size_t m_taken = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

// An output of a run and its file; one that fails is told at once and dropped, the others go on.
struct OutputSlot final
{
    QString name;
    std::unique_ptr<OutputFile> file; // none for the reports folder and the workbook
    std::unique_ptr<Output> output;
    bool failed = false;
};

// What the outputs make of a case before it is written: their texts, made in the job that
// calculated the case. When the outputs need nothing else of it, the case keeps only its status:
// the rest is freed by the thread that made it, not by the run's thread while it writes.
class Preparation final
{
public:
    explicit Preparation(const std::vector<OutputSlot>& outputs)
    {
        for (const OutputSlot& slot : outputs) {
            m_makers.push_back(slot.output->text());
            m_textsOnly = m_textsOnly && m_makers.back();
        }
    }

    void operator()(CaseResult& c) const
    {
        c.texts.resize(m_makers.size());
        for (std::size_t i = 0; i < m_makers.size(); ++i) {
            if (m_makers[i])
                c.texts[i] = m_makers[i](c);
        }
        if (m_textsOnly) {
            CaseResult status;
            status.line = c.line;
            status.label = std::move(c.label);
            status.refusal = std::move(c.refusal);
            status.texts = std::move(c.texts);
            c = std::move(status);
        }
    }

private:
    std::vector<Output::Text> m_makers;
    bool m_textsOnly = true;
};

QString inputDisplayName(const Options& o)
{
    return o.input == u"-" ? QStringLiteral("стандартный ввод") : native(o.input);
}

// The input file, or the console's standard input for "-".
class InputFile final
{
public:
    InputFile(const Options& o, const Console& console) : m_device(console.in)
    {
        if (o.input == u"-")
            return;
        const QString name = native(o.input);
        const QFileInfo info(o.input);
        if (!info.exists())
            throw Error(QStringLiteral("Входной файл «%1» не найден.").arg(name));
        m_file.setFileName(o.input);
        if (info.isDir() || !m_file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Входной файл «%1» не читается: %2").arg(name, m_file.errorString()));
        m_device = &m_file;
    }

    QIODevice& device() { return *m_device; }

private:
    QFile m_file;
    QIODevice* m_device;
};

int calculateAll(const Options& o, const Console& console, const JournalSource& journalSource)
{
    QTextStream& err = *console.err;

    // The input first: a wrong file needs no database.
    InputFile inputFile(o, console);
    // One job calculates on the run's connection; more, each on a connection of its own. With
    // several, the copy of a database file given on the command line is made and opened while the
    // input is checked: a wrong input leaves nothing behind all the same. A database that is
    // written to, or one on a server, is only opened once the input has been read.
    const bool records = !o.reports.isEmpty();
    std::optional<ParallelCases> parallel;
    if (o.jobs > 1 && !o.journal && !o.database.isEmpty() && !onServer(o.database)) {
        parallel.emplace(connectionSettings(o), false, nullptr, records, o.jobs);
        parallel->open();
    }
    const std::unique_ptr<CaseSource> input = openCases(inputFile.device(), inputDisplayName(o));
    if (!o.xlsx.isEmpty() && input->casesAtLeast() >= xlsxSheetRows()) {
        throw Error(QStringLiteral("В файле «%1» не меньше %2 расчетов, а в листе Excel не больше %3 строк: "
                                   "запишите результаты в CSV (--csv) или разделите входной файл.")
                        .arg(inputDisplayName(o))
                        .arg(input->casesAtLeast())
                        .arg(xlsxSheetRows()));
    }
    std::optional<InputLine> line = input->next();
    if (!line)
        throw Error(QStringLiteral("В файле «%1» нет расчетов: только строка заголовка.").arg(inputDisplayName(o)));

    if (o.journal && !journalSource.available())
        throw Error(noJournalText);
    const JournalSource* journal = o.journal ? &journalSource : nullptr;
    std::optional<JobConnection> single;
    if (o.jobs > 1) {
        if (!parallel)
            parallel.emplace(connectionSettings(o), o.journal, journal, records, o.jobs);
        parallel->ready();
    } else {
        single.emplace();
        single->database.emplace(connectionSettings(o), o.journal);
        single->begin(journal, records);
    }

    // The reports first: a report that is not written is told in the case's status.
    std::vector<OutputSlot> outputs;
    if (!o.reports.isEmpty())
        outputs.push_back({native(o.reports), nullptr, reportsOutput(o.reports)});
    const QString csv = o.csv.isEmpty() ? QStringLiteral("-") : o.csv;
    {
        auto file = openOutputFile(csv, *console.out);
        const bool bom = o.bom || (csv != u"-" && csv.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive));
        auto output = csvOutput(file->device(), csv == u"-" ? QStringLiteral("стандартный вывод") : native(csv), bom);
        outputs.push_back({native(csv), std::move(file), std::move(output)});
    }
    if (!o.json.isEmpty()) {
        auto file = openOutputFile(o.json, *console.out);
        auto output = jsonOutput(file->device(), native(o.json));
        outputs.push_back({native(o.json), std::move(file), std::move(output)});
    }
    if (!o.xlsx.isEmpty())
        outputs.push_back({native(o.xlsx), nullptr, xlsxOutput(o.xlsx)});
    std::optional<std::size_t> groupsAt;
    if (!o.summary.isEmpty()) {
        groupsAt = outputs.size();
        if (o.summary.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
            outputs.push_back({native(o.summary), nullptr, std::make_unique<GroupSummary>(o.summary)});
        } else {
            auto file = openOutputFile(o.summary, *console.out);
            const bool bom =
                o.bom || (o.summary != u"-" && o.summary.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive));
            auto output = std::make_unique<GroupSummary>(
                file->device(), o.summary == u"-" ? QStringLiteral("стандартный вывод") : native(o.summary), bom);
            outputs.push_back({native(o.summary), std::move(file), std::move(output)});
        }
    }

    Progress progress(err, console.errIsTerminal && !o.quiet);
    bool outputFailed = false;
    const auto failed = [&](OutputSlot& slot, const Error& e) {
        slot.failed = true;
        slot.output.reset();
        slot.file.reset();
        outputFailed = true;
        progress.clear();
        err << programName << ": " << e.text() << Qt::endl;
    };
    int cases = 0;
    int refused = 0;
    const Preparation prepare(outputs);
    if (parallel) {
        parallel->start(*input, std::move(line), prepare);
        line.reset();
    }
    const auto next = [&]() -> std::optional<CaseResult> {
        if (parallel)
            return parallel->next();
        if (!line)
            return std::nullopt;
        CaseResult result = single->runner->run(*line);
        prepare(result);
        line = input->next();
        return result;
    };
    while (!interrupt::received()) {
        std::optional<CaseResult> calculated = next();
        if (!calculated)
            break;
        CaseResult& result = *calculated;
        ++cases;
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            OutputSlot& slot = outputs[i];
            if (slot.failed)
                continue;
            try {
                QByteArray text = result.texts.at(i);
                // A report not written (the reports come first) changes the status the text shows.
                if (!result.reportProblem.isEmpty() && slot.output->text())
                    text = slot.output->text()(result);
                if (const QString problem = slot.output->write(result, text); !problem.isEmpty())
                    result.reportProblem = problem;
            } catch (const Error& e) {
                failed(slot, e);
            }
        }
        if (!result.calculated() || !result.reportProblem.isEmpty()) {
            ++refused;
            progress.clear();
            err << QStringLiteral("Строка %1 («%2»): %3")
                       .arg(result.line)
                       .arg(result.label, result.refusal ? refusalText(*result.refusal)
                                                         : QStringLiteral("отчет не записан: ") + result.reportProblem)
                << Qt::endl;
        }
        progress.update(cases, refused);
    }
    progress.clear();
    const int signal = interrupt::received();
    // The jobs stop before anything is committed: with a signal, at the end of their case. Without
    // one every case has been taken, and they close their connections while the outputs are.
    if (signal)
        parallel.reset();
    else if (parallel)
        parallel->close();

    if (signal && !o.partial) {
        // Nothing is put in place as if it were complete; the files stay as they were.
        err << QStringLiteral("Расчет прерван сигналом %1 после %2 строк; результаты не записаны "
                              "(--partial записывает рассчитанное).")
                   .arg(interrupt::name(signal))
                   .arg(cases)
            << Qt::endl;
        return interrupt::exitCode(signal);
    }
    for (OutputSlot& slot : outputs) {
        if (slot.failed)
            continue;
        try {
            slot.output->finish();
            if (slot.file)
                slot.file->commit();
        } catch (const Error& e) {
            failed(slot, e);
        }
    }
    parallel.reset();
    if (signal) {
        err << QStringLiteral("Расчет прерван сигналом %1: результаты неполные, в них первые %2 строк.")
                   .arg(interrupt::name(signal))
                   .arg(cases)
            << Qt::endl;
        return interrupt::exitCode(signal);
    }
    bool groupRefused = false;
    if (groupsAt && outputs[*groupsAt].output) {
        const auto& groups = static_cast<const GroupSummary&>(*outputs[*groupsAt].output);
        for (const QString& note : groups.notes())
            err << note << Qt::endl;
        for (const QString& refusal : groups.refusals())
            err << refusal << Qt::endl;
        groupRefused = !groups.refusals().isEmpty();
    }
    if (!o.quiet)
        err << QStringLiteral("Рассчитано строк: %1 из %2.").arg(cases - refused).arg(cases) << Qt::endl;
    if (outputFailed)
        return Failed;
    return refused > 0 || groupRefused ? SomeRefused : AllCalculated;
}

// The lists a script builds its input from, as CSV with the columns' names for a header.
int list(const Options& o, const Console& console)
{
    const std::pair<const char16_t*, StatementId> listings[] = {
        {u"kinds", StatementId::KindList},
        {u"cities", StatementId::CityList},
        {u"regions", StatementId::Regions},
    };
    StatementId id = StatementId::Regions;
    for (const auto& [name, statement] : listings) {
        if (o.list == QString::fromUtf16(name))
            id = statement;
    }
    RunDatabase database(connectionSettings(o), false);
    Transaction reads(database.db());
    Statement statement(database.db(), id);
    statement.open();
    // The statement's fields are the input's columns of the same names.
    QByteArray text = statement.fieldNames()
                          .join(u';')
                          .toLower()
                          .replace(QStringLiteral("objtype"), QStringLiteral("obj_type"))
                          .toUtf8() +
                      '\n';
    for (; !statement.eof(); statement.next()) {
        QStringList fields;
        for (const QString& field : statement.fieldNames())
            fields << csvField(statement.fieldText(field).trimmed());
        text += fields.join(u';').toUtf8() + '\n';
    }
    auto out = openOutputFile(QStringLiteral("-"), *console.out);
    if (out->device().write(text) != text.size())
        throw Error(QStringLiteral("Не удалось записать стандартный вывод: %1").arg(out->device().errorString()));
    out->commit();
    return AllCalculated;
}

// The header with every column and a case that calculates, for a script or a spreadsheet to start from.
QString templateText()
{
    ColumnValues example;
    const std::pair<Column, const char16_t*> values[] = {
        {Column::Case, u"Пример 1"},   {Column::ObjName, u"Нефтебаза"},
        {Column::SubjName, u"Москва"}, {Column::S, u"10"},
        {Column::Spall, u"5"},         {Column::Sp, u"2"},
        {Column::Mtv, u"0"},           {Column::Vozvrat, u"0"},
        {Column::Q, u"1,2"},           {Column::Np, u"100"},
        {Column::Conc, u"max"},        {Column::SpecUchet, u"1"},
        {Column::PhonovUchet, u"1"},   {Column::WithinLimits, u"0"},
        {Column::Quarterly, u"0"},     {Column::QYear, u"2011"},
        {Column::Ruch, u"0"},
    };
    for (const auto& [column, text] : values)
        example[static_cast<std::size_t>(column)] = QString::fromUtf16(text);
    QStringList row;
    for (const auto& v : example)
        row << v.value_or(QString());
    return columnNames().join(u';') + u'\n' + row.join(u';') + u'\n';
}
} // namespace

std::variant<Options, QString> parseArguments(const QStringList& arguments)
{
    Options o;
    QStringList inputs;
    QStringList seen;
    const std::pair<const char16_t*, QString Options::*> valued[] = {
        {u"--database", &Options::database}, {u"--csv", &Options::csv},         {u"--xlsx", &Options::xlsx},
        {u"--json", &Options::json},         {u"--reports", &Options::reports}, {u"--list", &Options::list},
        {u"--summary", &Options::summary},   {u"--jobs", &Options::jobsText},
    };
    const std::pair<const char16_t*, bool Options::*> flags[] = {
        {u"--journal", &Options::journal}, {u"--quiet", &Options::quiet},     {u"--help", &Options::help},
        {u"-h", &Options::help},           {u"--version", &Options::version}, {u"--template", &Options::templ},
        {u"--bom", &Options::bom},         {u"--partial", &Options::partial},
    };
    // A script that gives an option twice means one of them by mistake: which one is not guessed.
    const auto once = [&seen](const QString& option) -> std::optional<QString> {
        const QString key = option == u"-h" ? QStringLiteral("--help") : option;
        if (seen.contains(key))
            return QStringLiteral("параметр %1 указан дважды").arg(key);
        seen << key;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        bool matched = false;
        for (const auto& [name, member] : flags) {
            if (a == QString::fromUtf16(name)) {
                if (auto repeated = once(a))
                    return *repeated;
                o.*member = true;
                matched = true;
            }
        }
        if (matched)
            continue;
        for (const auto& [name, member] : valued) {
            const QString option = QString::fromUtf16(name);
            QString text;
            if (a == option) {
                if (i + 1 >= arguments.size())
                    return QStringLiteral("после %1 нужно указать значение").arg(option);
                text = arguments.at(++i);
            } else if (a.startsWith(option + u'=')) {
                text = a.mid(option.size() + 1);
            } else {
                continue;
            }
            if (text.isEmpty())
                return QStringLiteral("после %1 нужно указать значение").arg(option);
            if (auto repeated = once(option))
                return *repeated;
            o.*member = text;
            matched = true;
            break;
        }
        if (matched)
            continue;
        if (a.startsWith(u'-') && a != u"-")
            return QStringLiteral("неизвестный параметр «%1»").arg(a);
        inputs << a;
    }
    if (o.help || o.version || o.templ)
        return o;
    if (!o.jobsText.isEmpty()) {
        bool number = false;
        o.jobs = o.jobsText.toInt(&number);
        if (!number || o.jobs < 1 || o.jobs > maxJobs)
            return QStringLiteral("после --jobs нужно указать число заданий от 1 до %1, указано «%2»")
                .arg(maxJobs)
                .arg(o.jobsText);
    }
    if (!o.list.isEmpty()) {
        if (o.list != u"kinds" && o.list != u"cities" && o.list != u"regions")
            return QStringLiteral("после --list нужно указать kinds, cities или regions, указано «%1»").arg(o.list);
        return o;
    }
    if (inputs.isEmpty())
        return QStringLiteral("не указан входной файл ВХОД.csv");
    if (inputs.size() > 1)
        return QStringLiteral("указано несколько входных файлов: %1").arg(inputs.join(QStringLiteral(", ")));
    o.input = inputs.first();
    if (!o.csv.isEmpty() && o.csv == o.json)
        return QStringLiteral("--csv и --json указывают на один файл «%1»").arg(o.csv);
    return o;
}

QString helpText()
{
    return QStringLiteral(
        "Использование:\n"
        "  drenolit-batch [--database ФАЙЛ|сервер:путь] [--csv ФАЙЛ] [--xlsx ФАЙЛ] [--json ФАЙЛ]\n"
        "                 [--reports ПАПКА] [--summary ФАЙЛ] [--journal] [--quiet] [--bom] [--partial]\n"
        "                 [--jobs N] ВХОД.csv|ВХОД.json|-\n"
        "  drenolit-batch [--database ФАЙЛ|сервер:путь] --list kinds|cities|regions\n"
        "  drenolit-batch --template | --version | --help\n"
        "\n"
        "Пакетный расчет Дренолита без окон: каждая строка файла ВХОД.csv — один расчет, который\n"
        "проверяется и рассчитывается так же, как по кнопке «OK» формы ввода исходных данных.\n"
        "\n"
        "Входной файл: CSV в кодировке UTF-8 (с BOM или без), значения через «;», десятичная\n"
        "запятая или точка; первая строка — названия столбцов (регистр букв не важен). Значение в\n"
        "кавычках \"...\" может содержать «;», перевод строки и кавычку (\"\"); кавычка не в начале\n"
        "значения — обычный символ. Пустые строки и строки из одних «;» пропускаются. Вместо CSV\n"
        "можно подать массив JSON: [{\"case\": \"a\", \"obj_name\": \"Нефтебаза\", \"S\": 10}, ...].\n"
        "Столбцы:\n"
        "  case                     метка расчета (по умолчанию — номер строки в файле)\n"
        "  obj_type, obj_name       тип территории и тип предприятия (obj_name обязателен;\n"
        "                           без obj_type берется тип территории этого предприятия)\n"
        "  subj, subj_name          субъект РФ и город: Hd, Ht, Kq, Kt заполняются из базы, как при\n"
        "                           автозаполнении (без города — первый город субъекта)\n"
        "  Hd, Ht, Kq, Kt           климатические данные вручную; заменяют заполненные по городу\n"
        "  S, Spall, Sp             площади территории, водонепроницаемых покрытий и мокрой уборки, га\n"
        "  vozvrat, mtv             отводится через канализацию, %; вывезенный снег, т\n"
        "  q, Np                    расход воды на одну мойку, л/кв.м; количество моек в год\n"
        "  conc                     концентрации: min, med или max\n"
        "  spec_uchet, phonov_uchet учет специфических и фоновых веществ: 0 или 1\n"
        "  within_limits            ПДС равен массе («В пределах разрешения»): 0 или 1\n"
        "  Quarterly, QYear, quarter  квартальный расчет (0 или 1), год, квартал (1-4)\n"
        "  ruch, Vd, Vt, Vp         ruch=1: объемы стока дождевых, талых и поливомоечных вод, м3,\n"
        "                           берутся как заданы\n"
        "  group                    группа расчетов для сводки (--summary)\n"
        "Недостающий столбец или пустая ячейка — значение новой формы ввода: концентрации max,\n"
        "учет специфических и фоновых веществ 1, год 2011, площади 1, q 1,2, остальное 0.\n"
        "\n"
        "Параметры:\n"
        "  --database ФАЙЛ|сервер:путь  база данных (по умолчанию — из drenolit.ini текущей папки,\n"
        "                           иначе у установленной программы — база пользователя в\n"
        "                           ~/.local/share/drenolit, иначе BASE.FDB текущей папки);\n"
        "                           по умолчанию база только читается\n"
        "  --csv ФАЙЛ               результаты в CSV (по умолчанию и для «-» — в стандартный вывод):\n"
        "                           "
        "case;code;name;massa;PDS;d_massa;t_massa;p_massa;d_conc;t_conc;p_conc;Vd;Vt;Vp;V;status\n"
        "                           по строке на расчет и вещество, числа как в программе; status —\n"
        "                           ok или причина отказа; у расчета без веществ — одна строка с объемами\n"
        "  --bom                    CSV с меткой BOM, чтобы Excel узнал UTF-8 (в файл *.csv она пишется\n"
        "                           всегда, в стандартный вывод — только с --bom)\n"
        "  --xlsx ФАЙЛ              те же строки в книге Excel (больше 1 048 576 строк — на следующих листах)\n"
        "  --summary ФАЙЛ           сводка по группам (столбец group): по строке на группу и вещество\n"
        "                           group;code;name;massa;PDS;d_massa;t_massa;p_massa;Vd;Vt;Vp;V,\n"
        "                           массы — суммы масс расчетов группы, объемы — суммы объемов;\n"
        "                           книга Excel, если имя оканчивается на .xlsx. Группа, в которой\n"
        "                           годовые и квартальные расчеты или кварталы разных лет, не\n"
        "                           складывается: она называется в стандартном потоке ошибок, код 1\n"
        "  --json ФАЙЛ              массив расчетов с исходными данными, объемами, результатами, status и\n"
        "                           кодом отказа (refusal.code)\n"
        "  --reports ПАПКА          отчет RTF и выгрузка XML каждого расчета, имена — по метке case\n"
        "  --journal                записать каждый успешный расчет, как кнопка «OK», и добавить его\n"
        "                           в журнал расчетов (одной транзакцией на расчет)\n"
        "  --partial                при прерывании (Ctrl+C, SIGTERM, SIGHUP) записать рассчитанное\n"
        "  --jobs N                 рассчитывать N строк одновременно (1-64, по умолчанию 1), каждую\n"
        "                           на своем соединении с базой; результаты и сообщения — те же и в\n"
        "                           том же порядке строк, что и при --jobs 1; в базу расчеты\n"
        "                           записываются по одному, в порядке окончания\n"
        "  --quiet                  без строки хода расчета и итога\n"
        "  --list kinds|cities|regions  типы предприятий с типом территории, города с субъектом РФ или\n"
        "                           субъекты РФ из базы — в CSV с названиями столбцов входного файла\n"
        "  --template               строка заголовка со всеми столбцами и пример расчета\n"
        "  --version                версия\n"
        "  --help                   эта справка\n"
        "Файл результатов пишется рядом и заменяет прежний только целиком; канал, устройство и «-»\n"
        "пишутся на месте.\n"
        "\n"
        "Коды завершения: 0 — рассчитаны все строки; 1 — часть строк отклонена или отчет расчета не\n"
        "записан (сообщение с номером строки выводится в стандартный поток ошибок и в результаты);\n"
        "2 — ошибка в параметрах, входной файл не найден, не читается или не подходит, база данных\n"
        "не открывается или соединение с ней потеряно, файл результатов не записан;\n"
        "130, 143, 129 — расчет прерван сигналом SIGINT, SIGTERM, SIGHUP.\n");
}

JournalSource programJournal()
{
    return {&journalAvailable, &openJournal};
}

int run(const Options& options, const Console& console, const JournalSource& journal)
{
    interrupt::install();
    Database::setOpenAttemptHook(&interrupt::install);
    try {
        if (options.templ) {
            QTextStream(console.out) << templateText() << Qt::flush;
            return AllCalculated;
        }
        if (!options.list.isEmpty())
            return list(options, console);
        const int code = calculateAll(options, console, journal);
        interrupt::finished();
        return code;
    } catch (const Error& e) {
        interrupt::finished();
        // A signal during the attach shuts the engine down under the run: the signal is the cause.
        if (const int signal = interrupt::received()) {
            *console.err
                << QStringLiteral("Расчет прерван сигналом %1; результаты не записаны.").arg(interrupt::name(signal))
                << Qt::endl;
            return interrupt::exitCode(signal);
        }
        *console.err << programName << ": " << e.text() << Qt::endl;
        return Failed;
    }
}

} // namespace drenolit::batch
