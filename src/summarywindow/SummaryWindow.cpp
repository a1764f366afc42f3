/*
 * Window for building, viewing, keeping and exporting a summary of journal calculations. The shown
 * Table lives in m_table and is set only through display, which also feeds the model and updates
 * the title and notes. Saving, renaming, deleting and exporting all read that state or the kept
 * list. refreshKept rebuilds the kept list on the right from the database after each change,
 * keeping the selection by id. openSummary reuses one window per parent, found by its object name.
 */
#include "summarywindow/SummaryWindow.h"

#include "journal/Many.h"
#include "reports/ReportFiles.h"
#include "store/Database.h"
#include "store/Error.h"
#include "summary/KeptSummary.h"
#include "summarywindow/SummaryModel.h"
#include "summarywindow/SummaryOutputs.h"
#include "widgets/FormBuilder.h"
#include "widgets/Handler.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace drenolit {

SummaryWindow::SummaryWindow(Database& database, QWidget* parent) : QWidget(parent, Qt::Window), m_db(database)
{
    setObjectName(QStringLiteral("SummaryWindow"));
    setWindowTitle(QStringLiteral("Сводка"));
    resize(1200, 650);

    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("summaryTitle"));
    QFont big = m_title->font();
    big.setBold(true);
    m_title->setFont(big);
    layout->addWidget(m_title);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("summaryNote"));
    m_note->setWordWrap(true);
    layout->addWidget(m_note);

    auto* views = new QHBoxLayout;
    views->addWidget(new QLabel(QStringLiteral("Показать:"), this));
    m_viewKind = new QComboBox(this);
    m_viewKind->setObjectName(QStringLiteral("summaryViewKind"));
    // Even an empty table yields every view's title, so the combo box gets one item per view in
    // the order views returns them, and its index matches the model's view index.
    for (const summary::View& v : summary::views(summary::Table{}))
        m_viewKind->addItem(v.title);
    views->addWidget(m_viewKind);
    views->addStretch(1);
    layout->addLayout(views);

    auto* splitter = new QSplitter(this);
    m_model = new SummaryModel(this);
    m_view = new QTableView(splitter);
    m_view->setObjectName(QStringLiteral("summaryView"));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setDefaultSectionSize(130);

    auto* keptPane = new QWidget(splitter);
    auto* keptLayout = new QVBoxLayout(keptPane);
    keptLayout->setContentsMargins(0, 0, 0, 0);
    keptLayout->addWidget(new QLabel(QStringLiteral("Сохраненные сводки:"), keptPane));
    m_kept = new QListWidget(keptPane);
    m_kept->setObjectName(QStringLiteral("summaryKeptList"));
    keptLayout->addWidget(m_kept, 1);
    auto* keptButtons = new QHBoxLayout;
    auto* open = form::addButton(keptPane, keptButtons, QStringLiteral("summaryOpen"), QStringLiteral("Открыть"));
    auto* rename =
        form::addButton(keptPane, keptButtons, QStringLiteral("summaryRename"), QStringLiteral("Переименовать…"));
    auto* remove = form::addButton(keptPane, keptButtons, QStringLiteral("summaryDelete"), QStringLiteral("Удалить"));
    keptLayout->addLayout(keptButtons);
    // The table gets four parts of the width for each part the kept list gets.
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto* buttons = new QHBoxLayout;
    auto* keep = form::addButton(this, buttons, QStringLiteral("summaryKeep"), QStringLiteral("Сохранить…"));
    auto* pdf = form::addButton(this, buttons, QStringLiteral("summaryPdf"), QStringLiteral("PDF"));
    auto* xlsx = form::addButton(this, buttons, QStringLiteral("summaryXlsx"), QStringLiteral("Excel"));
    auto* csv = form::addButton(this, buttons, QStringLiteral("summaryCsv"), QStringLiteral("CSV"));
    buttons->addStretch(1);
    auto* close = form::addButton(this, buttons, QStringLiteral("summaryClose"), QStringLiteral("Закрыть"));
    layout->addLayout(buttons);

    connect(m_viewKind, &QComboBox::currentIndexChanged, m_model,
            [this](int view) { m_model->setView(std::max(0, view)); });
    ui::connectHandler(keep, &QPushButton::clicked, this, &SummaryWindow::keep);
    ui::connectHandler(open, &QPushButton::clicked, this, &SummaryWindow::openSelected);
    ui::connectHandler(m_kept, &QListWidget::itemDoubleClicked, this, &SummaryWindow::openSelected);
    ui::connectHandler(rename, &QPushButton::clicked, this, &SummaryWindow::renameSelected);
    ui::connectHandler(remove, &QPushButton::clicked, this, &SummaryWindow::deleteSelected);
    ui::connectHandler(pdf, &QPushButton::clicked, this, &SummaryWindow::writePdf);
    ui::connectHandler(xlsx, &QPushButton::clicked, this, &SummaryWindow::writeXlsx);
    ui::connectHandler(csv, &QPushButton::clicked, this, &SummaryWindow::writeCsv);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The window starts empty, showing the prompt to pick calculations.
    display(summary::Table{});
}

SummaryWindow::~SummaryWindow() = default;

bool SummaryWindow::showEntries(const QList<int>& journalIds)
{
    QSqlDatabase db = m_db.connection();
    const QList<journal::Snapshot> kept = journal::readResults(db, journalIds);
    // Fewer snapshots than ids means some entry is no longer in the journal, so no summary is
    // built from the rest.
    if (kept.size() < journalIds.size())
        throw Error(QStringLiteral("Расчет удален из журнала с другого рабочего места. Обновите список."));
    QList<summary::Entry> entries;
    for (const journal::Snapshot& s : kept)
        entries << summary::entryOf(s);
    // periodOf throws before anything is asked when the entries cannot be added up. An incomplete
    // year asks first and returns false if refused, leaving the shown summary unchanged.
    const summary::Period period = summary::periodOf(entries);
    if (!period.complete() &&
        ui::ask(period.missingText() + QStringLiteral(" Показать сумму за имеющиеся кварталы (%1)?").arg(period.text()),
                this) != ui::Answer::Yes)
        return false;
    display(summary::compute(entries));
    return true;
}

void SummaryWindow::showKept(int id)
{
    QSqlDatabase db = m_db.connection();
    std::optional<summary::Table> t = summary::reopen(db, id);
    // The list is refreshed before throwing, so it no longer offers the deleted summary.
    if (!t) {
        refreshKept();
        throw Error(QStringLiteral("Сводка удалена с другого рабочего места."));
    }
    display(std::move(*t));
}

void SummaryWindow::display(summary::Table table)
{
    // m_table is replaced before the model is set, so both agree. The title counts the entries,
    // e.g. "Сводка за 2025 г.: 4 расч.".
    m_table = std::move(table);
    m_model->setTable(m_table);
    if (m_table.entries.isEmpty()) {
        m_title->setText(QStringLiteral("Выберите расчеты в журнале или откройте сохраненную сводку."));
        m_note->clear();
    } else {
        const QString name = m_table.name.isEmpty() ? QStringLiteral("Сводка") : m_table.name;
        m_title->setText(
            QStringLiteral("%1 за %2: %3 расч.").arg(name, m_table.periodText).arg(m_table.entries.size()));
        QStringList notes;
        if (!m_table.note.isEmpty())
            notes << m_table.note;
        // The asterisk note appears only when some line is partial, matching the " *" views
        // appends to such names.
        if (std::any_of(m_table.lines.begin(), m_table.lines.end(), [](const summary::Line& l) { return l.partial; }))
            notes << QStringLiteral("* вещество есть не во всех расчетах: сумма по тем, где оно есть.");
        m_note->setText(notes.join(u'\n'));
    }
    setWindowTitle(m_table.name.isEmpty() ? QStringLiteral("Сводка") : QStringLiteral("Сводка — ") + m_table.name);
}

void SummaryWindow::requireTable() const
{
    if (m_table.entries.isEmpty())
        throw Error(QStringLiteral("Нет сводки: выберите расчеты в журнале или откройте сохраненную сводку."));
}

void SummaryWindow::keep()
{
    requireTable();
    const QString initial = m_table.name.isEmpty() ? QStringLiteral("Сводка за ") + m_table.periodText : m_table.name;
    const std::optional<QString> name =
        ui::askText(QStringLiteral("Название сводки (до %1 знаков):").arg(summary::maxNameLength), initial, this);
    if (!name)
        return;
    // The name is set on a copy, so if saving throws the shown summary keeps its old name and id.
    // summary::keep sets the copy's id before it is displayed.
    summary::Table kept = m_table;
    kept.name = *name;
    QSqlDatabase db = m_db.connection();
    summary::keep(db, kept);
    display(std::move(kept));
    refreshKept();
}

void SummaryWindow::refreshKept()
{
    QSqlDatabase db = m_db.connection();
    // The selected id is read before clearing, and that item is selected again afterwards, so a
    // refresh keeps the choice. A summary that has gone leaves nothing selected.
    const int selected = selectedKept();
    m_kept->clear();
    for (const summary::Listed& l : summary::listKept(db)) {
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 — %2, %3 расч., %4").arg(l.name, l.period).arg(l.entries).arg(l.when), m_kept);
        item->setData(Qt::UserRole, l.id);
        if (l.id == selected)
            m_kept->setCurrentItem(item);
    }
}

int SummaryWindow::selectedKept() const
{
    const QListWidgetItem* item = m_kept->currentItem();
    // 0 stands for no selection; each caller checks for it before acting.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void SummaryWindow::openSelected()
{
    const int id = selectedKept();
    if (id == 0) {
        ui::showMessage(QStringLiteral("Выберите сводку в списке."), this);
        return;
    }
    showKept(id);
}

void SummaryWindow::renameSelected()
{
    const int id = selectedKept();
    if (id == 0) {
        ui::showMessage(QStringLiteral("Выберите сводку в списке."), this);
        return;
    }
    QSqlDatabase db = m_db.connection();
    // Reopening checks that the summary still exists and supplies its current name as the default
    // text.
    const std::optional<summary::Table> kept = summary::reopen(db, id);
    if (!kept) {
        refreshKept();
        throw Error(QStringLiteral("Сводка удалена с другого рабочего места."));
    }
    const std::optional<QString> name =
        ui::askText(QStringLiteral("Название сводки (до %1 знаков):").arg(summary::maxNameLength), kept->name, this);
    if (!name)
        return;
    summary::rename(db, id, *name);
    // If the renamed summary is the one shown, its name changes in place so the title and the
    // export file names follow.
    if (m_table.id == id) {
        m_table.name = name->trimmed();
        display(m_table);
    }
    refreshKept();
}

void SummaryWindow::deleteSelected()
{
    const int id = selectedKept();
    if (id == 0) {
        ui::showMessage(QStringLiteral("Выберите сводку в списке."), this);
        return;
    }
    // The confirmation quotes the list item's full text.
    if (ui::ask(QStringLiteral("Удалить сводку «%1»? Расчеты в журнале останутся.").arg(m_kept->currentItem()->text()),
                this) != ui::Answer::Yes)
        return;
    QSqlDatabase db = m_db.connection();
    summary::removeKept(db, id);
    if (m_table.id == id)
        m_table.id = 0; // what is shown is no longer kept
    refreshKept();
}

void SummaryWindow::writePdf()
{
    requireTable();
    tellWritten(saveSummaryPdf(m_table), QStringLiteral("записана"));
}

void SummaryWindow::writeXlsx()
{
    requireTable();
    tellWritten(saveSummaryXlsx(m_table), QStringLiteral("выгружена"));
}

void SummaryWindow::writeCsv()
{
    requireTable();
    tellWritten(saveSummaryCsv(m_table), QStringLiteral("выгружена"));
}

void SummaryWindow::tellWritten(const QString& path, const QString& how)
{
    // The message names only the file and the reports folder, not the full path.
    ui::showMessage(QStringLiteral("Сводка %1 в файл «%2» в папке «%3».")
                        .arg(how, QFileInfo(path).fileName(), reports::reportsFolderName()),
                    this);
}

SummaryWindow* openSummary(QWidget* parent, Database& database, const QList<int>& journalIds)
{
    // A window already open as a direct child of parent is reused, so repeated calls raise the
    // same window.
    auto* window = parent
                       ? parent->findChild<SummaryWindow*>(QStringLiteral("SummaryWindow"), Qt::FindDirectChildrenOnly)
                       : nullptr;
    if (!window)
        window = new SummaryWindow(database, parent);
    // The kept list is refreshed on each open, picking up changes made elsewhere.
    window->refreshKept();
    if (!journalIds.isEmpty())
        window->showEntries(journalIds);
    // The window is shown whatever showEntries returns; a refused partial year leaves the earlier
    // summary in place.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QAction* makeSummaryAction(QObject* parent)
{
    // The action carries only its text, name, shortcut and tooltip; the code that holds it
    // connects what it triggers.
    auto* action = new QAction(QStringLiteral("Сводка"), parent);
    action->setObjectName(QStringLiteral("actionSummary"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    action->setToolTip(QStringLiteral("Сводка по выбранным расчетам (Ctrl+Shift+S)"));
    return action;
}

} // namespace drenolit
