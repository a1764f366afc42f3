#include "batch/Outputs.h"

#include "batch/CaseInput.h"
#include "batch/CaseResult.h"
#include "reports/Report.h"
#include "reports/ReportFiles.h"
#include "reports/ReportTemplate.h"
#include "reports/XmlExport.h"
#include "store/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <iterator>

namespace drenolit::batch {

namespace {

void writeAll(QIODevice& device, const QString& name, const QByteArray& bytes)
{
    if (device.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Не удалось записать «%1»: %2").arg(name, device.errorString()));
}

QString rowText(const QStringList& row, ResultField field)
{
    return row.value(static_cast<qsizetype>(field));
}

// The fields of a pollutant's row that the table's columns after the label show, in their order:
// the grid's columns, its concentrations being those applied in the calculation.
constexpr ResultField pollutantColumns[] = {
    ResultField::Code,   ResultField::Name,   ResultField::Massa,     ResultField::PDS,       ResultField::DMassa,
    ResultField::TMassa, ResultField::PMassa, ResultField::TempConcD, ResultField::TempConcT, ResultField::TempConcP,
};
constexpr qsizetype pollutantColumnCount = std::size(pollutantColumns);

class CsvOutput final : public Output
{
public:
    CsvOutput(QIODevice& device, const QString& name, bool bom) : m_device(device), m_name(name)
    {
        if (bom)
            writeAll(m_device, m_name, QByteArrayLiteral("\xEF\xBB\xBF"));
        writeLine(tableColumns());
    }

    QString write(const CaseResult& result) override
    {
        for (const QStringList& row : tableRows(result))
            writeLine(row);
        return {};
    }

    void finish() override {}

private:
    void writeLine(const QStringList& values)
    {
        QString line;
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i > 0)
                line += u';';
            line += csvField(values.at(i));
        }
        line += u'\n';
        writeAll(m_device, m_name, line.toUtf8());
    }

    QIODevice& m_device;
    QString m_name;
};

// A JSON string literal.
QByteArray jsonString(const QString& text)
{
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
        m_text += (m_text.isEmpty() ? QByteArrayLiteral("{\n") : QByteArrayLiteral(",\n")) + indent(m_depth + 1) +
                  jsonString(key) + ": " + valueText;
    }
    void add(const QString& key, const QString& text) { add(key, jsonString(text)); }
    void add(const QString& key, bool flag) { add(key, flag ? QByteArrayLiteral("true") : QByteArrayLiteral("false")); }
    void add(const QString& key, int number) { add(key, QByteArray::number(number)); }

    QByteArray text() const
    {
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

    QString write(const CaseResult& result) override
    {
        writeAll(m_device, m_name,
                 (m_first ? QByteArrayLiteral("[\n  ") : QByteArrayLiteral(",\n  ")) + caseObject(result));
        m_first = false;
        return {};
    }

    void finish() override
    {
        writeAll(m_device, m_name, m_first ? QByteArrayLiteral("[]\n") : QByteArrayLiteral("\n]\n"));
    }

private:
    static QByteArray caseObject(const CaseResult& c)
    {
        JsonObjectText o(1);
        o.add(QStringLiteral("line"), c.line);
        o.add(QStringLiteral("case"), c.label);
        o.add(QStringLiteral("calculated"), c.calculated());
        o.add(QStringLiteral("status"), c.refusal                   ? QStringLiteral("refused")
                                        : c.reportProblem.isEmpty() ? QStringLiteral("ok")
                                                                    : QStringLiteral("report-failed"));

        JsonObjectText inputs(2);
        if (c.input) {
            for (const auto& [column, text] : formValues(*c.input))
                inputs.add(columnName(column), text);
        } else {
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
            refusal.add(QStringLiteral("columns"),
                        columns.isEmpty() ? QByteArrayLiteral("[]") : '[' + columns.join(", ") + ']');
            o.add(QStringLiteral("refusal"), refusal.text());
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
        if (!QDir().mkpath(folder))
            throw Error(
                QStringLiteral("Не удалось создать папку для отчетов «%1».").arg(QDir::toNativeSeparators(folder)));
    }

    QString write(const CaseResult& c) override
    {
        if (!c.calculated() || !c.input)
            return {};
        QString base = fileNameOf(c.label);
        // Two cases of one label each keep their files.
        if (m_used.contains(base.toLower()))
            base += QStringLiteral(" (строка %1)").arg(c.line);
        m_used.insert(base.toLower());

        const QList<QStringList> record{c.record};
        const TextRows recordRows(recordFields(), record);
        const TextRows resultRows(resultFields(), c.results);
        const QDir dir(m_folder);
        // A file that cannot be written is that case's problem; the other cases' reports go on.
        try {
            reports::writeFile(
                dir.filePath(base + QStringLiteral(".rtf")),
                reports::renderReport(reports::reportTemplate(reports::templateFor(c.input->manualVolumes)), recordRows,
                                      resultRows, c.input->quarterly));
            reports::writeFile(dir.filePath(base + QStringLiteral(".xml")), reports::exportXml(resultRows));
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
    static const QStringList columns{
        QStringLiteral("case"),   QStringLiteral("code"),    QStringLiteral("name"),    QStringLiteral("massa"),
        QStringLiteral("PDS"),    QStringLiteral("d_massa"), QStringLiteral("t_massa"), QStringLiteral("p_massa"),
        QStringLiteral("d_conc"), QStringLiteral("t_conc"),  QStringLiteral("p_conc"),  QStringLiteral("Vd"),
        QStringLiteral("Vt"),     QStringLiteral("Vp"),      QStringLiteral("V"),       QStringLiteral("status")};
    return columns;
}

QString statusText(const CaseResult& c)
{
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
        QStringList row(tableColumns().size());
        row[0] = c.label;
        row.last() = statusText(c);
        rows << row;
        return rows;
    }
    const QString status = statusText(c);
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
    // File systems take 255 bytes for a name: the label's characters up to what leaves room for
    // " (строка N)" and the extension, never cutting a character in two.
    constexpr qsizetype longestBytes = 255 - 30;
    QString name;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < label.size(); ++i) {
        const bool pair = label.at(i).isHighSurrogate() && i + 1 < label.size() && label.at(i + 1).isLowSurrogate();
        const QStringView c = QStringView(label).mid(i, pair ? 2 : 1);
        const bool forbidden = c.size() == 1 && (c.at(0) < u' ' || c.at(0).isSurrogate() ||
                                                 QStringLiteral("/\\:*?\"<>|").contains(c.at(0)));
        const QString part = forbidden ? QStringLiteral("_") : c.toString();
        bytes += part.toUtf8().size();
        if (bytes > longestBytes)
            break;
        name += part;
        i += pair ? 1 : 0;
    }
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("_");
    return name;
}

} // namespace drenolit::batch

namespace drenolit::batch {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

class SavedFile final : public OutputFile
{
public:
    explicit SavedFile(const QString& path) : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            throw Error(QStringLiteral("Не удалось создать файл «%1»: %2").arg(native(path), m_file.errorString()));
    }

    QIODevice& device() override { return m_file; }

    void commit() override
    {
        // The last buffered part is flushed and checked first: a commit after a failed flush
        // would put a cut file in place of the earlier one.
        if (!m_file.flush() || !m_file.commit()) {
            const QString why = m_file.errorString();
            m_file.cancelWriting();
            throw Error(QStringLiteral("Не удалось записать файл «%1»: %2").arg(native(m_file.fileName()), why));
        }
    }

private:
    QSaveFile m_file;
};

// A pipe, a device or the standard output: there is nothing to replace, only to flush.
class InPlaceFile final : public OutputFile
{
public:
    InPlaceFile(const QString& path, QIODevice* standardOutput) : m_name(path), m_device(standardOutput)
    {
        if (!m_device) {
            m_file.setFileName(path);
            if (!m_file.open(QIODevice::WriteOnly))
                throw Error(QStringLiteral("Не удалось открыть «%1»: %2").arg(native(path), m_file.errorString()));
            m_device = &m_file;
        }
    }

    QIODevice& device() override { return *m_device; }

    void commit() override
    {
        auto* file = qobject_cast<QFileDevice*>(m_device);
        if (file && !file->flush())
            throw Error(QStringLiteral("Не удалось записать «%1»: %2").arg(native(m_name), file->errorString()));
    }

private:
    QString m_name;
    QFile m_file;
    QIODevice* m_device;
};

} // namespace

std::unique_ptr<OutputFile> openOutputFile(const QString& path, QIODevice& standardOutput)
{
    if (path == u"-")
        return std::make_unique<InPlaceFile>(QStringLiteral("стандартный вывод"), &standardOutput);
    const QFileInfo info(path);
    // /dev/stdout, /dev/fd/N of a shell's >(...): the descriptor itself, whatever it points at.
    const QString canonical = info.canonicalFilePath();
    const bool descriptor = info.absoluteFilePath().startsWith(QStringLiteral("/dev/")) ||
                            canonical.startsWith(QStringLiteral("/dev/")) ||
                            canonical.startsWith(QStringLiteral("/proc/"));
    if (descriptor || (info.exists() && !info.isFile() && !info.isDir()))
        return std::make_unique<InPlaceFile>(path, nullptr);
    return std::make_unique<SavedFile>(path);
}

} // namespace drenolit::batch
