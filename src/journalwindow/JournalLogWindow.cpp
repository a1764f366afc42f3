/*
 * Shows the journal's change log as a read-only table in its own top-level window. Each log entry
 * becomes one row of eight non-editable text cells, with both timestamps written day first down to
 * the second. An empty log gets an explanatory label above the table, which still shows its
 * headers. The window frees itself on close, which JournalWindow::openLog relies on when it
 * replaces an open log window with a fresh one.
 */
#include "journalwindow/JournalLogWindow.h"

#include "widgets/WindowPlacement.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace drenolit {

JournalLogWindow::JournalLogWindow(const QList<journal::LogEntry>& log, QWidget* parent) : QWidget(parent, Qt::Window)
{
    // openLog finds an existing log window by this exact object name.
    setObjectName(QStringLiteral("JournalLogWindow"));
    // openLog closes the old window before building a new one, so closing must also free it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Журнал изменений"));
    resize(1000, 450);

    const QString when = QStringLiteral("dd.MM.yyyy HH:mm:ss");
    auto* model = new QStandardItemModel(0, 8, this);
    model->setHorizontalHeaderLabels({QStringLiteral("Когда"), QStringLiteral("Пользователь"),
                                      QStringLiteral("Пользователь базы"), QStringLiteral("Действие"),
                                      QStringLiteral("Расчет от"), QStringLiteral("Расчет"), QStringLiteral("Было"),
                                      QStringLiteral("Стало")});
    // Cell order must match the eight header labels above, since a row is appended position by
    // position.
    for (const journal::LogEntry& e : log) {
        QList<QStandardItem*> row;
        for (const QString& text : {e.happened.toString(when), e.osUser, e.dbUser, e.action, e.entryWhen.toString(when),
                                    e.entryText, e.oldValue, e.newValue}) {
            auto* item = new QStandardItem(text);
            item->setEditable(false);
            row << item;
        }
        model->appendRow(row);
    }

    auto* layout = new QVBoxLayout(this);
    // The label sits above the table, not instead of it, so the column headers stay visible.
    if (log.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("Расчеты из журнала еще не удалялись, метки не менялись."), this);
        empty->setObjectName(QStringLiteral("journalLogEmpty"));
        layout->addWidget(empty);
    }
    auto* view = new QTableView(this);
    view->setObjectName(QStringLiteral("journalLogView"));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->resizeColumnsToContents();
    layout->addWidget(view, 1);
    behaveAsDesktopWindow(this, objectName());
}

} // namespace drenolit
