/*
 * Turns a summary Table into text tables: one per mass and one for the volumes, shared by the
 * window, the exported files and the CSV. views builds each header from entryTitle texts and marks
 * partial pollutants with " *" after the name. csv writes the heading and the note, then each view
 * after a blank line, flattening the multi-line entry titles in the header row.
 */
#include "summary/SummaryViews.h"

#include "reports/ReportFiles.h"
#include "store/CsvText.h"

namespace drenolit::summary {

namespace {

const QStringList massTitles{QStringLiteral("Масса всего, т"), QStringLiteral("Дождевой сток, т"),
                             QStringLiteral("Талый сток, т"), QStringLiteral("Поливомоечный сток, т"),
                             QStringLiteral("Допустимый сброс, т")};
const QStringList volumeNames{QStringLiteral("Дождевой сток"), QStringLiteral("Талый сток"),
                              QStringLiteral("Поливомоечный сток"), QStringLiteral("Всего")};

// An entry's title keeps its parts on one line in a CSV cell.
QString oneLine(QString text)
{
    // Entry titles join their parts with newlines; this replaces them with spaces, and csv applies
    // it only to header cells.
    return text.replace(u'\n', u' ');
}

} // namespace

QString entryTitle(const Entry& e)
{
    QStringList lines{e.label.isEmpty() ? e.kind : e.label};
    if (!e.label.isEmpty())
        lines << e.kind;
    lines << e.territory << e.period;
    // Empty parts, such as a missing territory, are dropped. With no label the kind heads the
    // title and is not repeated.
    lines.removeAll(QString());
    return lines.join(u'\n');
}

QList<View> views(const Table& t)
{
    QStringList entries;
    for (const Entry& e : t.entries)
        entries << entryTitle(e);

    QList<View> out;
    // Mass views come first, in Mass order, so view indices match Mass values and the volumes view
    // sits at volumesView.
    for (int m = 0; m < MassCount; ++m) {
        View v;
        v.title = massTitles[m];
        v.header << QStringLiteral("Код") << QStringLiteral("Вещество") << entries << QStringLiteral("Итого");
        v.rows.reserve(t.lines.size());
        const auto k = static_cast<std::size_t>(m);
        for (const Line& line : t.lines) {
            QStringList row;
            row.reserve(v.header.size());
            // The " *" marks a pollutant missing from some entries, whose total covers only the
            // entries that have it.
            row << line.code << (line.partial ? line.name + QStringLiteral(" *") : line.name);
            for (const Masses& cell : line.cells)
                row << cell[k];
            row << line.total[k];
            v.rows << row;
            v.partial << line.partial;
        }
        out << v;
    }

    View volumes;
    volumes.title = QStringLiteral("Объемы стока, м³");
    // The volumes view gets an empty first column, so its numbers also start at View::firstNumber.
    volumes.header << QString() << QStringLiteral("Сток") << entries << QStringLiteral("Итого");
    for (std::size_t k = 0; k < static_cast<std::size_t>(volumeNames.size()); ++k) {
        QStringList row{QString(), volumeNames[static_cast<qsizetype>(k)]};
        for (const Entry& e : t.entries)
            row << e.volumes[k];
        row << t.volumes[k];
        volumes.rows << row;
        volumes.partial << false;
    }
    out << volumes;
    return out;
}

QString heading(const Table& t)
{
    if (t.name.isEmpty())
        return QStringLiteral("Сводка за ") + t.periodText;
    return QStringLiteral("Сводка «%1» за %2").arg(t.name, t.periodText);
}

QString fileName(const Table& t, const QString& extension)
{
    // An unnamed summary is named in the file by its period text.
    return reports::withLabel(QStringLiteral("Сводка") + extension, t.name.isEmpty() ? t.periodText : t.name);
}

QByteArray csv(const Table& t)
{
    QString out;
    out += csv::line({heading(t)});
    if (!t.note.isEmpty())
        out += csv::line({t.note});
    for (const View& v : views(t)) {
        // A blank line before each view's title separates the tables.
        out += QStringLiteral("\r\n");
        out += csv::line({v.title});
        QStringList header;
        for (const QString& h : v.header)
            header << oneLine(h);
        out += csv::line(header);
        for (const QStringList& row : v.rows)
            out += csv::line(row);
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace drenolit::summary
