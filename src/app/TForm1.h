#pragma once

#include "journal/Snapshot.h"
#include "store/Database.h"

#include <QMainWindow>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QAction;
class QMenu;
class QToolButton;

namespace drenolit {

class ResultsView;
class Statement;
class TForm2;
class TForm7;
class TForm10;
class TForm14;
class TForm17;

// How the main window starts. The defaults are the program's; tests shorten the splash.
struct StartupOptions final
{
    std::chrono::milliseconds splashInterval{4000};
    // Runs at the start of the start-up load, while the splash window is up.
    std::function<void()> beforeLoad;
    // Runs when the start-up load has ended (or failed and been told), the splash still up.
    std::function<void()> afterLoad;
};

// The main window: toolbar, help menu, results area and status bar. It owns the program's
// database connection and the three statements of the stored results, and runs the start-up
// sequence (splash window, start-up load) when it is created.
class TForm1 final : public QMainWindow
{
    Q_OBJECT

public:
    // The windows the toolbar and the help menu show; they are created after the main window.
    struct Windows final
    {
        TForm2* input = nullptr;
        TForm7* licence = nullptr;
        TForm14* about = nullptr;
        TForm17* exitConfirmation = nullptr;
        TForm10* exported = nullptr;
    };

    explicit TForm1(StartupOptions options = {});
    ~TForm1() override;
    Q_DISABLE_COPY_MOVE(TForm1)

    void setWindows(const Windows& windows);

    Database& database() { return m_database; }
    Statement& ADOQueryLd() const { return *m_ADOQueryLd; }
    Statement& ADOQueryForReport() const { return *m_ADOQueryForReport; }
    Statement& ADOQuery1() const { return *m_ADOQuery1; }

    ResultsView& results() const { return *m_results; }

    // True while the grid shows the results loaded at start-up; a calculation clears it.
    bool storedResultsShown() const { return m_storedResultsShown; }
    void setStoredResultsShown(bool shown) { m_storedResultsShown = shown; }

    // The calculation on screen, which every output of the main window prints: the one the
    // start-up load showed, built once then, and after a calculation that calculation as its
    // journal entry keeps it. Nothing is read again at a click, so another desk's calculation on
    // the same database changes nothing here. Throws drenolit::Error when there is none (the
    // start-up load failed).
    const journal::Snapshot& calculationShown() const;
    void setCalculationShown(const journal::Snapshot& shown);

protected:
    // The windows opened from the main window may hold unsaved work: each is asked to close first.
    void closeEvent(QCloseEvent* event) override;

private:
    void sSpeedButton1Click();
    void sSpeedButton2Click();
    void sSpeedButton8Click();
    void sSpeedButton11Click();
    void sSpeedButton12Click();
    void N1Click();
    void N2Click();
    void N4Click();
    void showCalculation(const journal::Snapshot& shown);

    void buildToolbar();
    void FormCreate(const StartupOptions& options);
    void loadStoredResults();

    Database m_database; // ADOConnection1
    std::unique_ptr<Statement> m_ADOQueryLd;
    std::unique_ptr<Statement> m_ADOQueryForReport;
    std::unique_ptr<Statement> m_ADOQuery1;
    bool m_storedResultsShown = false;
    std::optional<journal::Snapshot> m_calculationShown;

    ResultsView* m_results = nullptr;
    QLabel* m_referenceChanged = nullptr;
    QMenu* m_PopupMenu3 = nullptr;
    Windows m_windows;
};

// The name code outside the window uses; the window keeps its form name.
using MainWindow = TForm1;

} // namespace drenolit
