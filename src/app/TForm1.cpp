/*
 * The main window builds a toolbar of large buttons on a painted panel, owns the database
 * connection and the statements for the stored results, and runs the splash and start-up load
 * inside its constructor. It keeps one snapshot of the calculation on screen, built at start-up
 * from those statements. The snapshot is replaced whenever the input form emits calculationShown,
 * and the exports and output actions read it instead of the database. The dialogs arrive later
 * through setWindows, so every handler that opens one checks its pointer first and does nothing
 * until it is set.
 */
#include "app/TForm1.h"

#include "app/Application.h"
#include "app/CalculationJournal.h"
#include "app/Exports.h"
#include "app/OutputActions.h"
#include "app/TForm14.h"
#include "app/TForm16.h"
#include "app/TForm17.h"
#include "app/TForm7.h"
#include "calc/WriteBack.h"
#include "input/TForm2.h"
#include "journal/Capture.h"
#include "journal/EntryOutputs.h"
#include "journalwindow/JournalWindow.h"
#include "referencewindow/ReferenceWindow.h"
#include "reports/ReportFiles.h"
#include "store/Error.h"
#include "store/Installation.h"
#include "store/Statement.h"
#include "widgets/Handler.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/Style.h"
#include "widgets/Ui.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace drenolit {

namespace {

// The designed client size, used as the window's minimum width and its height in the constructor.
constexpr int clientWidth = 956;
constexpr int clientHeight = 506;
// Buttons are made toolbarHeight - 2 tall (55), which matches the layout's top and bottom margins
// of 1.
constexpr int toolbarHeight = 57;
constexpr int statusBarHeight = 19;
constexpr int iconSide = 32;

// A large toolbar button: the icon above a caption of one or two lines, packed tightly enough
// for two lines to fit under a 32-pixel icon in the 57-pixel toolbar.
class SpeedButton final : public QToolButton
{
public:
    using QToolButton::QToolButton;
    Q_DISABLE_COPY_MOVE(SpeedButton)

    QSize sizeHint() const override
    {
        int textWidth = 0;
        for (const QString& line : text().split(u'\n'))
            textWidth = std::max(textWidth, fontMetrics().horizontalAdvance(line));
        if (menu())
            textWidth += 2 * arrowSize;
        return {std::max(iconSide, textWidth) + 14, toolbarHeight - 2};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        // The button panel is drawn only when the button is hovered, pressed or checked, so idle
        // buttons lie flat on the gradient.
        if (opt.state & (QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On))
            p.drawPrimitive(QStyle::PE_PanelButtonTool, opt);

        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        // The icon is centred across the width, one pixel below the top edge.
        icon().paint(&p, QRect((width() - iconSide) / 2, 1, iconSide, iconSide), Qt::AlignCenter, mode);

        const QFontMetrics fm = fontMetrics();
        const QStringList lines = text().split(u'\n');
        // Each line is ascent + 1 below the one before, with the descent left out, so two lines
        // fit under the icon. Example: with ascent 10 the baselines fall at 32 + 1 + 10 = 43 and
        // then 54.
        const int step = fm.ascent() + 1;
        int baseline = iconSide + 1 + fm.ascent();
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        int lastRight = 0;
        for (const QString& line : lines) {
            const int w = fm.horizontalAdvance(line);
            // With a menu, the lines are centred in the width less the arrow's room, so the arrow
            // can follow the text.
            const int x = (width() - w - (menu() ? 2 * arrowSize : 0)) / 2;
            p.drawText(x, baseline, line);
            lastRight = x + w;
            baseline += step;
        }
        if (menu()) {
            QStyleOption arrow;
            arrow.initFrom(this);
            // After the loop, baseline is one step past the last line, so baseline - step is that
            // line's baseline. The arrow sits half an arrow past the line's right end, with its
            // bottom edge on that baseline.
            arrow.rect = QRect(lastRight + arrowSize / 2, baseline - step - arrowSize, arrowSize, arrowSize);
            p.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
        }
    }

private:
    static constexpr int arrowSize = 7;
};

// The toolbar's background: a soft vertical gradient with a rule along the bottom.
class ToolbarPanel final : public QWidget
{
public:
    using QWidget::QWidget;
    Q_DISABLE_COPY_MOVE(ToolbarPanel)

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        // The gradient runs from top to bottom, light at the top and darker at the bottom.
        g.setColorAt(0, QColor(0xFA, 0xFC, 0xFE));
        g.setColorAt(1, QColor(0xDD, 0xE8, 0xF5));
        p.fillRect(rect(), g);
        p.setPen(QColor(0xA9, 0xBF, 0xD9));
        // The rule is drawn on the panel's last pixel row.
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
};

// A thin grip between groups of buttons.
class ToolbarGrip final : public QWidget
{
public:
    explicit ToolbarGrip(QWidget* parent) : QWidget(parent) { setFixedWidth(6); }
    Q_DISABLE_COPY_MOVE(ToolbarGrip)

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int x = width() / 2;
        p.setPen(QColor(0xB4, 0xC6, 0xDC));
        // A dark line next to a white one gives the grip an etched look. Both stop 8 pixels short
        // of the top and bottom.
        p.drawLine(x - 1, 8, x - 1, height() - 8);
        p.setPen(Qt::white);
        p.drawLine(x, 8, x, height() - 8);
    }
};

} // namespace

// m_database is declared before the statements, so it is built first and each Statement is made
// over an open Database object.
TForm1::TForm1(StartupOptions options)
    : m_database(ConnectionSettings::load()),
      m_ADOQueryLd(std::make_unique<Statement>(m_database, StatementId::MainLoad)),
      m_ADOQueryForReport(std::make_unique<Statement>(m_database, StatementId::MainRecordForReport)),
      m_ADOQuery1(std::make_unique<Statement>(m_database, StatementId::MainResults))
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Silvanter. Модуль Дренолит"));

    // The toolbar is built before the status label exists. Its reference callback only touches
    // that label when it fires later.
    buildToolbar();
    m_results = new ResultsView(this);
    setCentralWidget(m_results);
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("sStatusBar1"));
    status->setSizeGripEnabled(true);
    status->setFixedHeight(statusBarHeight);
    setStatusBar(status);
    // The results shown keep the numbers they were calculated with; the notice says that the
    // reference data no longer gives them, until the next calculation.
    m_referenceChanged = new QLabel(
        QStringLiteral("Справочники изменены после этого расчета: результаты — по прежним данным до следующего «OK»."),
        status);
    m_referenceChanged->setObjectName(QStringLiteral("referenceChangedLabel"));
    status->addWidget(m_referenceChanged);
    m_referenceChanged->hide();

    // Wider than designed only as far as the toolbar's added buttons need, so no caption is cut.
    resize(std::max(clientWidth, menuWidget()->sizeHint().width()), clientHeight);
    // The window is centred on the primary screen only when one is reported.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The splash and start-up load run here, so constructing the main window returns only once the
    // splash time has run out.
    FormCreate(options);
}

TForm1::~TForm1() = default;

void TForm1::buildToolbar()
{
    auto* toolbar = new ToolbarPanel(this);
    toolbar->setObjectName(QStringLiteral("sPanel1"));
    toolbar->setFixedHeight(toolbarHeight);
    auto* layout = new QHBoxLayout(toolbar);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(2);
    setMenuWidget(toolbar);

    // Each call appends to the layout, so the order of the calls below is the left-to-right order
    // on the toolbar.
    const auto button = [toolbar, layout](const QString& name, const QString& caption, style::Icon icon) {
        auto* b = new SpeedButton(toolbar);
        b->setObjectName(name);
        b->setText(caption);
        b->setIcon(style::toolbarIcon(icon));
        b->setIconSize(QSize(iconSide, iconSide));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        // Clicking a toolbar button does not take focus from the widget that had it.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        return b;
    };
    const auto grip = [toolbar, layout] { layout->addWidget(new ToolbarGrip(toolbar)); };

    auto* input = button(QStringLiteral("sSpeedButton1"), QStringLiteral("Ввод данных"), style::Icon::Input);
    ui::connectHandler(input, &QToolButton::clicked, this, &TForm1::sSpeedButton1Click);
    grip();
    auto* exportXml =
        button(QStringLiteral("sSpeedButton2"), QStringLiteral("Выгрузить результаты"), style::Icon::Export);
    ui::connectHandler(exportXml, &QToolButton::clicked, this, &TForm1::sSpeedButton2Click);
    grip();
    auto* report = button(QStringLiteral("sSpeedButton8"), QStringLiteral("Сформировать\nотчет "), style::Icon::Report);
    ui::connectHandler(report, &QToolButton::clicked, this, &TForm1::sSpeedButton8Click);
    grip();
    auto* folder =
        button(QStringLiteral("sSpeedButton11"), QStringLiteral("Открыть папку с отчетами"), style::Icon::Folder);
    ui::connectHandler(folder, &QToolButton::clicked, this, &TForm1::sSpeedButton11Click);
    grip();

    // What the program offers beyond the stored calculation sits between the folder and the help.
    QAction* journal = makeJournalAction(this);
    addAction(journal);
    journal->setIcon(style::toolbarIcon(style::Icon::Save));
    connect(journal, &QAction::triggered, this, ui::guarded([this] {
                // The journal does nothing until setWindows has supplied the input form.
                if (m_windows.input)
                    openCalculationJournal(*this, *m_windows.input);
            }));
    // The caption is empty because setDefaultAction gives the button the action's text.
    auto* journalButton = button(QStringLiteral("journalButton"), QString(), style::Icon::Save);
    journalButton->setDefaultAction(journal);
    grip();
    auto* reference = button(QStringLiteral("referenceButton"), QString(), style::Icon::Settings);
    // The callback shows the notice that the results shown were calculated with the earlier
    // reference data.
    reference->setDefaultAction(addReferenceAction(this, m_database, [this] { m_referenceChanged->show(); }));
    grip();
    const QList<QAction*> outputs = addOutputActions(*this, toolbar);
    // Looks an output action up by object name and returns null when none has that name.
    const auto action = [&outputs](QStringView name) {
        for (QAction* a : outputs)
            if (a->objectName() == name)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    action(u"actionPrint")->setIcon(style::toolbarIcon(style::Icon::Print));
    action(u"actionPdf")->setIcon(style::toolbarIcon(style::Icon::Save));
    action(u"actionXlsx")->setIcon(style::toolbarIcon(style::Icon::Table));
    action(u"actionCsv")->setIcon(style::toolbarIcon(style::Icon::Table));
    action(u"actionCharts")->setIcon(style::toolbarIcon(style::Icon::Chart));
    action(u"actionReportSettings")->setIcon(style::toolbarIcon(style::Icon::Settings));

    // The menu holds the direct outputs first, then their Save As forms, then the report settings.
    auto* outputsMenu = new QMenu(this);
    outputsMenu->setObjectName(QStringLiteral("outputsMenu"));
    outputsMenu->addActions(
        {action(u"actionPrint"), action(u"actionPdf"), action(u"actionXlsx"), action(u"actionCsv")});
    outputsMenu->addSeparator();
    outputsMenu->addActions({action(u"actionPdfSaveAs"), action(u"actionXlsxSaveAs"), action(u"actionCsvSaveAs")});
    outputsMenu->addSeparator();
    outputsMenu->addAction(action(u"actionReportSettings"));
    auto* printing = button(QStringLiteral("outputsButton"), QStringLiteral("Печать\nи выгрузка"), style::Icon::Print);
    printing->setMenu(outputsMenu);
    // InstantPopup makes any press open the menu; the button has no action of its own.
    printing->setPopupMode(QToolButton::InstantPopup);
    grip();
    auto* charts = button(QStringLiteral("chartsButton"), QString(), style::Icon::Chart);
    charts->setDefaultAction(action(u"actionCharts"));
    grip();

    m_PopupMenu3 = new QMenu(this);
    m_PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    QAction* n1 = m_PopupMenu3->addAction(QStringLiteral("Методика расчета"));
    n1->setObjectName(QStringLiteral("N1"));
    ui::connectHandler(n1, &QAction::triggered, this, &TForm1::N1Click);
    QAction* n2 = m_PopupMenu3->addAction(QStringLiteral("Лицензионное соглашение"));
    n2->setObjectName(QStringLiteral("N2"));
    ui::connectHandler(n2, &QAction::triggered, this, &TForm1::N2Click);
    QAction* n4 = m_PopupMenu3->addAction(QStringLiteral("О программе"));
    n4->setObjectName(QStringLiteral("N4"));
    ui::connectHandler(n4, &QAction::triggered, this, &TForm1::N4Click);

    // The help button has no action of its own: pressing it anywhere drops the menu down.
    auto* help = button(QStringLiteral("sSpeedButton7"), QStringLiteral("Справка"), style::Icon::Help);
    help->setMenu(m_PopupMenu3);
    help->setPopupMode(QToolButton::InstantPopup);
    grip();

    auto* exit = button(QStringLiteral("sSpeedButton12"), QStringLiteral("Выход"), style::Icon::Exit);
    ui::connectHandler(exit, &QToolButton::clicked, this, &TForm1::sSpeedButton12Click);
    // The stretch keeps the buttons packed to the left as the window widens.
    layout->addStretch(1);
}

// Called once the dialogs exist. A calculation from the input form is shown only if an input form
// was given here.
void TForm1::setWindows(const Windows& windows)
{
    m_windows = windows;
    if (windows.input)
        ui::connectHandler(windows.input, &TForm2::calculationShown, this, &TForm1::showCalculation);
}

// A fresh calculation uses the current reference data, so the notice goes. The flag is cleared
// because the grid no longer holds the start-up results.
void TForm1::showCalculation(const journal::Snapshot& shown)
{
    m_referenceChanged->hide();
    setCalculationShown(shown);
    setStoredResultsShown(false);
}

// There is no snapshot only when the start-up load threw before setCalculationShown.
const journal::Snapshot& TForm1::calculationShown() const
{
    if (!m_calculationShown)
        throw Error(QStringLiteral("Нет результатов расчета"));
    return *m_calculationShown;
}

void TForm1::setCalculationShown(const journal::Snapshot& shown)
{
    // The snapshot is copied in, replacing any earlier one.
    m_calculationShown = shown;
    // The grid lists the same rows; a copy takes them as calculated, like every other output.
    m_results->grid().setCopiedText([rows = journal::resultRows(shown)](int row, const QString& field) {
        return row < rows.rowCount() ? rows.text(row, field) : QString();
    });
}

void TForm1::FormCreate(const StartupOptions& options)
{
    // The main window stays hidden through the splash and load.
    hide();

    // The splash is on screen before the database is touched.
    auto splash = std::make_unique<TForm16>(this, options.splashInterval);
    splash->show();
    splash->repaint();
    // Events are processed once here so the splash is painted before the database call blocks.
    QCoreApplication::processEvents();

    // Set before the load, so the flag is already true even if the load throws.
    m_storedResultsShown = true;

    // Any exception from the hook or the load is shown. Whatever the load had done before the
    // throw stays as it was.
    try {
        if (options.beforeLoad)
            options.beforeLoad();
        loadStoredResults();
    } catch (...) {
        // The rest of the load is skipped; the window keeps its design texts and start-up goes on.
        Application::showException(std::current_exception());
    }
    // afterLoad runs whether the load succeeded or failed.
    if (options.afterLoad)
        options.afterLoad();

    // The timer's event is handled only now, so a slow load keeps the splash up until it ends.
    while (splash->timer()->isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The report and record statements are opened first, because the results statement's parameters
// come from the record's fields. Any throw goes back to FormCreate.
void TForm1::loadStoredResults()
{
    m_ADOQueryForReport->close();
    m_ADOQueryForReport->open();

    Statement& record = *m_ADOQueryLd;
    record.close();
    record.open();

    m_ADOQuery1->close();
    // The results statement is closed before its parameters change, then opened again once they
    // are set.
    m_ADOQuery1->setText(QStringLiteral("nam"), record.fieldText(QStringLiteral("obj_name")));

    const auto groups = calc::substanceGroups(record.fieldInteger(QStringLiteral("phonov_uchet")),
                                              record.fieldInteger(QStringLiteral("spec_uchet")));
    // When no substance groups come back, the ph parameters and the concentration columns keep
    // what they had.
    if (groups) {
        m_ADOQuery1->setInteger(QStringLiteral("ph"), groups->ph);
        m_ADOQuery1->setInteger(QStringLiteral("ph1"), groups->ph1);
        m_ADOQuery1->setInteger(QStringLiteral("ph2"), groups->ph2);
        m_results->grid().setConcentrationColumnsVisible(groups->concentrationsShown);
    }

    m_ADOQuery1->open();
    // The grid is bound only after the results statement is open with its parameters.
    m_results->grid().bind(m_ADOQuery1.get());

    const auto title =
        results::storedTitle(record.fieldInteger(QStringLiteral("Quarterly")),
                             record.fieldText(QStringLiteral("quarter")), record.fieldText(QStringLiteral("QYear")));
    // Without a stored title, the view keeps the title it already had.
    if (title)
        m_results->setTitle(*title);
    m_results->setTerritoryLine(calc::territoryLine(record.fieldText(QStringLiteral("obj_type")),
                                                    record.fieldText(QStringLiteral("obj_name"))));

    // The calculation shown, once: its outputs print it whatever the database holds later.
    Statement load(m_database, StatementId::LoadRecord);
    load.open();
    Statement entry(m_database, StatementId::StoredEntry);
    entry.open();
    // An empty stored-entry result gives id 0.
    const int entryId = entry.eof() ? 0 : entry.fieldInteger(QStringLiteral("journal_id"));
    QSqlDatabase db = m_database.connection();
    // The snapshot comes from the statements now open. Later outputs print it even if the database
    // changes afterwards.
    setCalculationShown(journal::storedCalculation(db, entryId, *m_ADOQueryForReport, load, *m_ADOQuery1));
}

// Each toolbar handler below does nothing while its window pointer is still null.
void TForm1::sSpeedButton1Click()
{
    // Window-modal: the main window waits, the non-modal message box stays usable.
    if (m_windows.input)
        m_windows.input->open();
}

void TForm1::sSpeedButton2Click()
{
    if (m_windows.exported)
        exportResultsXml(*this, *m_windows.exported);
}

void TForm1::sSpeedButton8Click()
{
    if (m_windows.exported)
        writeCalculationReport(*this, *m_windows.exported);
}

void TForm1::sSpeedButton11Click()
{
    // A folder that cannot be made is not reported here: the shell then fails to open it.
    reports::tryMakeReportsFolder();
    if (!ui::openPath(reports::reportsFolderPath()))
        ui::showMessage(QStringLiteral("Файл не найден"));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Every visible top-level child other than the input form is asked to close. The first refusal
    // cancels the whole close, and the windows that closed before it stay closed.
    for (QWidget* window : findChildren<QWidget*>()) {
        if (window->isWindow() && window->isVisible() && window != m_windows.input && !window->close()) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

// The exit button never closes the window itself; it only shows the confirmation.
void TForm1::sSpeedButton12Click()
{
    if (m_windows.exitConfirmation)
        m_windows.exitConfirmation->showDialog();
}

void TForm1::N1Click()
{
    // The methodology file's path comes from the installation, and a failed open is reported.
    if (!ui::openPath(installation::methodologyPath()))
        ui::showMessage(QStringLiteral("Невозможно открыть файл"));
}

void TForm1::N2Click()
{
    if (m_windows.licence)
        m_windows.licence->showDialog();
}

void TForm1::N4Click()
{
    if (m_windows.about)
        m_windows.about->showDialog();
}

} // namespace drenolit
