#pragma once

#include "reference/ReferenceCheck.h"
#include "reference/ReferenceData.h"
#include "reference/ReferenceImport.h"
#include "reference/ReferenceStore.h"

#include <QWidget>
#include <array>
#include <functional>
#include <map>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace drenolit {

class Database;
class ReferenceFilter;
class ReferenceModel;

// The reference data window: regions and cities, kinds of enterprise, pollutants and the
// concentrations of the kind picked. Edits are kept here until «Сохранить» writes all of them in
// one transaction after the rules have passed, or «Отменить» drops them.
class ReferenceWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit ReferenceWindow(Database& database, QWidget* parent = nullptr);
    ~ReferenceWindow() override;
    Q_DISABLE_COPY_MOVE(ReferenceWindow)

    // Reads every page from the database, dropping unsaved edits.
    void reload();
    bool hasUnsavedEdits() const;

    // The button handlers, for the buttons and for tests.
    bool save();
    void revert();
    void addRow();
    void deleteRows();
    void resetRow();
    void resetPage();
    void importFile(reference::ImportMode mode = reference::ImportMode::Replace);
    void exportFile();

    reference::Page currentPage() const;
    // Takes back the last unsaved change (Ctrl+Z): an edited cell, a paste, rows added, deleted or reset.
    void undo();
    // Pastes a block of cells copied from a spreadsheet (rows by lines, cells by tabs) from the
    // current cell on, over the rows shown; rows beyond the last one are not added.
    void paste();

Q_SIGNALS:
    // Reference data was written: calculations made before no longer follow it.
    void saved();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct PageView
    {
        reference::Table original;
        reference::Table working;
        ReferenceModel* model = nullptr;
        ReferenceFilter* filter = nullptr;
        QTableView* view = nullptr;
    };

    QWidget* buildPage(reference::Page page, const QString& viewName);
    PageView& pageView(reference::Page page) { return m_pages[size_t(page)]; }
    // The concentrations of a kind, loaded when first picked.
    std::pair<reference::Table, reference::Table>& kindTables(int kindId);
    void showKind(int kindId);
    void fillKinds();
    int currentKindId() const;
    void applyFilter();
    void edited();
    void updateButtons();
    std::vector<reference::TableDiff> pendingDiffs() const;
    reference::CheckContext checkContext(const std::vector<reference::TableDiff>& diffs);
    void showProblems(const std::vector<reference::Problem>& problems);
    // Names the rows another user changed and offers to read the pages again.
    void showConflict(const reference::Conflict& conflict);
    QHash<int, QString> kindNames();

    // The unsaved states, each after one change, the first as loaded.
    struct Snapshot
    {
        std::array<reference::Table, 3> pages; // cities, kinds, pollutants
        std::map<int, reference::Table> concentrations;
    };
    void remember();
    void forget();
    bool eventFilter(QObject* watched, QEvent* event) override;

    reference::ReferenceStore m_store;
    std::vector<Snapshot> m_history;
    bool m_pasting = false;
    std::array<PageView, reference::pageCount> m_pages;
    std::map<int, std::pair<reference::Table, reference::Table>> m_concentrations; // original, working
    bool m_loaded = false;

    QTabWidget* m_tabs = nullptr;
    QComboBox* m_kindCombo = nullptr;
    QLineEdit* m_filterEdit = nullptr;
    QCheckBox* m_changedOnly = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_revertButton = nullptr;
};

// Creates the action «Справочники» (Ctrl+R, `actionReference`) on the given window, which opens the
// reference window over the program's database; the window is created on first use and kept.
// The caller puts the action on its toolbar; onSaved is called after every save of the window.
QAction* addReferenceAction(QWidget* mainWindow, Database& database, std::function<void()> onSaved = {});

} // namespace drenolit
