/*
 * Turns journal summaries into the list's cell texts and into a CSV export of the whole list.
 * columnTitles and cellText both follow the order of Column, so listCsv can walk the numbers 0 to
 * columnCount-1 and cast each one to Column. Adding a column therefore needs a title, a case and a
 * larger columnCount together.
 */
#include "journal/List.h"

#include "store/CsvText.h"
#include "store/NumberText.h"

namespace drenolit::journal {

const QStringList& columnTitles()
{
    // Built once, on the first call; the returned reference stays valid for the rest of the
    // program.
    static const QStringList titles{QStringLiteral("Дата и время"),
                                    QStringLiteral("Метка"),
                                    QStringLiteral("Тип территории"),
                                    QStringLiteral("Тип предприятия"),
                                    QStringLiteral("Субъект РФ, город"),
                                    QStringLiteral("Период"),
                                    QStringLiteral("Общий объем, м3"),
                                    QStringLiteral("Веществ"),
                                    QStringLiteral("Статус")};
    return titles;
}

QString cellText(const Summary& s, Column column)
{
    switch (column) {
    case Column::When:
        return s.when;
    case Column::Label:
        return s.label;
    case Column::TerritoryType:
        return s.territoryType;
    case Column::Kind:
        return s.kind;
    case Column::Place:
        return s.place;
    case Column::Period:
        return s.period;
    case Column::TotalVolume:
        return s.totalVolume;
    case Column::Pollutants:
        return QString::number(s.pollutants);
    case Column::Final:
        // Only a final entry shows a mark; any other entry leaves the cell empty.
        return s.finalMark ? QStringLiteral("окончательный") : QString();
    }
    return {};
}

QByteArray listCsv(const QList<Summary>& entries)
{
    QString text = csv::line(columnTitles());
    for (const Summary& s : entries) {
        QStringList cells;
        for (int c = 0; c < columnCount; ++c)
            cells << cellText(s, static_cast<Column>(c));
        text += csv::line(cells);
    }
    // The mark is put once, before the whole encoded text, not before each line.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace drenolit::journal
