#pragma once

#include "journal/Snapshot.h"

#include <QColor>
#include <QWidget>

class QStandardItemModel;
class QTextDocument;

namespace drenolit {

// Two kept calculations side by side: for every pollutant the figures of both and their
// difference, and every input, coefficient and volume of both with those that differ marked.
// The whole comparison copies as a table, exports to CSV or XLSX and prints.
class JournalCompareWindow final : public QWidget
{
    Q_OBJECT

public:
    // `first` is shown as "А", `second` as "Б"; differences are Б − А.
    JournalCompareWindow(const journal::Snapshot& first, const journal::Snapshot& second, QWidget* parent);
    Q_DISABLE_COPY_MOVE(JournalCompareWindow)

    // The background of what differs; cells that differ also hold true in differsRole.
    static QColor differenceColour() { return {255, 226, 125}; }
    static constexpr int differsRole = Qt::UserRole + 1;

    // The comparison as rows of texts: the header lines, the results table with its titles, a blank
    // row, then the inputs table with its titles.
    QList<QStringList> table() const;

    // Copies the whole comparison to the clipboard, tab-separated, as spreadsheets paste it.
    void copyTable() const;
    // Writes it to `path`: CSV, or XLSX for a name ending in .xlsx.
    void exportTable(const QString& path) const;
    // The comparison as a printable document.
    QTextDocument* printable(QObject* parent) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void askAndExport();
    void print();

    QString m_header;
    QStandardItemModel* m_results = nullptr;
    QStandardItemModel* m_inputs = nullptr;
};

// The difference b − a of two number texts as the program writes numbers, rounded to the decimal
// places of the finer of the two, so that no rounding noise of the binary numbers shows. Empty when
// either text is not a number.
QString differenceText(const QString& a, const QString& b);

} // namespace drenolit
