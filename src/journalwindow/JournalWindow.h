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
class JournalFilter;
class JournalModel;

// Puts a kept calculation's inputs into the input form and shows it.
using LoadInputs = std::function<void(const QList<journal::NamedValue>& inputs)>;

// The calculation journal: every kept calculation, newest first, with a text and a period
// filter; from the selected ones their results, report and export as at the time, loading into
// the input form, comparing two, the label, deleting and exporting the list.
class JournalWindow final : public QWidget
{
    Q_OBJECT

public:
    JournalWindow(Database& database, LoadInputs loadInputs, QWidget* parent);
    ~JournalWindow() override;
    Q_DISABLE_COPY_MOVE(JournalWindow)

    // Reads the list again, keeping the filter and the sorting.
    void refresh();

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
    void deleteEntries();
    void summarise();
    void exportList();
    void updateCount();

    std::optional<journal::Snapshot> single();
    journal::Snapshot snapshot(int id);

    Database& m_db;
    LoadInputs m_loadInputs;
    JournalModel* m_model = nullptr;
    JournalFilter* m_filter = nullptr;
    QLineEdit* m_text = nullptr;   // journalFilter
    QComboBox* m_period = nullptr; // journalPeriod
    QTableView* m_view = nullptr;  // journalView
    QLabel* m_count = nullptr;     // journalCount
};

// Opens the journal over `parent`, or brings the one already open to the front, read afresh.
JournalWindow* openJournal(QWidget* parent, Database& database, LoadInputs loadInputs);

// The toolbar action that opens the journal: actionJournal «Журнал расчетов», Ctrl+J.
QAction* makeJournalAction(QObject* parent);

// The name of the list's export file in the reports folder.
QString journalListFileName();

} // namespace drenolit
