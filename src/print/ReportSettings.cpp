/*
 * Reads and writes the report's signature settings in the "Report" group of an INI file. Loading
 * goes through QSettings, while saving rewrites the file's text itself: only the lines of the
 * Report section (its header matched case-insensitively) are replaced, and every other line is
 * copied as it stands.
 */
#include "print/ReportSettings.h"

#include "store/Error.h"
#include "store/SafeFile.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

namespace drenolit::print {

namespace {

const QString section = QStringLiteral("Report");

// Quoted, so that commas and semicolons in a name stay part of it when QSettings reads it back.
QString quoted(const QString& value)
{
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    // Line breaks become spaces so that each value stays on its own single line.
    escaped.replace(u'\n', u' ').replace(u'\r', u' ');
    return u'"' + escaped + u'"';
}

bool isSectionLine(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(u'[') && t.endsWith(u']');
}

} // namespace

ReportSettings ReportSettings::load(const QString& fileName)
{
    ReportSettings s;
    QSettings ini(fileName, QSettings::IniFormat);
    ini.beginGroup(section);
    s.organisation = ini.value(QStringLiteral("Organisation")).toString();
    s.position = ini.value(QStringLiteral("Position")).toString();
    s.executor = ini.value(QStringLiteral("Executor")).toString();
    s.date = ini.value(QStringLiteral("Date")).toString();
    // A missing ChartsPage key reads as false.
    s.chartsPage = ini.value(QStringLiteral("ChartsPage"), false).toBool();
    ini.endGroup();
    return s;
}

void ReportSettings::save(const QString& fileName) const
{
    QStringList lines;
    QFile in(fileName);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Не удалось прочитать файл «%1»: %2").arg(fileName, in.errorString()));
        lines = QString::fromUtf8(in.readAll()).split(u'\n');
        // Splitting text that ends in a newline leaves an empty last piece; dropping it keeps each
        // save from adding one more blank line.
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
    }

    const QStringList own{
        u'[' + section + u']',
        QStringLiteral("Organisation=") + quoted(organisation),
        QStringLiteral("Position=") + quoted(position),
        QStringLiteral("Executor=") + quoted(executor),
        QStringLiteral("Date=") + quoted(date),
        QStringLiteral("ChartsPage=") + (chartsPage ? QStringLiteral("true") : QStringLiteral("false")),
    };

    QStringList out;
    bool replaced = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The carriage return is stripped only for the section test, so CRLF files match too.
        const QString line = QString(lines.at(i)).remove(u'\r');
        if (isSectionLine(line) && line.trimmed().compare(u'[' + section + u']', Qt::CaseInsensitive) == 0) {
            out << own;
            replaced = true;
            // Skip the old section's lines up to the next section; the blank lines before it stay.
            qsizetype j = i + 1;
            while (j < lines.size() && !isSectionLine(lines.at(j)))
                ++j;
            qsizetype blankStart = j;
            while (blankStart > i + 1 && lines.at(blankStart - 1).trimmed().isEmpty())
                --blankStart;
            for (qsizetype k = blankStart; k < j; ++k)
                out << lines.at(k);
            // The loop's ++i then lands on the next section's header.
            i = j - 1;
            continue;
        }
        out << lines.at(i);
    }
    if (!replaced) {
        // A blank line separates the appended section from the text before it.
        if (!out.isEmpty() && !out.constLast().trimmed().isEmpty())
            out << QString();
        out << own;
    }
    // The file holds the database password: it keeps its owner-only mode.
    files::write(fileName, (out.join(u'\n') + u'\n').toUtf8(), files::Name::Given, files::Mode::OfReplaced);
}

} // namespace drenolit::print
