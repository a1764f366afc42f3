#pragma once

#include "journal/Snapshot.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace drenolit {

class Database;
class JournalModel;

// Puts a kept calculation's inputs into the input form and shows it.
using LoadInputs = std::function<void(const QList<journal::NamedValue>& inputs)>;

// The calculation journal: every kept calculation, newest first, read from the database a page
// at a time with the text, year and period filters and the order applied there; from the
// selected ones their results, report and export as at the time, loading into the input form,
// comparing two, the label, the final mark, deleting, the batch line and exporting the list, and
// the log of deletions and label changes.
class JournalWindow final : public QWidget
{
    Q_OBJECT

public:
    JournalWindow(Database& database, LoadInputs loadInputs, QWidget* parent);
    ~JournalWindow() override;
    Q_DISABLE_COPY_MOVE(JournalWindow)

    // Reads the list again from its first page, keeping the filters and the order.
    void refresh();
    // After a calculation: adds what was kept since, without reading the list again.
    void calculationAdded();

    QTableView* view() const { return m_view; }
    // The ids of the selected entries, in the order shown.
    QList<int> selectedIds() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openEntry();
    void writeEntryReport();
    void writeEntryXml();
    void writeEntryPdf();
    void writeEntryXlsx();
    void openEntryCharts();
    void loadIntoForm();
    void compare();
    void editLabel();
    void toggleFinal();
    void deleteEntries();
    void summarise();
    void copyBatchLine();
    void exportList();
    void openLog();
    void applyFilters();
    void updateState();

    std::optional<journal::Snapshot> single();
    journal::Snapshot snapshot(int id);

    Database& m_db;
    LoadInputs m_loadInputs;
    JournalModel* m_model = nullptr;
    QLineEdit* m_text = nullptr;   // journalFilter
    QComboBox* m_year = nullptr;   // journalYear
    QComboBox* m_period = nullptr; // journalPeriod
    QTableView* m_view = nullptr;  // journalView
    QLabel* m_count = nullptr;     // journalCount
    QLabel* m_hint = nullptr;      // journalHint
    QList<QPushButton*> m_single;  // act on one entry
    QPushButton* m_compare = nullptr;
    QPushButton* m_final = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_export = nullptr;
    bool m_empty = true; // the journal holds no entry at all
};

// Opens the journal over `parent`, or brings the one already open to the front, read afresh.
JournalWindow* openJournal(QWidget* parent, Database& database, LoadInputs loadInputs);

// The toolbar action that opens the journal: actionJournal «Журнал расчетов», Ctrl+J.
QAction* makeJournalAction(QObject* parent);

// The name of the list's export file in the reports folder.
QString journalListFileName();

// "1 расчет", "2 расчета", "5 расчетов".
QString calculationsText(int n);

} // namespace drenolit
