/*
 * Turns each case of a run into what a run's output writes, and opens the file those outputs go
 * to. The CSV and JSON outputs hand out a static text maker, which builds a case's bytes from the
 * case alone; write() then only appends those bytes to the device, so the append order is the
 * run's. The reports output ignores the text and writes two files per calculated case, returning a
 * write failure as that case's problem. tableRows() and statusText() build the rows shared by the
 * CSV text and the workbook output. finish() closes what write() opened, as the JSON array's
 * bracket.
 */
#include "batch/Outputs.h"

#include "batch/CaseInput.h"
#include "batch/CaseResult.h"
#include "reports/Report.h"
#include "reports/ReportFiles.h"
#include "reports/ReportTemplate.h"
#include "reports/XmlExport.h"
#include "store/CsvText.h"
#include "store/Error.h"
#include "store/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <iterator>

namespace drenolit::batch {

namespace {

void writeAll(QIODevice& device, const QString& name, const QByteArray& bytes)
{
    // A short write counts as a failure too, and the error names the output and the device's own
    // reason.
    if (device.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Не удалось записать «%1»: %2").arg(name, device.errorString()));
}

QString rowText(const QStringList& row, ResultField field)
{
    // QStringList::value gives an empty string for an index past the row's end, so a short result
    // row yields blank cells instead of failing.
    return row.value(static_cast<qsizetype>(field));
}

// The fields of a pollutant's row that the table's columns after the label show, in their order:
// the grid's columns, its concentrations being those applied in the calculation.
constexpr ResultField pollutantColumns[] = {
    ResultField::Code,   ResultField::Name,   ResultField::Massa,     ResultField::PDS,       ResultField::DMassa,
    ResultField::TMassa, ResultField::PMassa, ResultField::TempConcD, ResultField::TempConcT, ResultField::TempConcP,
};
// Ten fields, matching tableColumns() entries 1 to 10 in order; the JSON output uses those column
// names as its keys, so both lists must change together.
constexpr qsizetype pollutantColumnCount = std::size(pollutantColumns);

class CsvOutput final : public Output
{
public:
    CsvOutput(QIODevice& device, const QString& name, bool bom) : m_device(device), m_name(name)
    {
        // The mark and the header are written at construction, so a run with no cases still leaves
        // a file with its header line.
        if (bom)
            writeAll(m_device, m_name, QByteArrayLiteral("\xEF\xBB\xBF"));
        writeAll(m_device, m_name, csv::line(tableColumns(), QStringLiteral("\n")).toUtf8());
    }

    // The maker is static and reads only the case, which is what lets a job thread call it while
    // earlier cases are being written.
    Text text() const override { return &lines; }

    QString write(const CaseResult&, const QByteArray& text) override
    {
        writeAll(m_device, m_name, text);
        return {};
    }

    void finish() override {}

private:
    // Every table row of the case becomes one CSV line ending in "\n", all joined into one UTF-8
    // block.
    static QByteArray lines(const CaseResult& result)
    {
        QString text;
        for (const QStringList& row : tableRows(result))
            text += csv::line(row, QStringLiteral("\n"));
        return text.toUtf8();
    }

    QIODevice& m_device;
    QString m_name;
};

// A JSON string literal.
QByteArray jsonString(const QString& text)
{
    // Qt escapes the text as the only element of a compact array, as ["a\"b"], and the outer
    // brackets are cut off, leaving "a\"b".
    QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Members written in the order given, one per line at the given depth.
class JsonObjectText final
{
public:
    explicit JsonObjectText(int depth) : m_depth(depth) {}

    void add(const QString& key, const QByteArray& valueText)
    {
        // The first member opens the brace and later ones start with a comma; members sit two
        // spaces per level deeper than the object, so at depth 1 a key is indented four spaces.
        m_text += (m_text.isEmpty() ? QByteArrayLiteral("{\n") : QByteArrayLiteral(",\n")) + indent(m_depth + 1) +
                  jsonString(key) + ": " + valueText;
    }
    void add(const QString& key, const QString& text) { add(key, jsonString(text)); }
    void add(const QString& key, bool flag) { add(key, flag ? QByteArrayLiteral("true") : QByteArrayLiteral("false")); }
    void add(const QString& key, int number) { add(key, QByteArray::number(number)); }

    QByteArray text() const
    {
        // An object with no members is "{}"; otherwise its closing brace is indented to the
        // object's own depth.
        return m_text.isEmpty() ? QByteArrayLiteral("{}") : m_text + '\n' + indent(m_depth) + '}';
    }

    static QByteArray indent(int depth) { return QByteArray(2 * depth, ' '); }

private:
    int m_depth;
    QByteArray m_text;
};

QByteArray jsonArray(const QList<QByteArray>& items, int depth)
{
    if (items.isEmpty())
        return QByteArrayLiteral("[]");
    QByteArray text = QByteArrayLiteral("[\n");
    for (qsizetype i = 0; i < items.size(); ++i)
        text += JsonObjectText::indent(depth + 1) + items.at(i) + (i + 1 < items.size() ? ",\n" : "\n");
    return text + JsonObjectText::indent(depth) + ']';
}

class JsonOutput final : public Output
{
public:
    JsonOutput(QIODevice& device, const QString& name) : m_device(device), m_name(name) {}

    Text text() const override { return &caseObject; }

    QString write(const CaseResult&, const QByteArray& text) override
    {
        // Each case object is built at depth 1, so the two spaces after the opening bracket or
        // comma line up its first brace with its members.
        writeAll(m_device, m_name, (m_first ? QByteArrayLiteral("[\n  ") : QByteArrayLiteral(",\n  ")) + text);
        m_first = false;
        return {};
    }

    void finish() override
    {
        // Without any case the output is "[]"; otherwise the array opened by the first write is
        // closed.
        writeAll(m_device, m_name, m_first ? QByteArrayLiteral("[]\n") : QByteArrayLiteral("\n]\n"));
    }

private:
    static QByteArray caseObject(const CaseResult& c)
    {
        JsonObjectText o(1);
        o.add(QStringLiteral("line"), c.line);
        o.add(QStringLiteral("case"), c.label);
        o.add(QStringLiteral("calculated"), c.calculated());
        // A refusal takes precedence: a refused case reports "refused" whatever its report problem
        // holds.
        o.add(QStringLiteral("status"), c.refusal                   ? QStringLiteral("refused")
                                        : c.reportProblem.isEmpty() ? QStringLiteral("ok")
                                                                    : QStringLiteral("report-failed"));

        JsonObjectText inputs(2);
        if (c.input) {
            for (const auto& [column, text] : formValues(*c.input))
                inputs.add(columnName(column), text);
        } else {
            // Without a parsed input, only the columns given on the line are listed, each by its
            // column name, the label column left out.
            for (int i = 0; i < columnCount; ++i) {
                const Column column = static_cast<Column>(i);
                if (column != Column::Case && value(c.given, column))
                    inputs.add(columnName(column), *value(c.given, column));
            }
        }
        o.add(QStringLiteral("inputs"), inputs.text());

        if (c.refusal) {
            JsonObjectText refusal(2);
            refusal.add(QStringLiteral("code"), c.refusal->code);
            refusal.add(QStringLiteral("message"), refusalText(*c.refusal));
            refusal.add(QStringLiteral("headline"), c.refusal->headline);
            refusal.add(QStringLiteral("detail"), c.refusal->detail);
            QList<QByteArray> columns;
            for (Column column : c.refusal->columns)
                columns << jsonString(columnName(column));
            // The refused columns are written on one line, as ["a", "b"], unlike the indented
            // arrays elsewhere.
            refusal.add(QStringLiteral("columns"),
                        columns.isEmpty() ? QByteArrayLiteral("[]") : '[' + columns.join(", ") + ']');
            o.add(QStringLiteral("refusal"), refusal.text());
            // A refused case has no title, volumes or results, so the object ends here.
            return o.text();
        }
        if (!c.reportProblem.isEmpty()) {
            JsonObjectText report(2);
            report.add(QStringLiteral("code"), QStringLiteral("report-file"));
            report.add(QStringLiteral("message"), c.reportProblem);
            o.add(QStringLiteral("reportError"), report.text());
        }
        o.add(QStringLiteral("title"), c.title);
        o.add(QStringLiteral("territoryLine"), c.territoryLine);
        JsonObjectText volumes(2);
        volumes.add(QStringLiteral("Vd"), c.volumes.rain);
        volumes.add(QStringLiteral("Vt"), c.volumes.melt);
        volumes.add(QStringLiteral("Vp"), c.volumes.washing);
        volumes.add(QStringLiteral("V"), c.volumes.total);
        o.add(QStringLiteral("volumes"), volumes.text());
        o.add(QStringLiteral("snowFullyRemoved"), c.volumes.snowFullyRemoved);

        QList<QByteArray> results;
        // Each pollutant row becomes an object at depth 3 inside the array at depth 2, every value
        // as its text.
        for (const QStringList& row : c.results) {
            JsonObjectText r(3);
            for (qsizetype i = 0; i < pollutantColumnCount; ++i)
                r.add(tableColumns().at(i + 1), rowText(row, pollutantColumns[i]));
            results << r.text();
        }
        o.add(QStringLiteral("results"), jsonArray(results, 2));
        return o.text();
    }

    QIODevice& m_device;
    QString m_name;
    bool m_first = true;
};

class ReportsOutput final : public Output
{
public:
    explicit ReportsOutput(const QString& folder) : m_folder(folder)
    {
        // mkpath also makes any missing parent folders; a folder that cannot be made stops the run
        // before any case.
        if (!QDir().mkpath(folder))
            throw Error(
                QStringLiteral("Не удалось создать папку для отчетов «%1».").arg(QDir::toNativeSeparators(folder)));
    }

    QString write(const CaseResult& c, const QByteArray&) override
    {
        // Refused or uncalculated cases and cases without an input get no files and no problem.
        if (!c.calculated() || !c.input)
            return {};
        QString base = fileNameOf(c.label);
        // Two cases of one label each keep their files.
        if (m_used.contains(base.toLower()))
            base += QStringLiteral(" (строка %1)").arg(c.line);
        m_used.insert(base.toLower());

        // The calculation record is a single row, wrapped in a one-row list because TextRows takes
        // rows.
        const QList<QStringList> record{c.record};
        const TextRows recordRows(recordFields(), record);
        const TextRows resultRows(resultFields(), c.results);
        const QDir dir(m_folder);
        // A file that cannot be written is that case's problem; the other cases' reports go on.
        try {
            // The report template follows the input's manualVolumes, and the quarterly flag goes
            // to the rendering; the RTF is written before the XML, and a later XML failure leaves
            // that RTF in place here.
            files::write(dir.filePath(base + QStringLiteral(".rtf")),
                         reports::renderReport(reports::reportTemplate(reports::templateFor(c.input->manualVolumes)),
                                               recordRows, resultRows, c.input->quarterly));
            files::write(dir.filePath(base + QStringLiteral(".xml")), reports::exportXml(resultRows));
        } catch (const Error& e) {
            return e.text();
        }
        return {};
    }

    void finish() override {}

private:
    QString m_folder;
    QSet<QString> m_used;
};

} // namespace

const QStringList& tableColumns()
{
    // Sixteen columns: the label, the ten pollutant fields, the four volumes and the status last.
    static const QStringList columns{
        QStringLiteral("case"),   QStringLiteral("code"),    QStringLiteral("name"),    QStringLiteral("massa"),
        QStringLiteral("PDS"),    QStringLiteral("d_massa"), QStringLiteral("t_massa"), QStringLiteral("p_massa"),
        QStringLiteral("d_conc"), QStringLiteral("t_conc"),  QStringLiteral("p_conc"),  QStringLiteral("Vd"),
        QStringLiteral("Vt"),     QStringLiteral("Vp"),      QStringLiteral("V"),       QStringLiteral("status")};
    return columns;
}

QString statusText(const CaseResult& c)
{
    // A refusal reads as "строка 12: …" with the case's line number and the refusal's message.
    if (c.refusal)
        return QStringLiteral("строка %1: %2").arg(c.line).arg(refusalText(*c.refusal));
    if (!c.reportProblem.isEmpty())
        return QStringLiteral("отчет не записан: ") + c.reportProblem;
    return QStringLiteral("ok");
}

QList<QStringList> tableRows(const CaseResult& c)
{
    QList<QStringList> rows;
    if (c.refusal) {
        // A refused case has a single row of sixteen empty cells holding only the label and, in
        // the last cell, the status.
        QStringList row(tableColumns().size());
        row[0] = c.label;
        row.last() = statusText(c);
        rows << row;
        return rows;
    }
    const QString status = statusText(c);
    // A null pollutant leaves the ten pollutant cells empty while the volumes and status are still
    // filled.
    const auto calculatedRow = [&c, &status](const QStringList* pollutant) {
        QStringList row{c.label};
        for (const ResultField f : pollutantColumns)
            row << (pollutant ? rowText(*pollutant, f) : QString());
        row << c.volumes.rain << c.volumes.melt << c.volumes.washing << c.volumes.total << status;
        return row;
    };
    for (const QStringList& r : c.results)
        rows << calculatedRow(&r);
    // A kind whose grid shows no pollutant still has its volumes.
    if (c.results.isEmpty())
        rows << calculatedRow(nullptr);
    return rows;
}

std::unique_ptr<Output> csvOutput(QIODevice& device, const QString& name, bool bom)
{
    return std::make_unique<CsvOutput>(device, name, bom);
}

QString csvField(const QString& text)
{
    // Only ';', '"' and line breaks trigger quoting; inner quotes are doubled, so say"hi" becomes
    // "say""hi""", and no other change is made.
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString escaped = text;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

std::unique_ptr<Output> jsonOutput(QIODevice& device, const QString& name)
{
    return std::make_unique<JsonOutput>(device, name);
}

std::unique_ptr<Output> reportsOutput(const QString& folder)
{
    return std::make_unique<ReportsOutput>(folder);
}

QString fileNameOf(const QString& label)
{
    // Room for a repeated label's " (строка N)" and the extension.
    const QString name = reports::labelInFileName(label, QStringLiteral(" (строка 2147483647).rtf").toUtf8().size());
    // A label that leaves no name behind gives "_", which the reports output then distinguishes by
    // line on repeats.
    return name.isEmpty() ? QStringLiteral("_") : name;
}

} // namespace drenolit::batch

namespace drenolit::batch {

namespace {

// A file the user named, through the one file writer: written as a shell redirection would.
class NamedFile final : public OutputFile
{
public:
    // The name is taken as given by the user, and all writing goes through files::Output.
    explicit NamedFile(const QString& path) : m_file(path, files::Name::Given) {}

    QIODevice& device() override { return m_file.device(); }
    void commit() override { m_file.commit(); }

private:
    files::Output m_file;
};

// The run's standard output: there is nothing to replace, only to flush.
class StandardOutput final : public OutputFile
{
public:
    explicit StandardOutput(QIODevice& device) : m_device(device) {}

    QIODevice& device() override { return m_device; }

    void commit() override
    {
        // Only a file device can be flushed; any other device has nothing to commit.
        auto* file = qobject_cast<QFileDevice*>(&m_device);
        if (file && !file->flush())
            throw Error(QStringLiteral("Не удалось записать стандартный вывод: %1").arg(file->errorString()));
    }

private:
    QIODevice& m_device;
};

} // namespace

std::unique_ptr<OutputFile> openOutputFile(const QString& path, QIODevice& standardOutput)
{
    // Only the exact path "-" means standard output; any other text, even empty, is opened as a
    // named file.
    if (path == u"-")
        return std::make_unique<StandardOutput>(standardOutput);
    return std::make_unique<NamedFile>(path);
}

} // namespace drenolit::batch
