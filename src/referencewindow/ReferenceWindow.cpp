/*
 * Edits the four reference pages of the database in one window and saves their changes as one
 * batch. Each page has a PageView with its saved original table, a working copy, a ReferenceModel
 * over that copy, a ReferenceFilter and a view; concentrations are loaded per enterprise kind into
 * m_concentrations as original and working pairs. Every edit pushes a snapshot of the working
 * tables onto m_history for undo. Saving diffs originals against working tables, checks the
 * changes, writes them through Database and reloads; import and export need a window without
 * unsaved edits.
 */
#include "referencewindow/ReferenceWindow.h"

#include "reference/ReferenceImport.h"
#include "reference/SheetFile.h"
#include "referencewindow/ReferenceModel.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/SafeFile.h"
#include "widgets/Handler.h"
#include "widgets/Ui.h"
#include "widgets/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace drenolit {

using namespace reference;

namespace {

// Tab order: a page's index here is also its tab index, which currentPage and showProblems rely
// on.
constexpr std::array allPages{Page::Cities, Page::Kinds, Page::Pollutants, Page::Concentrations};

const QString fileFilter = QStringLiteral("Книга Excel (*.xlsx);;CSV UTF-8, разделитель «;» (*.csv)");

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Nothing is loaded here: showEvent loads the data on the first show, and until then updateButtons
// keeps save and revert disabled.
ReferenceWindow::ReferenceWindow(Database& database, QWidget* parent) : QWidget(parent, Qt::Window), m_store(database)
{
    setObjectName(QStringLiteral("ReferenceWindow"));
    setWindowTitle(QStringLiteral("Справочники"));
    resize(1000, 620);

    auto* layout = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setObjectName(QStringLiteral("filterEdit"));
    m_filterEdit->setPlaceholderText(QStringLiteral("Поиск по странице"));
    m_filterEdit->setClearButtonEnabled(true);
    m_changedOnly = new QCheckBox(QStringLiteral("Только измененные"), this);
    m_changedOnly->setObjectName(QStringLiteral("changedOnlyCheck"));
    tools->addWidget(m_filterEdit, 1);
    tools->addWidget(m_changedOnly);
    auto* add = button(QStringLiteral("addButton"), QStringLiteral("&Добавить"), this);
    auto* remove = button(QStringLiteral("deleteButton"), QStringLiteral("&Удалить"), this);
    auto* resetRow = button(QStringLiteral("resetRowButton"), QStringLiteral("Вернуть &строку"), this);
    auto* resetPage = button(QStringLiteral("resetPageButton"), QStringLiteral("Вернуть с&траницу"), this);
    auto* import = button(QStringLiteral("importButton"), QStringLiteral("&Загрузить…"), this);
    auto* merge = button(QStringLiteral("mergeImportButton"), QStringLiteral("Д&ополнить…"), this);
    auto* exportButton = button(QStringLiteral("exportButton"), QStringLiteral("&Выгрузить…"), this);
    resetRow->setToolTip(QStringLiteral("Вернуть выбранным строкам поставляемые значения"));
    resetPage->setToolTip(QStringLiteral("Вернуть всей странице поставляемые значения"));
    import->setToolTip(QStringLiteral("Заменить страницу данными из файла XLSX или CSV"));
    merge->setToolTip(QStringLiteral("Добавить и обновить строки из файла XLSX или CSV, остальные строки оставить"));
    exportButton->setToolTip(QStringLiteral("Сохранить страницу в файл XLSX или CSV"));
    for (QPushButton* b : {add, remove, resetRow, resetPage, import, merge, exportButton})
        tools->addWidget(b);
    layout->addLayout(tools);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("referenceTabs"));
    m_tabs->addTab(buildPage(Page::Cities, QStringLiteral("citiesView")), pageTitle(Page::Cities));
    m_tabs->addTab(buildPage(Page::Kinds, QStringLiteral("kindsView")), pageTitle(Page::Kinds));
    m_tabs->addTab(buildPage(Page::Pollutants, QStringLiteral("pollutantsView")), pageTitle(Page::Pollutants));
    m_tabs->addTab(buildPage(Page::Concentrations, QStringLiteral("concentrationsView")),
                   pageTitle(Page::Concentrations));
    layout->addWidget(m_tabs, 1);

    auto* bottom = new QHBoxLayout;
    auto* hint = new QLabel(QStringLiteral("Строки, отличающиеся от поставляемых значений, выделены цветом и "
                                           "отмечены звездочкой."),
                            this);
    hint->setWordWrap(true);
    bottom->addWidget(hint, 1);
    m_saveButton = button(QStringLiteral("saveButton"), QStringLiteral("С&охранить"), this);
    m_revertButton = button(QStringLiteral("revertButton"), QStringLiteral("&Отменить"), this);
    bottom->addWidget(m_saveButton);
    bottom->addWidget(m_revertButton);
    layout->addLayout(bottom);

    ui::connectHandler(m_filterEdit, &QLineEdit::textChanged, this, &ReferenceWindow::applyFilter);
    ui::connectHandler(m_changedOnly, &QCheckBox::toggled, this, &ReferenceWindow::applyFilter);
    ui::connectHandler(m_tabs, &QTabWidget::currentChanged, this, &ReferenceWindow::applyFilter);
    ui::connectHandler(add, &QPushButton::clicked, this, &ReferenceWindow::addRow);
    ui::connectHandler(remove, &QPushButton::clicked, this, &ReferenceWindow::deleteRows);
    ui::connectHandler(resetRow, &QPushButton::clicked, this, &ReferenceWindow::resetRow);
    ui::connectHandler(resetPage, &QPushButton::clicked, this, &ReferenceWindow::resetPage);
    // Import and merge share importFile and differ only in the ImportMode passed.
    connect(import, &QPushButton::clicked, this, ui::guarded([this] { importFile(ImportMode::Replace); }));
    connect(merge, &QPushButton::clicked, this, ui::guarded([this] { importFile(ImportMode::Merge); }));
    ui::connectHandler(exportButton, &QPushButton::clicked, this, &ReferenceWindow::exportFile);
    ui::connectHandler(m_saveButton, &QPushButton::clicked, this, &ReferenceWindow::save);
    ui::connectHandler(m_revertButton, &QPushButton::clicked, this, &ReferenceWindow::revert);
    // m_kindCombo exists only once buildPage has built the concentrations page, so this connection
    // must follow the tabs. A kind change points the concentrations model at that kind's working
    // table.
    connect(m_kindCombo, &QComboBox::currentIndexChanged, this, ui::guarded([this] { showKind(currentKindId()); }));
    auto* undoAction = new QAction(QStringLiteral("Отменить последнее изменение"), this);
    undoAction->setObjectName(QStringLiteral("undoAction"));
    undoAction->setShortcut(QKeySequence::Undo);
    // With this context Ctrl+Z works anywhere inside the window, including the table views.
    undoAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(undoAction);
    ui::connectHandler(undoAction, &QAction::triggered, this, &ReferenceWindow::undo);
    // The window watches the views' key presses to handle paste itself.
    for (Page page : allPages)
        pageView(page).view->installEventFilter(this);
    behaveAsDesktopWindow(this, objectName());
    updateButtons();
}

ReferenceWindow::~ReferenceWindow()
{
    // The views and their models read the tables held by this window's members: they go first.
    qDeleteAll(findChildren<QObject*>(Qt::FindDirectChildrenOnly));
}

QWidget* ReferenceWindow::buildPage(Page page, const QString& viewName)
{
    auto* widget = new QWidget(this);
    auto* layout = new QVBoxLayout(widget);
    // Only the concentrations page gets a kind selector above its table.
    if (page == Page::Concentrations) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Тип предприятия:"), widget));
        m_kindCombo = new QComboBox(widget);
        m_kindCombo->setObjectName(QStringLiteral("kindCombo"));
        m_kindCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_kindCombo->setMinimumContentsLength(40);
        row->addWidget(m_kindCombo, 1);
        layout->addLayout(row);
    }
    PageView& pv = pageView(page);
    pv.original.page = page;
    pv.working.page = page;
    pv.model = new ReferenceModel(page, this);
    pv.filter = new ReferenceFilter(this);
    pv.filter->setSourceModel(pv.model);
    pv.view = new QTableView(widget);
    pv.view->setObjectName(viewName);
    pv.view->setModel(pv.filter);
    pv.view->setSelectionBehavior(QAbstractItemView::SelectItems);
    pv.view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    pv.view->horizontalHeader()->setStretchLastSection(true);
    pv.view->verticalHeader()->setDefaultSectionSize(22);
    pv.view->setWordWrap(false);
    // Rows stay in the database's order until a header is clicked.
    pv.view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    pv.view->setSortingEnabled(true);
    layout->addWidget(pv.view, 1);
    ui::connectHandler(pv.model, &ReferenceModel::edited, this, &ReferenceWindow::edited);
    return widget;
}

Page ReferenceWindow::currentPage() const
{
    // currentIndex is -1 while no tab is current; that case is read as the first page.
    return allPages[size_t(std::max(0, m_tabs->currentIndex()))];
}

void ReferenceWindow::showEvent(QShowEvent* event)
{
    // The load runs once, on the first show, and through ui::guarded like the window's other
    // handlers.
    if (!m_loaded)
        ui::guarded([this] { reload(); })();
    QWidget::showEvent(event);
}

void ReferenceWindow::reload()
{
    // Only the three plain pages are loaded here; concentrations come per kind through kindTables.
    // Clearing m_concentrations drops every kind's cached tables, edits included.
    for (Page page : {Page::Cities, Page::Kinds, Page::Pollutants}) {
        PageView& pv = pageView(page);
        pv.original = m_store.load(page);
        pv.working = pv.original;
        pv.model->setTable(&pv.working);
    }
    QHash<QString, QString> names;
    for (const Row& r : pageView(Page::Pollutants).working.rows)
        names.insert(r.cells.value(pollutant::code), r.cells.value(pollutant::name));
    pageView(Page::Concentrations).model->setPollutantNames(std::move(names));
    m_concentrations.clear();
    fillKinds();
    showKind(currentKindId());
    m_loaded = true;
    for (Page page : allPages) {
        QTableView* view = pageView(page).view;
        // Sized once to the contents of the first rows; measuring every row costs too much on big tables.
        view->horizontalHeader()->setResizeContentsPrecision(50);
        view->resizeColumnsToContents();
    }
    applyFilter();
    // forget makes the freshly loaded state the only history entry.
    forget();
    updateButtons();
}

void ReferenceWindow::fillKinds()
{
    // The previous kind stays chosen while it still exists, otherwise the first one; the blocker
    // keeps the combo from calling showKind during the refill, and reload shows the kind itself.
    // With no kinds at all, currentKindId gives 0.
    const int previous = currentKindId();
    const QSignalBlocker block(m_kindCombo);
    m_kindCombo->clear();
    // The saved kinds, as the kinds page has just read them.
    for (const Row& k : pageView(Page::Kinds).original.rows)
        m_kindCombo->addItem(k.cells.value(kind::name), k.id);
    const int index = m_kindCombo->findData(previous);
    m_kindCombo->setCurrentIndex(index >= 0 ? index : 0);
}

int ReferenceWindow::currentKindId() const
{
    return m_kindCombo->currentData().toInt();
}

std::pair<Table, Table>& ReferenceWindow::kindTables(int kindId)
{
    // The first visit to a kind loads its concentrations from the database as both original and
    // working copy; later visits get the cached pair with its edits.
    auto it = m_concentrations.find(kindId);
    if (it == m_concentrations.end()) {
        Table original = m_store.load(Page::Concentrations, kindId);
        Table working = original;
        it = m_concentrations.emplace(kindId, std::make_pair(std::move(original), std::move(working))).first;
    }
    return it->second;
}

void ReferenceWindow::showKind(int kindId)
{
    PageView& pv = pageView(Page::Concentrations);
    // Kind 0 means no kind is chosen: the page shows an empty table of its own, and addRow and
    // resetPage refuse to act on it.
    if (kindId == 0) {
        pv.working = Table{Page::Concentrations, {}};
        pv.model->setTable(&pv.working);
        return;
    }
    pv.model->setTable(&kindTables(kindId).second);
}

void ReferenceWindow::applyFilter()
{
    // Only the current page's filter is set; a tab change calls this again, so each page gets the
    // search text when it is shown.
    const PageView& pv = pageView(currentPage());
    pv.filter->setFilter(m_filterEdit->text(), m_changedOnly->isChecked());
}

void ReferenceWindow::edited()
{
    // During a paste each cell's edit records no snapshot; paste records one at its end, so one
    // paste is one undo step.
    if (!m_pasting)
        remember();
    updateButtons();
}

void ReferenceWindow::remember()
{
    // A snapshot holds the working copies of every page and of each kind loaded so far. The first
    // entry is the loaded state and is never dropped: the 101st push removes the entry at index 1,
    // leaving the loaded state and the 99 latest.
    constexpr size_t kept = 100;
    Snapshot snapshot;
    for (size_t i = 0; i < snapshot.pages.size(); ++i)
        snapshot.pages[i] = m_pages[i].working;
    for (const auto& [kindId, tables] : m_concentrations)
        snapshot.concentrations.emplace(kindId, tables.second);
    m_history.push_back(std::move(snapshot));
    if (m_history.size() > kept)
        m_history.erase(m_history.begin() + 1); // the loaded state stays the first
}

void ReferenceWindow::forget()
{
    m_history.clear();
    remember();
}

void ReferenceWindow::undo()
{
    // The last entry is the current state, so with only the loaded state left there is nothing to
    // go back to.
    if (m_history.size() < 2)
        return;
    m_history.pop_back();
    const Snapshot& back = m_history.back();
    for (size_t i = 0; i < back.pages.size(); ++i) {
        m_pages[i].model->beginEdit();
        m_pages[i].working = back.pages[i];
        m_pages[i].model->endEdit();
    }
    // A kind missing from the snapshot had not been loaded when it was taken, so it had no edits
    // then and returns to its original.
    for (auto& [kindId, tables] : m_concentrations) {
        const auto it = back.concentrations.find(kindId);
        tables.second = it != back.concentrations.end() ? it->second : tables.first;
    }
    showKind(currentKindId());
    applyFilter();
    updateButtons();
}

void ReferenceWindow::paste()
{
    PageView& pv = pageView(currentPage());
    const QModelIndex start = pv.view->currentIndex();
    QString text = QGuiApplication::clipboard()->text();
    if (!start.isValid() || text.isEmpty())
        return;
    // Rows are split on newlines and cells on tabs; "\r" is removed and one trailing newline cut
    // so copied spreadsheet text adds no empty row. Example: "1\t2\n3\t4\n" fills two cells in
    // each of two rows from the current cell.
    text.remove(u'\r');
    if (text.endsWith(u'\n'))
        text.chop(1);
    const QStringList lines = text.split(u'\n');
    m_pasting = true;
    // The guard clears the flag even when a setData call throws.
    const auto done = qScopeGuard([this] { m_pasting = false; });
    // The shown rows, taken before the first cell is written: a sorted view may move them.
    std::vector<QPersistentModelIndex> rows;
    // Lines beyond the last shown row, and cells beyond the last column, are dropped.
    for (int r = start.row(); r < pv.filter->rowCount() && rows.size() < size_t(lines.size()); ++r)
        rows.emplace_back(pv.filter->index(r, 0));
    // setData on the filter reaches the source model at the row each persistent index now maps to.
    for (size_t r = 0; r < rows.size(); ++r) {
        const QStringList cells = lines.at(qsizetype(r)).split(u'\t');
        for (qsizetype c = 0; c < cells.size() && start.column() + c < pv.filter->columnCount(); ++c)
            pv.filter->setData(rows[r].sibling(rows[r].row(), start.column() + int(c)), cells.at(c), Qt::EditRole);
    }
    m_pasting = false;
    remember();
    updateButtons();
}

bool ReferenceWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The paste is handled here and the event consumed, so the view's own handling never runs.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        ui::guarded([this] { paste(); })();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool ReferenceWindow::hasUnsavedEdits() const
{
    return !pendingDiffs().empty();
}

void ReferenceWindow::updateButtons()
{
    // Before the first load there are no tables to compare, so both buttons stay disabled.
    const bool dirty = m_loaded && hasUnsavedEdits();
    m_saveButton->setEnabled(dirty);
    m_revertButton->setEnabled(dirty);
    setWindowTitle(dirty ? QStringLiteral("Справочники*") : QStringLiteral("Справочники"));
}

std::vector<TableDiff> ReferenceWindow::pendingDiffs() const
{
    std::vector<TableDiff> diffs;
    // Kinds whose concentrations were never loaded have no working copy and so no changes to
    // compare.
    for (Page page : {Page::Cities, Page::Kinds, Page::Pollutants}) {
        const PageView& pv = m_pages[size_t(page)];
        TableDiff d = diff(pv.original, pv.working);
        if (!d.isEmpty())
            diffs.push_back(std::move(d));
    }
    for (const auto& [kindId, tables] : m_concentrations) {
        TableDiff d = diff(tables.first, tables.second);
        if (!d.isEmpty())
            diffs.push_back(std::move(d));
    }
    return diffs;
}

CheckContext ReferenceWindow::checkContext(const std::vector<TableDiff>& diffs)
{
    // Pollutant codes come from the working pollutant rows, so a concentration may name a
    // pollutant added in the same save.
    CheckContext context;
    for (const Row& r : pageView(Page::Pollutants).working.rows)
        context.pollutantCodes.insert(r.cells.value(pollutant::code).trimmed());
    // Counting concentrations reads the whole table: only a removed kind or pollutant needs it.
    const auto removes = [&diffs](Page page) {
        return std::any_of(diffs.begin(), diffs.end(),
                           [page](const TableDiff& d) { return d.page == page && !d.removed.empty(); });
    };
    if (removes(Page::Kinds))
        context.concentrationsOfKind = m_store.concentrationCounts(Page::Kinds);
    if (removes(Page::Pollutants))
        context.concentrationsOfPollutant = m_store.concentrationCounts(Page::Pollutants);
    // The stored counts are then moved by the unsaved concentration changes: each removed row
    // takes one away, and each added row adds one to its kind and to the pollutant whose saved row
    // has its code.
    QHash<QString, int> ids;
    for (const Row& r : pageView(Page::Pollutants).original.rows)
        ids.insert(r.cells.value(pollutant::code).trimmed(), r.id);
    for (const TableDiff& d : diffs) {
        if (d.page != Page::Concentrations)
            continue;
        for (const Row& r : d.removed) {
            --context.concentrationsOfKind[r.kindId];
            --context.concentrationsOfPollutant[r.id];
        }
        for (const Row& r : d.added) {
            ++context.concentrationsOfKind[r.kindId];
            ++context.concentrationsOfPollutant[ids.value(r.cells.value(conc::code).trimmed())];
        }
    }
    const KindName current = m_store.currentKind();
    context.currentKindId = current.id;
    context.currentKindName = current.name;
    return context;
}

bool ReferenceWindow::save()
{
    const std::vector<TableDiff> diffs = pendingDiffs();
    // No changes count as a successful save, which lets closeEvent close the window.
    if (diffs.empty())
        return true;

    const CheckContext context = checkContext(diffs);
    std::vector<Problem> problems;
    QSet<Page> checked;
    // Each plain page is checked once with its own limits, its whole working table against the
    // original. Concentrations are checked per loaded kind that has changes, each problem tagged
    // with its kind so that showProblems can switch to it.
    for (const TableDiff& d : diffs) {
        if (d.page == Page::Concentrations || checked.contains(d.page))
            continue;
        checked.insert(d.page);
        const PageView& pv = pageView(d.page);
        CheckContext pageContext = context;
        pageContext.limits = m_store.limits(d.page);
        for (Problem& p : check(pv.working, pv.original, pageContext))
            problems.push_back(std::move(p));
    }
    CheckContext concContext = context;
    concContext.limits = m_store.limits(Page::Concentrations);
    for (const auto& [kindId, tables] : m_concentrations) {
        if (diff(tables.first, tables.second).isEmpty())
            continue;
        for (Problem& p : check(tables.second, tables.first, concContext)) {
            p.kindId = kindId;
            problems.push_back(std::move(p));
        }
    }
    // Nothing is written while any check fails.
    if (!problems.empty()) {
        showProblems(problems);
        return false;
    }

    try {
        m_store.save(diffs);
    } catch (const Conflict& conflict) {
        showConflict(conflict);
        return false;
    }
    // Reloading takes the saved state as the new originals and restarts the undo history.
    reload();
    Q_EMIT saved();
    return true;
}

void ReferenceWindow::showConflict(const Conflict& conflict)
{
    constexpr int shown = 15;
    QString text = QStringLiteral("Изменения не сохранены: пока справочники были открыты, другой пользователь "
                                  "изменил эти строки.\n\n");
    // At most 15 rows are listed, then a count of the rest: 20 rows give 15 lines and "… и еще 5".
    text += QStringList(conflict.rows.mid(0, shown)).join(u'\n');
    if (conflict.rows.size() > shown)
        text += QStringLiteral("\n… и еще %1").arg(conflict.rows.size() - shown);
    text += QStringLiteral("\n\nЗагрузить справочники заново? Ваши несохраненные изменения будут отброшены: внесите "
                           "их снова поверх новых данных.");
    if (ui::ask(text, this) == ui::Answer::Yes)
        reload();
}

void ReferenceWindow::showProblems(const std::vector<Problem>& problems)
{
    // Problems left from an earlier save attempt are cleared on every page.
    for (Page page : allPages)
        pageView(page).model->clearProblems();
    const Problem& first = problems.front();
    // The kind and the tab change before setProblems, since a kind change calls setTable, which
    // clears problems.
    if (first.page == Page::Concentrations) {
        const int index = m_kindCombo->findData(first.kindId);
        if (index >= 0)
            m_kindCombo->setCurrentIndex(index);
    }
    m_tabs->setCurrentIndex(int(std::find(allPages.begin(), allPages.end(), first.page) - allPages.begin()));

    QHash<QPair<int, int>, QString> cells;
    QStringList messages;
    for (const Problem& p : problems) {
        messages << p.message;
        // Only problems of the first problem's page and kind are marked, since that table is now
        // shown; the first message for a cell wins, and problems with row -1 appear only in the
        // message list.
        if (p.page == first.page && p.kindId == first.kindId && p.row >= 0 && !cells.contains({p.row, p.column}))
            cells.insert({p.row, p.column}, p.message);
    }
    PageView& pv = pageView(first.page);
    pv.model->setProblems(cells);
    // The refused cell must be in view even when the filter hides its row.
    m_filterEdit->clear();
    m_changedOnly->setChecked(false);
    applyFilter();
    if (first.row >= 0) {
        // The source cell is mapped to its place in the possibly sorted view.
        const QModelIndex cell = pv.filter->mapFromSource(pv.model->index(first.row, first.column));
        pv.view->setCurrentIndex(cell);
        pv.view->scrollTo(cell);
    }

    constexpr int shown = 15;
    QString text = QStringLiteral("Изменения не сохранены: исправьте отмеченные ячейки.\n\n");
    text += QStringList(messages.mid(0, shown)).join(u'\n');
    if (messages.size() > shown)
        text += QStringLiteral("\n… и еще %1").arg(messages.size() - shown);
    ui::showError(text, this);
}

void ReferenceWindow::revert()
{
    // The plain pages go back to their originals; the concentration cache is dropped, so each kind
    // is reloaded from the database when shown again.
    for (Page page : {Page::Cities, Page::Kinds, Page::Pollutants}) {
        PageView& pv = pageView(page);
        pv.working = pv.original;
        pv.model->setTable(&pv.working);
    }
    m_concentrations.clear();
    showKind(currentKindId());
    applyFilter();
    forget();
    updateButtons();
}

void ReferenceWindow::addRow()
{
    const Page page = currentPage();
    PageView& pv = pageView(page);
    Table* table = pv.model->table();
    // Without a chosen kind the concentrations page takes no row.
    if (page == Page::Concentrations && currentKindId() == 0)
        return;
    Row row;
    const int count = int(columns(page).size());
    for (int c = 0; c < count; ++c)
        row.cells << QString();
    // After one empty cell per column come page defaults: a city takes the region of the current
    // row, a kind the first territory type, a pollutant "нет", a concentration the current kind
    // and group 0.
    switch (page) {
    case Page::Cities: {
        // A new city most often joins the region of the row it is added after.
        const QModelIndex current = pv.filter->mapToSource(pv.view->currentIndex());
        if (current.isValid())
            row.cells[city::region] = table->rows[size_t(current.row())].cells.value(city::region);
        break;
    }
    case Page::Kinds:
        row.cells[kind::territory] = territoryTypes().first();
        break;
    case Page::Pollutants:
        row.cells[pollutant::specific] = QStringLiteral("нет");
        break;
    case Page::Concentrations:
        row.kindId = currentKindId();
        row.cells[conc::group] = QStringLiteral("0");
        break;
    }
    pv.model->beginEdit();
    table->rows.push_back(std::move(row));
    pv.model->endEdit();
    // Search and the changed-only filter are cleared so the new empty row is shown; it is the last
    // source row, mapped into the view and opened for editing.
    m_filterEdit->clear();
    m_changedOnly->setChecked(false);
    applyFilter();
    const QModelIndex cell = pv.filter->mapFromSource(pv.model->index(int(table->rows.size()) - 1, 0));
    pv.view->setCurrentIndex(cell);
    pv.view->scrollTo(cell);
    pv.view->edit(cell);
    // Row changes do not go through setData and emit no edited signal, so the snapshot is recorded
    // here.
    remember();
    updateButtons();
}

namespace {

std::vector<int> selectedRows(QTableView* view, ReferenceFilter* filter)
{
    std::vector<int> rows;
    // Selection is by cells, so a row appears once per selected cell; mapping to source rows,
    // sorting and dropping duplicates gives each row once in ascending order. With no selection
    // the current cell's row is used.
    QModelIndexList indexes = view->selectionModel()->selectedIndexes();
    if (indexes.isEmpty() && view->currentIndex().isValid())
        indexes << view->currentIndex();
    for (const QModelIndex& i : indexes)
        rows.push_back(filter->mapToSource(i).row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

void ReferenceWindow::deleteRows()
{
    PageView& pv = pageView(currentPage());
    const std::vector<int> rows = selectedRows(pv.view, pv.filter);
    if (rows.empty())
        return;
    Table* table = pv.model->table();
    pv.model->beginEdit();
    // Erasing from the highest row down keeps the lower indexes valid: rows 2 and 5 go as 5, then
    // 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        table->rows.erase(table->rows.begin() + *it);
    pv.model->endEdit();
    remember();
    updateButtons();
}

void ReferenceWindow::resetRow()
{
    PageView& pv = pageView(currentPage());
    const std::vector<int> rows = selectedRows(pv.view, pv.filter);
    if (rows.empty())
        return;
    Table* table = pv.model->table();
    // Rows added by the user have no delivered values; when none of the selected rows has them,
    // the user is told and nothing changes.
    const bool anyDelivered =
        std::any_of(rows.begin(), rows.end(), [table](int r) { return table->rows[size_t(r)].delivered.has_value(); });
    if (!anyDelivered) {
        ui::showMessage(QStringLiteral("Выбранные строки добавлены пользователем: у них нет поставляемых значений."),
                        this);
        return;
    }
    if (ui::askDestructive(
            QStringLiteral("Вернуть выбранным строкам поставляемые значения? Источник и примечание будут "
                           "очищены. Изменения запишутся при сохранении."),
            this) != ui::Answer::Yes)
        return;
    pv.model->beginEdit();
    for (int r : rows) {
        Row& row = table->rows[size_t(r)];
        if (!row.delivered)
            continue;
        // The two appended empty texts clear the source and note, as the question above says.
        row.cells = *row.delivered;
        row.cells << QString() << QString();
    }
    pv.model->endEdit();
    remember();
    updateButtons();
}

void ReferenceWindow::resetPage()
{
    const Page page = currentPage();
    if (page == Page::Concentrations && currentKindId() == 0)
        return;
    const QString what = page == Page::Concentrations
                             ? QStringLiteral("концентрациям типа предприятия «%1»").arg(m_kindCombo->currentText())
                             : QStringLiteral("странице «%1»").arg(pageTitle(page));
    if (ui::askDestructive(
            QStringLiteral("Вернуть %1 поставляемые значения? Добавленные строки будут удалены, удаленные — "
                           "восстановлены, источник и примечание всех строк будут очищены. Изменения запишутся "
                           "при сохранении.")
                .arg(what),
            this) != ui::Answer::Yes)
        return;
    PageView& pv = pageView(page);
    // The delivered table for the page, or for the current kind, replaces the table the model
    // shows; for concentrations that is the kind's working copy in m_concentrations.
    Table delivered = m_store.loadDelivered(page, currentKindId());
    pv.model->beginEdit();
    *pv.model->table() = std::move(delivered);
    pv.model->endEdit();
    remember();
    updateButtons();
}

QHash<int, QString> ReferenceWindow::kindNames()
{
    QHash<int, QString> names;
    // Kind ids map to their names from the database, used for the kind column of exports and
    // import previews.
    for (const KindName& k : m_store.kinds())
        names.insert(k.id, k.name);
    return names;
}

void ReferenceWindow::exportFile()
{
    const Page page = currentPage();
    // Export writes saved data only, so unsaved edits must be saved or reverted first.
    if (hasUnsavedEdits()) {
        ui::showMessage(QStringLiteral("Выгружаются сохраненные данные. Сначала сохраните или отмените изменения."),
                        this);
        return;
    }
    const QString suggested = QDir(QDir::currentPath()).filePath(pageTitle(page) + QStringLiteral(".xlsx"));
    const QString path = ui::saveFileName(this, QStringLiteral("Выгрузить справочник"), suggested, fileFilter);
    if (path.isEmpty())
        return;
    // The concentrations page exports the concentrations of every kind, not only the chosen one.
    const Table table = page == Page::Concentrations ? m_store.loadAllConcentrations() : pageView(page).original;
    const Sheet sheet = toSheet(table, kindNames());
    // Only a .csv suffix gives CSV; any other suffix is written as XLSX.
    if (QFileInfo(path).suffix().compare(u"csv", Qt::CaseInsensitive) == 0) {
        files::write(
            path, [&sheet](QIODevice& file) { writeCsv(sheet, &file); }, files::Name::Given);
    } else {
        writeXlsx(sheet, path, pageTitle(page));
    }
}

void ReferenceWindow::importFile(ImportMode mode)
{
    const Page page = currentPage();
    // Import writes straight to the database and then reloads, which would drop unsaved edits, so
    // they must be saved or reverted first.
    if (hasUnsavedEdits()) {
        ui::showMessage(QStringLiteral("Загрузка заменяет сохраненные данные. Сначала сохраните или отмените "
                                       "изменения."),
                        this);
        return;
    }
    const QString path = ui::openFileName(this, QStringLiteral("Загрузить справочник"), fileFilter);
    if (path.isEmpty())
        return;
    // The wait cursor is restored on both paths: before a read or prepare failure is rethrown, and
    // after success.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PreparedImport prepared;
    try {
        prepared = prepareImport(page, readSheet(path), m_store, mode);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();

    if (!prepared.errors.isEmpty()) {
        constexpr int shown = 30;
        QString text = QStringLiteral("Файл не загружен: в нем есть ошибки (%1). Справочник не изменен.\n\n")
                           .arg(prepared.errors.size());
        text += QStringList(prepared.errors.mid(0, shown)).join(u'\n');
        if (prepared.errors.size() > shown) {
            // A box cannot hold thousands of lines: the whole list goes next to the file.
            text += QStringLiteral("\n… и еще %1").arg(prepared.errors.size() - shown);
            const QFileInfo source(path);
            const QString listPath = source.dir().filePath(source.completeBaseName() + QStringLiteral(" — ошибки.txt"));
            // The list is written with a BOM and CRLF line ends; when it cannot be written, the
            // box says so and still shows the first 30 errors.
            const QByteArray bytes =
                "\xEF\xBB\xBF" + (prepared.errors.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
            try {
                files::write(listPath, bytes, files::Name::Chosen);
                text += QStringLiteral("\n\nВсе ошибки записаны в файл «%1».").arg(files::shown(listPath));
            } catch (const Error& e) {
                text += QStringLiteral("\n\nПолный список ошибок записать не удалось. %1").arg(e.text());
            }
        }
        ui::showError(text, this);
        return;
    }
    if (prepared.diff.isEmpty()) {
        ui::showMessage(QStringLiteral("Данные файла совпадают со справочником: менять нечего."), this);
        return;
    }
    if (ui::askDestructive(prepared.preview(kindNames()) + QStringLiteral("\n\nЗаписать эти изменения?"), this) !=
        ui::Answer::Yes)
        return;

    // The callback returns false once Cancel is pressed; a Cancelled thrown by save is reported as
    // an unchanged reference.
    QProgressDialog progress(QStringLiteral("Запись справочника…"), QStringLiteral("Отмена"), 0,
                             int(prepared.diff.size()), this);
    progress.setObjectName(QStringLiteral("importProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    try {
        m_store.save({prepared.diff}, [&progress](qsizetype done, qsizetype) {
            progress.setValue(int(done));
            // processEvents lets the dialog repaint and notice a Cancel click while the rows are
            // written.
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    } catch (const Cancelled&) {
        progress.reset();
        ui::showMessage(QStringLiteral("Загрузка отменена: справочник не изменен."), this);
        return;
    } catch (const Conflict& conflict) {
        progress.reset();
        showConflict(conflict);
        return;
    }
    progress.reset();
    reload();
    Q_EMIT saved();
}

void ReferenceWindow::closeEvent(QCloseEvent* event)
{
    if (hasUnsavedEdits()) {
        // Yes keeps the window open when the save fails or throws; No reverts the working copies
        // so the window holds the saved data again; Cancel keeps it open.
        switch (ui::ask(QStringLiteral("Справочники изменены. Сохранить изменения?"), this, true)) {
        case ui::Answer::Yes: {
            bool saved = false;
            ui::guarded([this, &saved] { saved = save(); })();
            if (!saved) {
                event->ignore();
                return;
            }
            break;
        }
        case ui::Answer::No:
            revert();
            break;
        case ui::Answer::Cancel:
            event->ignore();
            return;
        }
    }
    event->accept();
}

QAction* addReferenceAction(QWidget* mainWindow, Database& database, std::function<void()> onSaved)
{
    auto* action = new QAction(QStringLiteral("Справочники"), mainWindow);
    action->setObjectName(QStringLiteral("actionReference"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(QStringLiteral("Справочники: климат городов, типы предприятий, вещества, концентрации"));
    mainWindow->addAction(action);
    // The shared QPointer outlives each call of the lambda and becomes null if the window is
    // deleted, so the next trigger builds a new one; otherwise the same window, with any unsaved
    // edits, is shown and raised.
    auto window = std::make_shared<QPointer<ReferenceWindow>>();
    QObject::connect(action, &QAction::triggered, mainWindow, ui::guarded([mainWindow, &database, window, onSaved] {
                         if (!*window) {
                             *window = new ReferenceWindow(database, mainWindow);
                             // onSaved is connected once per window, when that window is created.
                             if (onSaved)
                                 QObject::connect(*window, &ReferenceWindow::saved, mainWindow, ui::guarded(onSaved));
                         }
                         (*window)->show();
                         (*window)->raise();
                         (*window)->activateWindow();
                     }));
    return action;
}

} // namespace drenolit
