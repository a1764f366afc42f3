/*
 * Builds the journal window: the filter row, a table over JournalModel, two status labels and two
 * rows of buttons. Filter edits rebuild the model's query. Model resets, inserts and selection
 * changes all run updateState, which sets the status texts and enables buttons by how many entries
 * are selected. Per-entry actions read a fresh journal::Snapshot from the database by id, so they
 * see the stored state, not the row as loaded. The list is read again each time the window is
 * shown, and openJournal keeps at most one such window per parent.
 */
#include "journalwindow/JournalWindow.h"

#include "batch/InputLine.h"
#include "calc/Validation.h"
#include "journal/Changes.h"
#include "journal/EntryOutputs.h"
#include "journal/Inputs.h"
#include "journal/List.h"
#include "journalwindow/EntryShown.h"
#include "journalwindow/JournalCompareWindow.h"
#include "journalwindow/JournalEntryWindow.h"
#include "journalwindow/JournalLogWindow.h"
#include "journalwindow/JournalModel.h"
#include "outputs/Outputs.h"
#include "reports/ReportFiles.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/SafeFile.h"
#include "summary/KeptSummary.h"
#include "summarywindow/SummaryWindow.h"
#include "widgets/FormBuilder.h"
#include "widgets/Handler.h"
#include "widgets/WindowPlacement.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace drenolit {

namespace {

// The & in the text gives a mnemonic that moves focus to the buddy field.
QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Picks the Russian plural form from the last two digits. For example, 1 and 21 give "расчет", 3
// gives "расчета", and 5, 12 and 111 give "расчетов".
QString calculationsText(int n)
{
    const int tens = n % 100;
    const int ones = n % 10;
    QString word = QStringLiteral("расчетов");
    // Numbers ending in 11–14 always take the "расчетов" form, whatever the last digit.
    if (tens < 11 || tens > 14) {
        if (ones == 1)
            word = QStringLiteral("расчет");
        else if (ones >= 2 && ones <= 4)
            word = QStringLiteral("расчета");
    }
    return QString::number(n) + QStringLiteral(" ") + word;
}

JournalWindow::JournalWindow(Database& database, LoadInputs loadInputs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_db(database), m_loadInputs(std::move(loadInputs))
{
    setObjectName(QStringLiteral("JournalWindow"));
    setWindowTitle(QStringLiteral("Журнал расчетов"));
    resize(1100, 600);

    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("journalFilter"));
    m_text->setPlaceholderText(QStringLiteral("метка, предприятие, город, вещество или его код, год…"));
    m_text->setClearButtonEnabled(true);
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("journalYear"));
    m_year->addItem(QStringLiteral("Все годы"));
    // Years run newest first after "Все годы" at index 0, and applyFilters treats index 0 as no
    // year filter.
    for (int y = calc::lastYear; y >= calc::firstYear; --y)
        m_year->addItem(QString::number(y));
    m_period = new QComboBox(this);
    m_period->setObjectName(QStringLiteral("journalPeriod"));
    // The item order maps to period values -1 to 4 in applyFilters, so it must not be reordered.
    m_period->addItems({QStringLiteral("Все периоды"), QStringLiteral("Год"), QStringLiteral("1 кв."),
                        QStringLiteral("2 кв."), QStringLiteral("3 кв."), QStringLiteral("4 кв.")});
    filters->addWidget(buddyLabel(QStringLiteral("По&иск:"), m_text, this));
    filters->addWidget(m_text, 1);
    filters->addWidget(buddyLabel(QStringLiteral("&Год:"), m_year, this));
    filters->addWidget(m_year);
    filters->addWidget(buddyLabel(QStringLiteral("П&ериод:"), m_period, this));
    filters->addWidget(m_period);
    layout->addLayout(filters);

    m_model = new JournalModel(m_db, this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("journalView"));
    m_view->setModel(m_model);
    // The indicator is set before sorting is enabled. Enabling it makes the view call the model's
    // sort with this column and order, which skips the read if the query already matches.
    m_view->horizontalHeader()->setSortIndicator(static_cast<int>(journal::Column::When), Qt::DescendingOrder);
    m_view->setSortingEnabled(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    // One width per journal column, in column order.
    const int widths[journal::columnCount] = {125, 150, 150, 190, 170, 100, 110, 60, 100};
    for (int c = 0; c < journal::columnCount; ++c)
        m_view->setColumnWidth(c, widths[c]);
    layout->addWidget(m_view, 1);

    auto* status = new QHBoxLayout;
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("journalCount"));
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("journalHint"));
    status->addWidget(m_count, 1);
    status->addWidget(m_hint);
    layout->addLayout(status);

    auto* entryButtons = new QHBoxLayout;
    auto* open = form::addButton(this, entryButtons, QStringLiteral("journalOpen"), QStringLiteral("&Открыть"));
    auto* report = form::addButton(this, entryButtons, QStringLiteral("journalReport"), QStringLiteral("От&чет"));
    auto* xml = form::addButton(this, entryButtons, QStringLiteral("journalXml"), QStringLiteral("Выгрузка &XML"));
    auto* pdf = form::addButton(this, entryButtons, QStringLiteral("journalPdf"), QStringLiteral("&PDF"));
    auto* xlsx = form::addButton(this, entryButtons, QStringLiteral("journalXlsx"), QStringLiteral("&Excel"));
    auto* charts = form::addButton(this, entryButtons, QStringLiteral("journalCharts"), QStringLiteral("&Диаграммы"));
    auto* load = form::addButton(this, entryButtons, QStringLiteral("journalLoad"), QStringLiteral("В &форму ввода"));
    auto* batchLine = form::addButton(this, entryButtons, QStringLiteral("journalBatchLine"),
                                      QStringLiteral("Копировать как строку &пакета"));
    entryButtons->addStretch(1);
    layout->addLayout(entryButtons);

    auto* listButtons = new QHBoxLayout;
    m_compare = form::addButton(this, listButtons, QStringLiteral("journalCompare"), QStringLiteral("&Сравнить"));
    auto* label = form::addButton(this, listButtons, QStringLiteral("journalLabel"), QStringLiteral("&Метка…"));
    m_final = form::addButton(this, listButtons, QStringLiteral("journalFinal"), QStringLiteral("Окончательны&й"));
    m_final->setCheckable(true);
    m_final->setToolTip(QStringLiteral("Окончательный расчет нельзя удалить или переименовать, пока отметка не снята"));
    auto* summaryButton =
        form::addButton(this, listButtons, QStringLiteral("journalSummary"), QStringLiteral("С&водка"));
    m_delete = form::addButton(this, listButtons, QStringLiteral("journalDelete"), QStringLiteral("&Удалить"));
    m_export = form::addButton(this, listButtons, QStringLiteral("journalExport"), QStringLiteral("Экспорт спис&ка"));
    auto* log = form::addButton(this, listButtons, QStringLiteral("journalLog"), QStringLiteral("&Журнал изменений"));
    listButtons->addStretch(1);
    auto* close = form::addButton(this, listButtons, QStringLiteral("journalClose"), QStringLiteral("&Закрыть"));
    layout->addLayout(listButtons);
    // Buttons that act on exactly one entry. updateState enables or disables them together.
    m_single = {open, report, xml, pdf, xlsx, charts, load, batchLine, label, m_final};

    connect(m_text, &QLineEdit::textChanged, this, ui::guarded([this] { applyFilters(); }));
    connect(m_year, &QComboBox::currentIndexChanged, this, ui::guarded([this] { applyFilters(); }));
    connect(m_period, &QComboBox::currentIndexChanged, this, ui::guarded([this] { applyFilters(); }));
    // Queued, so the message appears only after fetchMore or sort has returned to the view.
    connect(
        m_model, &JournalModel::failed, this, [](std::exception_ptr e) { ui::showException(e); }, Qt::QueuedConnection);
    connect(m_model, &QAbstractItemModel::modelReset, this, &JournalWindow::updateState);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &JournalWindow::updateState);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &JournalWindow::updateState);
    ui::connectHandler(open, &QPushButton::clicked, this, &JournalWindow::openEntry);
    ui::connectHandler(m_view, &QTableView::doubleClicked, this, &JournalWindow::openEntry);
    ui::connectHandler(report, &QPushButton::clicked, this, &JournalWindow::writeEntryReport);
    ui::connectHandler(xml, &QPushButton::clicked, this, &JournalWindow::writeEntryXml);
    ui::connectHandler(pdf, &QPushButton::clicked, this, &JournalWindow::writeEntryPdf);
    ui::connectHandler(xlsx, &QPushButton::clicked, this, &JournalWindow::writeEntryXlsx);
    ui::connectHandler(charts, &QPushButton::clicked, this, &JournalWindow::openEntryCharts);
    ui::connectHandler(load, &QPushButton::clicked, this, &JournalWindow::loadIntoForm);
    ui::connectHandler(batchLine, &QPushButton::clicked, this, &JournalWindow::copyBatchLine);
    ui::connectHandler(m_compare, &QPushButton::clicked, this, &JournalWindow::compare);
    ui::connectHandler(label, &QPushButton::clicked, this, &JournalWindow::editLabel);
    ui::connectHandler(m_final, &QPushButton::clicked, this, &JournalWindow::toggleFinal);
    ui::connectHandler(m_delete, &QPushButton::clicked, this, &JournalWindow::deleteEntries);
    // The action is added to the window so its shortcut works here. The button only triggers that
    // same action.
    QAction* summaryAction = makeSummaryAction(this);
    addAction(summaryAction);
    ui::connectHandler(summaryAction, &QAction::triggered, this, &JournalWindow::summarise);
    connect(summaryButton, &QPushButton::clicked, summaryAction, &QAction::trigger);
    ui::connectHandler(m_export, &QPushButton::clicked, this, &JournalWindow::exportList);
    ui::connectHandler(log, &QPushButton::clicked, this, &JournalWindow::openLog);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    behaveAsDesktopWindow(this, objectName());
    // Sets the texts and button states before anything has been read.
    updateState();
}

JournalWindow::~JournalWindow() = default;

void JournalWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each show reads the list again. It is wrapped because refresh can throw on a database error.
    ui::guarded([this] { refresh(); })();
}

void JournalWindow::refresh()
{
    QSqlDatabase db = m_db.connection();
    // Records whether the journal has no entries at all, so updateState can tell an empty journal
    // from one the filters empty.
    m_empty = journal::empty(db);
    m_model->reload();
    // Read after the rows, so that rows deleted meanwhile do not keep their italics.
    m_model->setInSummaries(summary::entriesInSummaries(db));
}

void JournalWindow::calculationAdded()
{
    // Only a positive count clears m_empty. A reread that happens to show no rows leaves the flag
    // as it was.
    if (m_model->addNewer() > 0)
        m_empty = false;
    updateState();
}

void JournalWindow::applyFilters()
{
    // Starts from the current query so the chosen order is kept; only the filters are replaced.
    journal::ListQuery q = m_model->query();
    q.text = m_text->text();
    // Index 0 ("Все годы") gives an empty year, which means no year filter.
    q.year = m_year->currentIndex() > 0 ? m_year->currentText() : QString();
    // «Все периоды» is -1, «Год» 0, the quarters 1 to 4.
    q.period = m_period->currentIndex() - 1;
    m_model->setQuery(q);
}

void JournalWindow::updateState()
{
    const int rows = m_model->rowCount();
    // Four cases: an empty journal, no matches for the filters, every match loaded, or more rows
    // still to scroll.
    if (m_empty && rows == 0)
        m_count->setText(
            QStringLiteral("Журнал пуст: здесь появится каждый расчет, сделанный кнопкой «OK» формы ввода."));
    else if (rows == 0)
        m_count->setText(QStringLiteral("Нет расчетов, подходящих под условия поиска."));
    else if (m_model->complete())
        m_count->setText(QStringLiteral("Показано: %1").arg(calculationsText(rows)));
    else
        m_count->setText(QStringLiteral("Показаны первые %1; прокрутите список, чтобы увидеть следующие.")
                             .arg(calculationsText(rows)));

    const QList<int> ids = selectedIds();
    const bool one = ids.size() == 1;
    for (QPushButton* b : std::as_const(m_single))
        b->setEnabled(one);
    m_compare->setEnabled(ids.size() == 2);
    m_delete->setEnabled(!ids.isEmpty());
    m_export->setEnabled(rows > 0);
    {
        // The button only mirrors the mark of the single selected entry and is unchecked
        // otherwise. Its signals are held off while it is set here.
        const QSignalBlocker quiet(m_final);
        m_final->setChecked(false);
        if (one) {
            const QModelIndexList selected = m_view->selectionModel()->selectedRows();
            // With exactly one id, the selection has exactly one row.
            m_final->setChecked(m_model->entry(selected.front().row()).finalMark);
        }
    }
    if (rows == 0)
        m_hint->clear();
    else if (ids.isEmpty())
        m_hint->setText(QStringLiteral("Выделите расчет в списке, чтобы открыть его или выгрузить; два — чтобы "
                                       "сравнить."));
    else
        m_hint->setText(QStringLiteral("Выделено: %1").arg(calculationsText(static_cast<int>(ids.size()))));
}

QList<int> JournalWindow::selectedIds() const
{
    QModelIndexList rows = m_view->selectionModel()->selectedRows();
    // selectedRows follows the order of selecting, so it is sorted by row to match the order
    // shown.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<int> ids;
    for (const QModelIndex& index : rows)
        ids << m_model->entry(index.row()).id;
    return ids;
}

journal::Snapshot JournalWindow::snapshot(int id)
{
    QSqlDatabase db = m_db.connection();
    // Read from the database rather than taken from the loaded row, so a deletion made since
    // loading is caught here.
    std::optional<journal::Snapshot> s = journal::read(db, id);
    if (!s)
        throw Error(QStringLiteral("Расчет удален из журнала. Обновите список."));
    return *s;
}

std::optional<journal::Snapshot> JournalWindow::single()
{
    const QList<int> ids = selectedIds();
    // Anything other than exactly one selected entry shows a message and returns nothing. A
    // deleted entry throws from snapshot.
    if (ids.size() != 1) {
        ui::showMessage(QStringLiteral("Выберите в списке один расчет."), this);
        return std::nullopt;
    }
    return snapshot(ids.front());
}

void JournalWindow::openEntry()
{
    if (const auto s = single())
        (new JournalEntryWindow(*s, this))->show();
}

void JournalWindow::writeEntryReport()
{
    if (const auto s = single()) {
        const QString path = journal::writeReport(*s);
        ui::showSaved(QStringLiteral("Отчет записан в файл:"), path, this);
    }
}

void JournalWindow::writeEntryXml()
{
    if (const auto s = single()) {
        const QString path = journal::writeXml(*s);
        ui::showSaved(QStringLiteral("Результаты выгружены в файл:"), path, this);
    }
}

void JournalWindow::writeEntryPdf()
{
    if (const auto s = single()) {
        // PDF, Excel and the charts work from shownCalculation of the snapshot, while the report
        // and XML use the journal's own writers.
        const QString path = outputs::savePdf(shownCalculation(*s));
        ui::showSaved(QStringLiteral("Отчет записан в файл:"), path, this);
    }
}

void JournalWindow::writeEntryXlsx()
{
    if (const auto s = single()) {
        const QString path = outputs::saveXlsx(shownCalculation(*s));
        ui::showSaved(QStringLiteral("Результаты выгружены в файл:"), path, this);
    }
}

void JournalWindow::openEntryCharts()
{
    if (const auto s = single())
        outputs::openCharts(this, shownCalculation(*s));
}

void JournalWindow::loadIntoForm()
{
    const auto s = single();
    // Without a form callback, loading does nothing.
    if (!s || !m_loadInputs)
        return;
    // Differences in the reference data are found before the form is filled, then listed once it
    // is filled.
    const QStringList changes = journal::changedSince(m_db, *s);
    m_loadInputs(s->inputs);
    if (!changes.isEmpty())
        ui::showMessage(
            QStringLiteral("Справочники изменились после этого расчета, форма заполнена не полностью:\n\n") +
                changes.join(QChar(u'\n')),
            this);
}

void JournalWindow::compare()
{
    QList<int> ids = selectedIds();
    if (ids.size() != 2) {
        ui::showMessage(QStringLiteral("Выберите в списке два расчета для сравнения."), this);
        return;
    }
    // The earlier one is А.
    std::sort(ids.begin(), ids.end());
    (new JournalCompareWindow(snapshot(ids[0]), snapshot(ids[1]), this))->show();
}

void JournalWindow::editLabel()
{
    const auto s = single();
    if (!s)
        return;
    // Checked against the freshly read snapshot, so a mark set since loading still blocks
    // relabelling.
    if (s->finalMark) {
        ui::showMessage(QStringLiteral("Расчет отмечен как окончательный: чтобы изменить метку, снимите отметку "
                                       "«Окончательный»."),
                        this);
        return;
    }
    const std::optional<QString> label =
        ui::askText(QStringLiteral("Метка расчета (до %1 знаков):").arg(journal::maxLabelLength), s->label, this);
    // A cancelled dialog returns nothing and changes nothing.
    if (!label)
        return;
    QSqlDatabase db = m_db.connection();
    journal::setLabel(db, s->id, *label);
    // The reload resets the model, so the selection is cleared.
    m_model->reload();
}

void JournalWindow::toggleFinal()
{
    const QList<int> ids = selectedIds();
    if (ids.size() != 1)
        return;
    const int id = ids.front();
    // The click has already flipped the check state, so this is the mark being asked for.
    const bool mark = m_final->isChecked();
    QSqlDatabase db = m_db.connection();
    try {
        journal::setFinal(db, id, mark);
    } catch (...) {
        // On failure, the button is reset from the model's mark before the error goes on to the
        // handler.
        updateState();
        throw;
    }
    m_model->reload();
    // The reload cleared the selection, so the entry is selected again, but only if it falls
    // within the rows now loaded.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->entry(row).id == id)
            m_view->selectRow(row);
    }
}

void JournalWindow::deleteEntries()
{
    const QList<int> ids = selectedIds();
    if (ids.isEmpty()) {
        ui::showMessage(QStringLiteral("Выберите в списке расчеты, которые нужно удалить."), this);
        return;
    }
    const int n = static_cast<int>(ids.size());
    QString text =
        n == 1 ? QStringLiteral("Удалить из журнала 1 расчет? Восстановить его будет нельзя.")
               : QStringLiteral("Удалить из журнала %1? Восстановить их будет нельзя.").arg(calculationsText(n));
    QSqlDatabase db = m_db.connection();
    const QSet<int> inSummaries = summary::entriesInSummaries(db);
    // Counts the selected entries that saved summaries hold. For example, with 3 selected and 1
    // held, a line naming "1 расчет" is added.
    const auto kept =
        static_cast<int>(std::count_if(ids.begin(), ids.end(), [&](int id) { return inSummaries.contains(id); }));
    if (kept > 0)
        text += QStringLiteral("\nИз них в сохраненных сводках: %1. Сводки сохранят свои числа, но открыть эти "
                               "расчеты из журнала будет нельзя.")
                    .arg(calculationsText(kept));
    if (ui::askDestructive(text, this) != ui::Answer::Yes)
        return;
    journal::remove(db, ids);
    // refresh also recomputes m_empty and the set of entries held by summaries after the delete.
    refresh();
}

void JournalWindow::summarise()
{
    const QList<int> ids = selectedIds();
    if (ids.isEmpty()) {
        ui::showMessage(QStringLiteral("Выберите в списке расчеты для сводки: площадки одного периода или кварталы "
                                       "одного года."),
                        this);
        return;
    }
    openSummary(this, m_db, ids);
}

void JournalWindow::copyBatchLine()
{
    if (const auto s = single()) {
        // The inputs become a batch line carrying the entry's label. The message says a header
        // line comes with it.
        QGuiApplication::clipboard()->setText(batch::inputLines(journal::inputFrom(s->inputs), s->label));
        ui::showMessage(QStringLiteral("Строка пакетного расчета скопирована вместе со строкой заголовка: вставьте "
                                       "обе в файл CSV для drenolit-batch."),
                        this);
    }
}

void JournalWindow::exportList()
{
    QSqlDatabase db = m_db.connection();
    // Reads every row the current query matches, not only the loaded pages, so the CSV holds the
    // whole filtered list.
    const QList<journal::Summary> shown = journal::page(db, m_model->query(), 0, std::numeric_limits<int>::max());
    reports::makeReportsFolder();
    const QString path = reports::reportsFilePath(journalListFileName());
    files::write(path, journal::listCsv(shown));
    ui::showSaved(QStringLiteral("Список расчетов записан в файл:"), path, this);
}

void JournalWindow::openLog()
{
    QSqlDatabase db = m_db.connection();
    // An open log window is closed, which frees it, and a new one is built so the log is read
    // afresh.
    auto* window = findChild<JournalLogWindow*>(QStringLiteral("JournalLogWindow"), Qt::FindDirectChildrenOnly);
    if (window)
        window->close();
    window = new JournalLogWindow(journal::changeLog(db), this);
    window->show();
}

JournalWindow* openJournal(QWidget* parent, Database& database, LoadInputs loadInputs)
{
    // The search is by object name among direct children only. With no parent, a new window is
    // always made.
    auto* window = parent
                       ? parent->findChild<JournalWindow*>(QStringLiteral("JournalWindow"), Qt::FindDirectChildrenOnly)
                       : nullptr;
    if (!window)
        window = new JournalWindow(database, std::move(loadInputs), parent);
    else if (window->isVisible())
        window->refresh();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QAction* makeJournalAction(QObject* parent)
{
    auto* action = new QAction(QStringLiteral("Журнал расчетов"), parent);
    action->setObjectName(QStringLiteral("actionJournal"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    action->setToolTip(QStringLiteral("Журнал расчетов (Ctrl+J)"));
    return action;
}

QString journalListFileName()
{
    // exportList writes under this fixed name in the reports folder.
    return QStringLiteral("Журнал расчетов.csv");
}

} // namespace drenolit
