/*
 * Shows one kept calculation read-only in a window of its own. The window holds a line on who made
 * it and when, the stored title and territory line, results laid out in the main window's columns,
 * a tab of inputs and coefficients, and the four volumes. Everything is taken from the snapshot as
 * stored and nothing is computed again. Only the batch-line button rebuilds a calculation input,
 * from the stored inputs, and copies it as text.
 */
#include "journalwindow/JournalEntryWindow.h"

#include "batch/InputLine.h"
#include "journal/Inputs.h"
#include "journalwindow/HeaderText.h"
#include "reports/RowSource.h"
#include "widgets/Handler.h"
#include "widgets/ResultsGrid.h"
#include "widgets/Ui.h"
#include "widgets/WindowPlacement.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace drenolit {

namespace {

// Who and when, for an audit: the engine's clock, the system's and the database's user.
QString infoLine(const journal::Snapshot& s)
{
    // The time is the snapshot's own, the engine's clock at writing. The user, version, final mark
    // and label parts are added only when present.
    QString line = QStringLiteral("Расчет от ") + s.when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) +
                   QStringLiteral(" (время сервера базы данных)");
    if (!s.osUser.isEmpty())
        line += QStringLiteral(", пользователь системы ") + s.osUser;
    if (!s.dbUser.isEmpty())
        line += QStringLiteral(", пользователь базы данных ") + s.dbUser;
    if (!s.programVersion.isEmpty())
        line += QStringLiteral(", версия программы ") + s.programVersion;
    if (s.finalMark)
        line += QStringLiteral(". Окончательный");
    if (!s.label.isEmpty())
        line += QStringLiteral(". Метка: ") + s.label;
    return line;
}

// Every input of the form and every coefficient the calculation used, with their captions.
QStandardItemModel* inputsModel(const journal::Snapshot& s, QObject* parent)
{
    // Form inputs come first, in inputFields order, each empty when the snapshot lacks it. If a
    // key repeats, the last value wins, since the loop does not stop at the first match. The
    // coefficients follow in their stored order.
    auto* model = new QStandardItemModel(0, 2, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("Исходные данные и коэффициенты"), QStringLiteral("Значение")});
    const auto add = [model](const QString& caption, const QString& value) {
        auto* a = new QStandardItem(caption);
        auto* b = new QStandardItem(value);
        a->setEditable(false);
        b->setEditable(false);
        model->appendRow({a, b});
    };
    for (const journal::InputField& f : journal::inputFields()) {
        QString value;
        for (const journal::NamedValue& v : s.inputs) {
            if (v.name == f.key)
                value = v.value;
        }
        add(f.caption, value);
    }
    for (const journal::NamedValue& v : s.coefficients)
        add(journal::coefficientCaption(v.name), v.value);
    return model;
}

} // namespace

JournalEntryWindow::JournalEntryWindow(const journal::Snapshot& s, QWidget* parent)
    : QWidget(parent, Qt::Window), m_id(s.id)
{
    setObjectName(QStringLiteral("JournalEntryWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Расчет из журнала") +
                   (s.label.isEmpty() ? QString() : QStringLiteral(" — ") + s.label));
    resize(980, 560);

    auto* layout = new QVBoxLayout(this);
    auto* info = new QLabel(infoLine(s), this);
    info->setObjectName(QStringLiteral("entryInfo"));
    layout->addWidget(info);
    auto* title = new QLabel(s.title, this);
    title->setObjectName(QStringLiteral("entryTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* territory = new QLabel(s.territoryLine, this);
    territory->setObjectName(QStringLiteral("entryTerritory"));
    layout->addWidget(territory);

    const QList<ResultsColumn>& columns = resultsColumns();
    // The model is sized to rows × columns up front, so setItem fills fixed positions.
    auto* model = new QStandardItemModel(static_cast<int>(s.results.size()), static_cast<int>(columns.size()), this);
    QList<qsizetype> map;
    // Each grid column is matched, case-insensitively, to the result field of the same name,
    // searching from the end so the last duplicate wins. The match is −1 when there is none.
    for (qsizetype c = 0; c < columns.size(); ++c) {
        model->setHeaderData(static_cast<int>(c), Qt::Horizontal, wrappedTitle(columns[c].title));
        qsizetype field = reports::resultFields().size() - 1;
        while (field >= 0 && reports::resultFields().at(field).compare(columns[c].field, Qt::CaseInsensitive) != 0)
            --field;
        map << field;
    }
    for (qsizetype r = 0; r < s.results.size(); ++r) {
        const QStringList& row = s.results[r];
        for (qsizetype c = 0; c < map.size(); ++c) {
            // An unmatched column, or a stored row too short for the field's index, shows an empty
            // cell.
            auto* item = new QStandardItem(map[c] >= 0 && map[c] < row.size() ? row[map[c]] : QString());
            item->setEditable(false);
            model->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("entryTabs"));
    auto* table = new QTableView(tabs);
    table->setObjectName(QStringLiteral("entryResults"));
    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (qsizetype c = 0; c < columns.size(); ++c)
        table->setColumnWidth(static_cast<int>(c), columns[c].width);
    table->horizontalHeader()->setStretchLastSection(true);
    tabs->addTab(table, QStringLiteral("&Результаты"));
    auto* inputs = new QTableView(tabs);
    inputs->setObjectName(QStringLiteral("entryInputs"));
    inputs->setModel(inputsModel(s, this));
    inputs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    inputs->verticalHeader()->hide();
    inputs->setColumnWidth(0, 420);
    inputs->horizontalHeader()->setStretchLastSection(true);
    tabs->addTab(inputs, QStringLiteral("&Исходные данные и коэффициенты"));
    layout->addWidget(tabs, 1);

    auto* volumes = new QGroupBox(QStringLiteral("Объем стока, м3"), this);
    volumes->setObjectName(QStringLiteral("entryVolumes"));
    auto* form = new QHBoxLayout(volumes);
    const QString labels[4] = {QStringLiteral("Дождевых вод:"), QStringLiteral("Талых вод:"),
                               QStringLiteral("Поливомоечных вод:"), QStringLiteral("Общий объем:")};
    const QString names[4] = {QStringLiteral("entryRain"), QStringLiteral("entryMelt"), QStringLiteral("entryWashing"),
                              QStringLiteral("entryTotal")};
    // The volumes are shown as stored texts in read-only line edits, so they can be selected and
    // copied but not changed.
    for (std::size_t i = 0; i < 4; ++i) {
        form->addWidget(new QLabel(labels[i], volumes));
        auto* box = new QLineEdit(s.volumes[i], volumes);
        box->setObjectName(names[i]);
        box->setReadOnly(true);
        form->addWidget(box);
    }
    layout->addWidget(volumes);

    auto* buttons = new QHBoxLayout;
    auto* batchLine = new QPushButton(QStringLiteral("Копировать как строку &пакета"), this);
    batchLine->setObjectName(QStringLiteral("entryBatchLine"));
    batchLine->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("&Закрыть"), this);
    close->setObjectName(QStringLiteral("entryClose"));
    close->setAutoDefault(false);
    buttons->addWidget(batchLine);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // The line is built once, at construction, and captured by value. The entry's label goes with
    // it, and the clipboard text includes the header line, as the message says.
    const QString line = batch::inputLines(journal::inputFrom(s.inputs), s.label);
    connect(batchLine, &QPushButton::clicked, this, ui::guarded([this, line] {
                QGuiApplication::clipboard()->setText(line);
                ui::showMessage(QStringLiteral("Строка пакетного расчета скопирована вместе со строкой заголовка: "
                                               "вставьте обе в файл CSV для drenolit-batch."),
                                this);
            }));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    behaveAsDesktopWindow(this, objectName());
}

} // namespace drenolit
