#include "journalwindow/JournalEntryWindow.h"

#include "journalwindow/HeaderText.h"
#include "reports/RowSource.h"
#include "widgets/ResultsGrid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace drenolit {

namespace {

QString infoLine(const journal::Snapshot& s)
{
    QString line = QStringLiteral("Расчет от ") + s.when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (!s.osUser.isEmpty())
        line += QStringLiteral(", пользователь ") + s.osUser;
    if (!s.programVersion.isEmpty())
        line += QStringLiteral(", версия программы ") + s.programVersion;
    if (!s.label.isEmpty())
        line += QStringLiteral(". Метка: ") + s.label;
    return line;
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
    auto* model = new QStandardItemModel(static_cast<int>(s.results.size()), static_cast<int>(columns.size()), this);
    QList<qsizetype> map;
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
            auto* item = new QStandardItem(map[c] >= 0 && map[c] < row.size() ? row[map[c]] : QString());
            item->setEditable(false);
            model->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    auto* table = new QTableView(this);
    table->setObjectName(QStringLiteral("entryResults"));
    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (qsizetype c = 0; c < columns.size(); ++c)
        table->setColumnWidth(static_cast<int>(c), columns[c].width);
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table, 1);

    auto* volumes = new QGroupBox(QStringLiteral("Объем стока, м3"), this);
    volumes->setObjectName(QStringLiteral("entryVolumes"));
    auto* form = new QHBoxLayout(volumes);
    const QString labels[4] = {QStringLiteral("Дождевых вод:"), QStringLiteral("Талых вод:"),
                               QStringLiteral("Поливомоечных вод:"), QStringLiteral("Общий объем:")};
    const QString names[4] = {QStringLiteral("entryRain"), QStringLiteral("entryMelt"), QStringLiteral("entryWashing"),
                              QStringLiteral("entryTotal")};
    for (std::size_t i = 0; i < 4; ++i) {
        form->addWidget(new QLabel(labels[i], volumes));
        auto* box = new QLineEdit(s.volumes[i], volumes);
        box->setObjectName(names[i]);
        box->setReadOnly(true);
        form->addWidget(box);
    }
    layout->addWidget(volumes);
}

} // namespace drenolit
