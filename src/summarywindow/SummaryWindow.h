#pragma once

#include "summary/Summary.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QTableView;

namespace drenolit {

class Database;
class SummaryModel;

// The summary of journal entries: the entries as columns, per pollutant their masses and the
// sums, the volumes; keeping it, the summaries kept, and its PDF, XLSX and CSV.
class SummaryWindow final : public QWidget
{
    Q_OBJECT

public:
    SummaryWindow(Database& database, QWidget* parent);
    ~SummaryWindow() override;
    Q_DISABLE_COPY_MOVE(SummaryWindow)

    // The summary of these journal entries. A year short of a quarter is shown for the quarters
    // present when the user agrees. Returns false when nothing new is shown.
    bool showEntries(const QList<int>& journalIds);
    // A kept summary as it was kept.
    void showKept(int id);
    // Reads the kept summaries again.
    void refreshKept();

    const summary::Table& table() const { return m_table; }

private:
    void display(summary::Table table);
    void keep();
    void openSelected();
    void renameSelected();
    void deleteSelected();
    int selectedKept() const;
    void writePdf();
    void writeXlsx();
    void writeCsv();
    void requireTable() const;
    // "Сводка <how> в файл «…» в папке «Отчеты»."
    void tellWritten(const QString& path, const QString& how);

    Database& m_db;
    summary::Table m_table;
    SummaryModel* m_model = nullptr;
    QLabel* m_title = nullptr;       // summaryTitle
    QLabel* m_note = nullptr;        // summaryNote
    QComboBox* m_viewKind = nullptr; // summaryViewKind
    QTableView* m_view = nullptr;    // summaryView
    QListWidget* m_kept = nullptr;   // summaryKeptList
};

// Opens the summary window over `parent` (one per parent) with the entries' summary.
SummaryWindow* openSummary(QWidget* parent, Database& database, const QList<int>& journalIds);

// The journal's action: actionSummary «Сводка», Ctrl+Shift+S.
QAction* makeSummaryAction(QObject* parent);

} // namespace drenolit
