#include "journalwindow/JournalWindow.h"

#include "journal/EntryOutputs.h"
#include "journal/List.h"
#include "journalwindow/EntryShown.h"
#include "journalwindow/JournalCompareWindow.h"
#include "journalwindow/JournalEntryWindow.h"
#include "journalwindow/JournalModel.h"
#include "outputs/Outputs.h"
#include "reports/ReportFiles.h"
#include "store/Database.h"
#include "store/Error.h"
#include "summary/KeptSummary.h"
#include "summarywindow/SummaryWindow.h"
#include "widgets/Handler.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace drenolit {

namespace {

const QString allPeriods = QStringLiteral("Все периоды");

// "1 расчет", "2 расчета", "5 расчетов".
QString calculations(int n)
{
    const int tens = n % 100;
    const int ones = n % 10;
    QString word = QStringLiteral("расчетов");
    if (tens < 11 || tens > 14) {
        if (ones == 1)
            word = QStringLiteral("расчет");
        else if (ones >= 2 && ones <= 4)
            word = QStringLiteral("расчета");
    }
    return QString::number(n) + QStringLiteral(" ") + word;
}

QPushButton* button(QWidget* parent, QLayout* layout, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

} // namespace

JournalWindow::JournalWindow(Database& database, LoadInputs loadInputs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_db(database), m_loadInputs(std::move(loadInputs))
{
    setObjectName(QStringLiteral("JournalWindow"));
    setWindowTitle(QStringLiteral("Журнал расчетов"));
    resize(1100, 600);

    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Поиск:"), this));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("journalFilter"));
    m_text->setPlaceholderText(QStringLiteral("метка, предприятие, город…"));
    m_text->setClearButtonEnabled(true);
    filters->addWidget(m_text, 1);
    filters->addWidget(new QLabel(QStringLiteral("Период:"), this));
    m_period = new QComboBox(this);
    m_period->setObjectName(QStringLiteral("journalPeriod"));
    m_period->setMinimumContentsLength(14);
    filters->addWidget(m_period);
    layout->addLayout(filters);

    m_model = new JournalModel(this);
    m_filter = new JournalFilter(this);
    m_filter->setSourceModel(m_model);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("journalView"));
    m_view->setModel(m_filter);
    m_view->setSortingEnabled(true);
    m_view->sortByColumn(static_cast<int>(journal::Column::When), Qt::DescendingOrder);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    const int widths[journal::columnCount] = {125, 150, 150, 190, 170, 90, 110, 60};
    for (int c = 0; c < journal::columnCount; ++c)
        m_view->setColumnWidth(c, widths[c]);
    layout->addWidget(m_view, 1);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("journalCount"));
    layout->addWidget(m_count);

    auto* buttons = new QHBoxLayout;
    auto* open = button(this, buttons, QStringLiteral("journalOpen"), QStringLiteral("Открыть"));
    auto* report = button(this, buttons, QStringLiteral("journalReport"), QStringLiteral("Отчет"));
    auto* xml = button(this, buttons, QStringLiteral("journalXml"), QStringLiteral("Выгрузка XML"));
    auto* pdf = button(this, buttons, QStringLiteral("journalPdf"), QStringLiteral("PDF"));
    auto* xlsx = button(this, buttons, QStringLiteral("journalXlsx"), QStringLiteral("Excel"));
    auto* charts = button(this, buttons, QStringLiteral("journalCharts"), QStringLiteral("Диаграммы"));
    auto* load = button(this, buttons, QStringLiteral("journalLoad"), QStringLiteral("В форму ввода"));
    auto* compare = button(this, buttons, QStringLiteral("journalCompare"), QStringLiteral("Сравнить"));
    auto* label = button(this, buttons, QStringLiteral("journalLabel"), QStringLiteral("Метка…"));
    auto* summaryButton = button(this, buttons, QStringLiteral("journalSummary"), QStringLiteral("Сводка"));
    auto* remove = button(this, buttons, QStringLiteral("journalDelete"), QStringLiteral("Удалить"));
    auto* exportList = button(this, buttons, QStringLiteral("journalExport"), QStringLiteral("Экспорт списка"));
    buttons->addStretch(1);
    auto* close = button(this, buttons, QStringLiteral("journalClose"), QStringLiteral("Закрыть"));
    layout->addLayout(buttons);

    connect(m_text, &QLineEdit::textChanged, m_filter, [this](const QString& text) {
        m_filter->setText(text);
        updateCount();
    });
    connect(m_period, &QComboBox::currentIndexChanged, m_filter, [this](int index) {
        m_filter->setPeriod(index <= 0 ? QString() : m_period->itemText(index));
        updateCount();
    });
    ui::connectHandler(open, &QPushButton::clicked, this, &JournalWindow::openEntry);
    ui::connectHandler(m_view, &QTableView::doubleClicked, this, &JournalWindow::openEntry);
    ui::connectHandler(report, &QPushButton::clicked, this, &JournalWindow::writeEntryReport);
    ui::connectHandler(xml, &QPushButton::clicked, this, &JournalWindow::writeEntryXml);
    ui::connectHandler(pdf, &QPushButton::clicked, this, &JournalWindow::writeEntryPdf);
    ui::connectHandler(xlsx, &QPushButton::clicked, this, &JournalWindow::writeEntryXlsx);
    ui::connectHandler(charts, &QPushButton::clicked, this, &JournalWindow::openEntryCharts);
    ui::connectHandler(load, &QPushButton::clicked, this, &JournalWindow::loadIntoForm);
    ui::connectHandler(compare, &QPushButton::clicked, this, &JournalWindow::compare);
    ui::connectHandler(label, &QPushButton::clicked, this, &JournalWindow::editLabel);
    ui::connectHandler(remove, &QPushButton::clicked, this, &JournalWindow::deleteEntries);
    QAction* summaryAction = makeSummaryAction(this);
    addAction(summaryAction);
    ui::connectHandler(summaryAction, &QAction::triggered, this, &JournalWindow::summarise);
    connect(summaryButton, &QPushButton::clicked, summaryAction, &QAction::trigger);
    ui::connectHandler(exportList, &QPushButton::clicked, this, &JournalWindow::exportList);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

JournalWindow::~JournalWindow() = default;

void JournalWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    try {
        refresh();
    } catch (...) {
        ui::showException(std::current_exception());
    }
}

void JournalWindow::refresh()
{
    QSqlDatabase db = m_db.connection();
    m_model->setEntries(journal::list(db));
    m_model->setInSummaries(summary::entriesInSummaries(db));

    const QString period = m_period->currentIndex() > 0 ? m_period->currentText() : QString();
    QStringList periods;
    for (const journal::Summary& s : m_model->entries()) {
        if (!periods.contains(s.period))
            periods << s.period;
    }
    periods.sort();
    {
        const QSignalBlocker quiet(m_period);
        m_period->clear();
        m_period->addItem(allPeriods);
        m_period->addItems(periods);
        m_period->setCurrentIndex(std::max(0, m_period->findText(period)));
    }
    m_filter->setPeriod(m_period->currentIndex() > 0 ? m_period->currentText() : QString());
    updateCount();
}

void JournalWindow::updateCount()
{
    m_count->setText(QStringLiteral("Показано: %1 из %2").arg(m_filter->rowCount()).arg(m_model->rowCount()));
}

QList<int> JournalWindow::selectedIds() const
{
    QModelIndexList rows = m_view->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<int> ids;
    for (const QModelIndex& index : rows)
        ids << m_model->entry(m_filter->mapToSource(index).row()).id;
    return ids;
}

journal::Snapshot JournalWindow::snapshot(int id)
{
    QSqlDatabase db = m_db.connection();
    std::optional<journal::Snapshot> s = journal::read(db, id);
    if (!s)
        throw Error(QStringLiteral("Расчет удален из журнала. Обновите список."));
    return *s;
}

std::optional<journal::Snapshot> JournalWindow::single()
{
    const QList<int> ids = selectedIds();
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
        ui::showMessage(QStringLiteral("Отчет записан в файл «%1» в папке «%2».")
                            .arg(QFileInfo(path).fileName(), reports::reportsFolderName()),
                        this);
    }
}

void JournalWindow::writeEntryXml()
{
    if (const auto s = single()) {
        const QString path = journal::writeXml(*s);
        ui::showMessage(QStringLiteral("Результаты выгружены в файл «%1» в папке «%2».")
                            .arg(QFileInfo(path).fileName(), reports::reportsFolderName()),
                        this);
    }
}

void JournalWindow::writeEntryPdf()
{
    if (const auto s = single()) {
        const QString path = outputs::savePdf(shownCalculation(*s));
        ui::showMessage(QStringLiteral("Отчет записан в файл «%1» в папке «%2».")
                            .arg(QFileInfo(path).fileName(), reports::reportsFolderName()),
                        this);
    }
}

void JournalWindow::writeEntryXlsx()
{
    if (const auto s = single()) {
        const QString path = outputs::saveXlsx(shownCalculation(*s));
        ui::showMessage(QStringLiteral("Результаты выгружены в файл «%1» в папке «%2».")
                            .arg(QFileInfo(path).fileName(), reports::reportsFolderName()),
                        this);
    }
}

void JournalWindow::openEntryCharts()
{
    if (const auto s = single())
        outputs::openCharts(this, shownCalculation(*s));
}

void JournalWindow::loadIntoForm()
{
    if (const auto s = single()) {
        if (m_loadInputs)
            m_loadInputs(s->inputs);
    }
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
    const std::optional<QString> label =
        ui::askText(QStringLiteral("Метка расчета (до %1 знаков):").arg(journal::maxLabelLength), s->label, this);
    if (!label)
        return;
    QSqlDatabase db = m_db.connection();
    journal::setLabel(db, s->id, *label);
    refresh();
}

void JournalWindow::deleteEntries()
{
    const QList<int> ids = selectedIds();
    if (ids.isEmpty()) {
        ui::showMessage(QStringLiteral("Выберите в списке расчеты, которые нужно удалить."), this);
        return;
    }
    QSqlDatabase db = m_db.connection();
    const QSet<int> inSummaries = summary::entriesInSummaries(db);
    const auto kept =
        static_cast<int>(std::count_if(ids.begin(), ids.end(), [&](int id) { return inSummaries.contains(id); }));
    QString question = QStringLiteral("Удалить из журнала %1? Восстановить их будет нельзя.")
                           .arg(calculations(static_cast<int>(ids.size())));
    if (kept > 0)
        question +=
            QStringLiteral("\nИз них в сохраненных сводках: %1. Сводки сохранят свои числа, но открыть эти расчеты "
                           "из журнала будет нельзя.")
                .arg(calculations(kept));
    if (ui::ask(question, this) != ui::Answer::Yes)
        return;
    journal::remove(db, ids);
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

void JournalWindow::exportList()
{
    QList<journal::Summary> shown;
    shown.reserve(m_filter->rowCount());
    for (int row = 0; row < m_filter->rowCount(); ++row)
        shown << m_model->entry(m_filter->mapToSource(m_filter->index(row, 0)).row());
    reports::makeReportsFolder();
    reports::writeFile(reports::reportsFilePath(journalListFileName()), journal::listCsv(shown));
    ui::showMessage(QStringLiteral("Список расчетов записан в файл «%1» в папке «%2».")
                        .arg(journalListFileName(), reports::reportsFolderName()),
                    this);
}

JournalWindow* openJournal(QWidget* parent, Database& database, LoadInputs loadInputs)
{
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
    return QStringLiteral("Журнал расчетов.csv");
}

} // namespace drenolit
