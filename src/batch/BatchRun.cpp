#include "batch/BatchRun.h"

#include "batch/CaseInput.h"
#include "batch/CaseResult.h"
#include "batch/CsvInput.h"
#include "batch/GroupSummary.h"
#include "batch/Journal.h"
#include "batch/Outputs.h"
#include "calc/Calculation.h"
#include "store/ConnectionSettings.h"
#include "store/Database.h"
#include "store/Error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>
#include <optional>
#include <vector>

namespace drenolit::batch {

namespace {

const QString programName = QStringLiteral("drenolit-batch");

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
// the database file given on the command line.
ConnectionSettings connectionSettings(const Options& o)
{
    QString ini = ConnectionSettings::defaultFileName();
    if (!QFileInfo::exists(ini) && !o.database.isEmpty() && !onServer(o.database)) {
        const QString beside = QFileInfo(o.database).absoluteDir().filePath(ConnectionSettings::defaultFileName());
        if (QFileInfo::exists(beside))
            ini = beside;
    }
    ConnectionSettings settings = ConnectionSettings::load(ini);
    if (!o.database.isEmpty())
        settings.database = o.database;
    return settings;
}

// The database a run works on. Without the journal a database file is copied and the copy opened:
// opening a file makes the engine write to it even when nothing is changed.
class RunDatabase final
{
public:
    RunDatabase(ConnectionSettings settings, bool writes) : m_name(settings.database)
    {
        if (!onServer(settings.database)) {
            const QFileInfo file(settings.database);
            if (!file.exists())
                throw Error(QStringLiteral("Файл базы данных «%1» не найден.").arg(native(m_name)));
            if (!file.isFile() || !file.isReadable())
                throw Error(QStringLiteral("Файл базы данных «%1» не читается.").arg(native(m_name)));
            if (!writes) {
                m_copyDir = std::make_unique<QTemporaryDir>();
                const QString copy = m_copyDir->filePath(QStringLiteral("BASE.FDB"));
                if (!m_copyDir->isValid() || !QFile::copy(settings.database, copy))
                    throw Error(QStringLiteral("Не удалось прочитать файл базы данных «%1».").arg(native(m_name)));
                QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
                settings.database = copy;
            }
        }
        m_copy = settings.database;
        m_db = std::make_unique<Database>(std::move(settings));
        try {
            m_db->connection();
        } catch (const Error& e) {
            throw Error(QString(e.text()).replace(m_copy, native(m_name)));
        }
    }

    Database& db() { return *m_db; }
    const QString& name() const { return m_name; }

private:
    QString m_name;
    QString m_copy;
    std::unique_ptr<QTemporaryDir> m_copyDir;
    std::unique_ptr<Database> m_db;
};

// A file output written beside its target and put in place only when complete.
class FileTarget final
{
public:
    explicit FileTarget(const QString& path) : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            throw Error(QStringLiteral("Не удалось создать файл «%1»: %2").arg(native(path), m_file.errorString()));
    }

    QSaveFile& device() { return m_file; }

    void commit()
    {
        if (!m_file.commit())
            throw Error(QStringLiteral("Не удалось записать файл «%1»: %2")
                            .arg(native(m_file.fileName()), m_file.errorString()));
    }

private:
    QSaveFile m_file;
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
    Refusal r{failure.headline, failure.detail, {}};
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
    CaseRunner(Database& db, Journal* journal)
        : m_db(db), m_statements(db), m_reference(db, m_statements), m_rows(db), m_journal(journal)
    {
        // A database of another program fails here rather than on every case.
        calc::CalculationInput none;
        m_rows.rows(none, calc::Outcome{});
    }

    CaseResult run(const InputLine& line)
    {
        CaseResult r;
        r.line = line.line;
        r.given = line.values;
        r.label = value(line.values, Column::Case).value_or(QString::number(line.line));
        if (!line.problem.isEmpty()) {
            r.refusal = Refusal{QStringLiteral("Строка не прочитана: ") + line.problem, QString(), {}};
            return r;
        }
        try {
            calculate(r);
        } catch (const Error& e) {
            r.refusal = Refusal{e.text(), QString(), {}};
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
        const calc::Computation computation = calc::compute(c.input, c.state, m_statements.source());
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
        r.record = recordTexts(c.input, outcome);
        if (m_journal) {
            try {
                calc::write(m_db, c.input, outcome, m_statements.source(),
                            [this, &r](const calc::Outcome& written) { m_journal->keep(m_db, r, written); });
            } catch (const Error& e) {
                r.refusal = Refusal{QStringLiteral("Расчет не записан в журнал: ") + e.text(), QString(), {}};
                r.results.clear();
            }
        }
    }

    Database& m_db;
    calc::CalculationStatements m_statements;
    Reference m_reference;
    ResultRows m_rows;
    Journal* m_journal;
};

int calculateAll(const Options& o, const Console& console, const JournalSource& journalSource)
{
    QTextStream& err = *console.err;

    // The input first: a wrong file needs no database.
    std::unique_ptr<QFile> inputFile;
    QIODevice* inputDevice = console.in;
    QString inputName = QStringLiteral("стандартный ввод");
    if (o.input != u"-") {
        inputName = native(o.input);
        const QFileInfo info(o.input);
        if (!info.exists())
            throw Error(QStringLiteral("Входной файл «%1» не найден.").arg(inputName));
        inputFile = std::make_unique<QFile>(o.input);
        if (info.isDir() || !inputFile->open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Входной файл «%1» не читается: %2").arg(inputName, inputFile->errorString()));
        inputDevice = inputFile.get();
    }
    CsvInput input(*inputDevice, inputName);

    const QString noJournal = QStringLiteral("Журнал расчетов недоступен: в этой версии программы его нет. "
                                             "Запустите расчет без --journal.");
    if (o.journal && !journalSource.available())
        throw Error(noJournal);
    RunDatabase database(connectionSettings(o), o.journal);
    std::unique_ptr<Journal> journal;
    if (o.journal) {
        journal = journalSource.open(database.db());
        if (!journal)
            throw Error(noJournal);
    }
    // Without the journal nothing is written: one transaction for every read saves the engine a
    // transaction, and on a file a flush to disk, per statement.
    std::optional<Transaction> reads;
    if (!journal)
        reads.emplace(database.db());
    CaseRunner runner(database.db(), journal.get());

    std::vector<std::unique_ptr<FileTarget>> files;
    std::vector<std::unique_ptr<Output>> outputs;
    const auto fileFor = [&files](const QString& path) -> QIODevice& {
        files.push_back(std::make_unique<FileTarget>(path));
        return files.back()->device();
    };
    if (o.csv.isEmpty())
        outputs.push_back(csvOutput(*console.out, QStringLiteral("стандартный вывод")));
    else
        outputs.push_back(csvOutput(fileFor(o.csv), native(o.csv)));
    if (!o.json.isEmpty())
        outputs.push_back(jsonOutput(fileFor(o.json), native(o.json)));
    if (!o.xlsx.isEmpty())
        outputs.push_back(xlsxOutput(o.xlsx));
    if (!o.reports.isEmpty())
        outputs.push_back(reportsOutput(o.reports));
    GroupSummary* groups = nullptr;
    if (!o.summary.isEmpty()) {
        auto summary = std::make_unique<GroupSummary>(o.summary);
        groups = summary.get();
        outputs.push_back(std::move(summary));
    }

    Progress progress(err, console.errIsTerminal && !o.quiet);
    int cases = 0;
    int refused = 0;
    while (const std::optional<InputLine> line = input.next()) {
        const CaseResult result = runner.run(*line);
        ++cases;
        if (!result.calculated()) {
            ++refused;
            progress.clear();
            err << QStringLiteral("Строка %1 («%2»): %3")
                       .arg(result.line)
                       .arg(result.label, refusalText(*result.refusal))
                << Qt::endl;
        }
        for (const auto& output : outputs)
            output->write(result);
        progress.update(cases, refused);
    }
    for (const auto& output : outputs)
        output->finish();
    for (const auto& file : files)
        file->commit();
    if (o.csv.isEmpty() && console.out->isOpen()) {
        if (auto* out = qobject_cast<QFile*>(console.out); out && !out->flush())
            throw Error(QStringLiteral("Не удалось записать стандартный вывод: %1").arg(out->errorString()));
    }

    progress.clear();
    if (groups) {
        for (const QString& note : groups->notes())
            err << note << Qt::endl;
        for (const QString& refusal : groups->refusals())
            err << refusal << Qt::endl;
    }
    if (!o.quiet)
        err << QStringLiteral("Рассчитано строк: %1 из %2.").arg(cases - refused).arg(cases) << Qt::endl;
    return refused > 0 || (groups && !groups->refusals().isEmpty()) ? SomeRefused : AllCalculated;
}

} // namespace

std::variant<Options, QString> parseArguments(const QStringList& arguments)
{
    Options o;
    QStringList inputs;
    const std::pair<const char16_t*, QString Options::*> valued[] = {
        {u"--database", &Options::database}, {u"--csv", &Options::csv},         {u"--xlsx", &Options::xlsx},
        {u"--json", &Options::json},         {u"--reports", &Options::reports}, {u"--summary", &Options::summary},
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == u"--help" || a == u"-h") {
            o.help = true;
            continue;
        }
        if (a == u"--journal") {
            o.journal = true;
            continue;
        }
        if (a == u"--quiet") {
            o.quiet = true;
            continue;
        }
        bool matched = false;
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
    if (o.help)
        return o;
    if (inputs.isEmpty())
        return QStringLiteral("не указан входной файл ВХОД.csv");
    if (inputs.size() > 1)
        return QStringLiteral("указано несколько входных файлов: %1").arg(inputs.join(QStringLiteral(", ")));
    o.input = inputs.first();
    return o;
}

QString helpText()
{
    return QStringLiteral(
        "Использование:\n"
        "  drenolit-batch [--database ФАЙЛ|сервер:путь] [--csv ФАЙЛ] [--xlsx ФАЙЛ] [--json ФАЙЛ]\n"
        "                 [--reports ПАПКА] [--summary ФАЙЛ] [--journal] [--quiet] ВХОД.csv\n"
        "\n"
        "Пакетный расчет Дренолита без окон: каждая строка файла ВХОД.csv — один расчет, который\n"
        "проверяется и рассчитывается так же, как по кнопке «OK» формы ввода исходных данных.\n"
        "\n"
        "Входной файл: CSV в кодировке UTF-8 (с BOM или без), значения через «;», десятичная\n"
        "запятая или точка; первая строка — названия столбцов (регистр букв не важен):\n"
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
        "                           иначе BASE.FDB); по умолчанию база только читается\n"
        "  --csv ФАЙЛ               результаты в CSV (по умолчанию — в стандартный вывод):\n"
        "                           case;code;name;massa;PDS;d_massa;t_massa;p_massa;d_conc;t_conc;p_conc;Vd;Vt;Vp;V\n"
        "                           по строке на расчет и вещество, числа как в программе;\n"
        "                           отклоненный расчет — одна строка с сообщением в столбце name\n"
        "  --xlsx ФАЙЛ              те же строки в книге Excel\n"
        "  --json ФАЙЛ              массив расчетов с исходными данными, объемами и результатами\n"
        "  --reports ПАПКА          отчет RTF и выгрузка XML каждого расчета, имена — по метке case\n"
        "  --journal                записать каждый успешный расчет, как кнопка «OK», и добавить его\n"
        "                           в журнал расчетов (одной транзакцией на расчет)\n"
        "  --quiet                  без строки хода расчета и итога\n"
        "  --summary ФАЙЛ           сводка по группам (столбец group входного файла): по строке на группу\n"
        "                           и вещество group;code;name;massa;PDS;d_massa;t_massa;p_massa;Vd;Vt;Vp;V,\n"
        "                           массы — суммы масс расчетов группы, объемы — суммы объемов;\n"
        "                           книга Excel, если имя оканчивается на .xlsx. Группа, в которой\n"
        "                           годовые и квартальные расчеты или кварталы разных лет, не\n"
        "                           складывается: она называется в стандартном потоке ошибок, код 1\n"
        "  --help                   эта справка\n"
        "\n"
        "Коды завершения: 0 — рассчитаны все строки; 1 — часть строк отклонена (сообщение формы ввода\n"
        "с номером строки выводится в стандартный поток ошибок и в результаты); 2 — ошибка в\n"
        "параметрах, входной файл не найден, не читается или не подходит, база данных не открывается.\n");
}

JournalSource programJournal()
{
    return {&journalAvailable, &openJournal};
}

int run(const Options& options, const Console& console, const JournalSource& journal)
{
    try {
        return calculateAll(options, console, journal);
    } catch (const Error& e) {
        *console.err << programName << ": " << e.text() << Qt::endl;
        return Failed;
    }
}

} // namespace drenolit::batch
