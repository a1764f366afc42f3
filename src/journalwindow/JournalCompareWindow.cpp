/*
 * Compares two kept calculations in one window. At construction it builds two read-only item
 * models from the snapshots: results per pollutant code, with А, Б and their difference for five
 * mass figures, and inputs, coefficients and volumes side by side. Cells that differ get a
 * background colour and hold true in differsRole, which the HTML printout reads back. Copying and
 * export both go through table(), which flattens the header and both models into rows of texts. An
 * event filter on both views sends Ctrl+C to the whole-table copy.
 */
#include "journalwindow/JournalCompareWindow.h"

#include "journal/Inputs.h"
#include "journalwindow/HeaderText.h"
#include "reference/SheetFile.h"
#include "reports/ReportFiles.h"
#include "reports/RowSource.h"
#include "store/Error.h"
#include "store/NumberText.h"
#include "store/SafeFile.h"
#include "widgets/FormBuilder.h"
#include "widgets/Handler.h"
#include "widgets/Ui.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>
#include <optional>

namespace drenolit {

namespace {

// A result field paired with the column title it is shown under. Both point at string literals, so
// they live for the whole run.
struct Figure final
{
    const char16_t* field;
    const char16_t* title;
};

// Each figure gives three columns (А, Б, Разница), so the results model has 2 + 5 × 3 = 17
// columns.
constexpr Figure figures[] = {{u"massa", u"Общая масса, т"},
                              {u"PDS", u"ПДС, т"},
                              {u"d_massa", u"Масса в дождевом стоке, т"},
                              {u"t_massa", u"Масса в талом стоке, т"},
                              {u"p_massa", u"Масса в поливомоечном стоке, т"}};

// Decimal places a number text shows: "49,572" 3, "3E-5" 5, "1,2E-6" 7.
int placesOf(const QString& text)
{
    // The exponent marker is found case-insensitively, so "3e-5" counts like "3E-5".
    const qsizetype e = text.indexOf(u'E', 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? text : text.left(e);
    const qsizetype comma = mantissa.indexOf(number::decimalSeparator);
    // The places after the comma in the mantissa, less the exponent. "1,2E-6" has 1 place in its
    // mantissa, and 1 − (−6) gives 7. An exponent that cannot be read counts as 0.
    int places = comma < 0 ? 0 : static_cast<int>(mantissa.size() - comma - 1);
    if (e >= 0)
        places -= number::parseInteger(text.mid(e + 1)).value_or(0);
    // A positive exponent can drive the count below zero: "1,2E3" gives 1 − 3 = −2, which is
    // clamped to 0.
    return std::max(0, places);
}

// Every cell is read-only. Only differing cells get the colour and the role, so elsewhere
// differsRole reads false.
QStandardItem* cell(const QString& text, bool differs = false)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    if (differs) {
        item->setBackground(JournalCompareWindow::differenceColour());
        item->setData(true, JournalCompareWindow::differsRole);
    }
    return item;
}

QString side(const journal::Snapshot& s, const QString& letter)
{
    // Reads as the letter, the time, then " — label" when the entry has one.
    QString text = letter + QStringLiteral(": ") + s.when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (!s.label.isEmpty())
        text += QStringLiteral(" — ") + s.label;
    return text;
}

// Results rows by pollutant code, in the order they first appear in either calculation.
QStandardItemModel* resultsModel(const journal::Snapshot& a, const journal::Snapshot& b, QObject* parent)
{
    const QStringList& fields = reports::resultFields();
    // QStringList::value gives an empty text for an index out of range, including −1 for a field
    // the list lacks.
    const qsizetype code = fields.indexOf(QStringLiteral("subs_code"));
    const qsizetype name = fields.indexOf(QStringLiteral("name"));
    // Codes are gathered in the order they are first seen, all of А's rows first and then the
    // codes only Б has. A code repeated within one calculation yields one row.
    QStringList codes;
    for (const auto* s : {&a, &b}) {
        for (const QStringList& row : s->results) {
            if (!codes.contains(row.value(code)))
                codes << row.value(code);
        }
    }
    // Takes the first row with the code. The pointer points into the snapshot's own list and is
    // used only while this function runs.
    const auto rowOf = [code](const journal::Snapshot& s, const QString& c) -> const QStringList* {
        for (const QStringList& row : s.results) {
            if (row.value(code) == c)
                return &row;
        }
        return nullptr;
    };

    auto* model = new QStandardItemModel(parent);
    QStringList headers{QStringLiteral("Код"), QStringLiteral("Загрязняющие вещества")};
    for (const Figure& f : figures) {
        const QString title = QString::fromUtf16(f.title);
        headers << title + QStringLiteral(" А") << title + QStringLiteral(" Б") << QStringLiteral("Разница");
    }
    model->setHorizontalHeaderLabels(headers);
    for (const QString& c : codes) {
        const QStringList* ra = rowOf(a, c);
        const QStringList* rb = rowOf(b, c);
        // Every code came from at least one side, so ra or rb is non-null. The name is taken from
        // А whenever А has the row.
        QList<QStandardItem*> items{cell(c), cell((ra ? ra : rb)->value(name))};
        for (const Figure& f : figures) {
            const qsizetype i = fields.indexOf(QString::fromUtf16(f.field));
            const QString ta = ra ? ra->value(i) : QString();
            const QString tb = rb ? rb->value(i) : QString();
            // When both texts are numbers, a cell is marked only if the difference is not "0", so
            // figures that are equal in value but written differently stay unmarked. Otherwise the
            // texts are compared as they stand.
            const QString difference = differenceText(ta, tb);
            const bool differs = difference.isEmpty() ? ta != tb : difference != u"0";
            items << cell(ta, differs) << cell(tb, differs) << cell(difference, differs);
        }
        model->appendRow(items);
    }
    return model;
}

// All three cells of the row, the caption included, are marked when the two values differ as
// texts.
void addRow(QStandardItemModel* model, const QString& caption, const QString& a, const QString& b)
{
    const bool differs = a != b;
    model->appendRow({cell(caption, differs), cell(a, differs), cell(b, differs)});
}

// Returns the first value with the key. A missing key gives an empty text, the same as an empty
// value.
QString valueOf(const QList<journal::NamedValue>& values, const QString& key)
{
    for (const journal::NamedValue& v : values) {
        if (v.name == key)
            return v.value;
    }
    return {};
}

QStandardItemModel* inputsModel(const journal::Snapshot& a, const journal::Snapshot& b, QObject* parent)
{
    // Rows come in a fixed order: form inputs in inputFields order, then coefficients in
    // first-seen order across А then Б, then the four volumes.
    auto* model = new QStandardItemModel(parent);
    model->setHorizontalHeaderLabels({QStringLiteral("Исходные данные"), QStringLiteral("А"), QStringLiteral("Б")});
    for (const journal::InputField& f : journal::inputFields())
        addRow(model, f.caption, valueOf(a.inputs, f.key), valueOf(b.inputs, f.key));
    QStringList keys;
    for (const auto* s : {&a, &b}) {
        for (const journal::NamedValue& v : s->coefficients) {
            if (!keys.contains(v.name))
                keys << v.name;
        }
    }
    for (const QString& key : keys)
        addRow(model, journal::coefficientCaption(key), valueOf(a.coefficients, key), valueOf(b.coefficients, key));
    const QString volumes[4] = {QStringLiteral("Объем дождевых вод, м3"), QStringLiteral("Объем талых вод, м3"),
                                QStringLiteral("Объем поливомоечных вод, м3"), QStringLiteral("Общий объем, м3")};
    // The volumes are indexed 0–3 in the order Snapshot::volumes keeps them: rain, melt, washing,
    // total.
    for (std::size_t i = 0; i < 4; ++i)
        addRow(model, volumes[i], a.volumes[i], b.volumes[i]);
    return model;
}

// The broken titles are written into the model itself. rowsOf therefore turns the line breaks back
// into blanks, and htmlTable turns them into <br>.
QTableView* tableView(QWidget* parent, const QString& name, QStandardItemModel* model)
{
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Headers do not wrap by themselves: the view shows the titles broken into lines.
    for (int c = 0; c < model->columnCount(); ++c)
        model->setHeaderData(c, Qt::Horizontal, wrappedTitle(model->headerData(c, Qt::Horizontal).toString()),
                             Qt::DisplayRole);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Widths are sized after the titles are wrapped, so they follow the broken titles rather than
    // the long ones.
    view->resizeColumnsToContents();
    return view;
}

// The first row holds the titles with their line breaks turned into blanks; each later row holds
// the display texts of one model row.
QList<QStringList> rowsOf(const QStandardItemModel* model)
{
    QList<QStringList> rows;
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString().replace(u'\n', u' ');
    rows << titles;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

QString escapedHtml(const QString& text)
{
    // Escaping comes first, so the inserted <br> is not itself escaped.
    return text.toHtmlEscaped().replace(QStringLiteral("\n"), QStringLiteral("<br>"));
}

// A cell holding true in differsRole is drawn with the difference colour as bgcolor, written as
// QColor::name() gives it (#rrggbb).
QString htmlTable(const QStandardItemModel* model)
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>");
    for (int c = 0; c < model->columnCount(); ++c)
        html += QStringLiteral("<th>") + escapedHtml(model->headerData(c, Qt::Horizontal).toString()) +
                QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (int r = 0; r < model->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const bool differs = index.data(JournalCompareWindow::differsRole).toBool();
            html +=
                (differs ? QStringLiteral("<td bgcolor=\"%1\">").arg(JournalCompareWindow::differenceColour().name())
                         : QStringLiteral("<td>")) +
                escapedHtml(index.data().toString()) + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace

// Example: a "49,572" and b "49,6". The difference is rounded to max(3, 1) = 3 places, giving
// 0.028 however the binary subtraction comes out.
QString differenceText(const QString& a, const QString& b)
{
    const std::optional<double> na = number::parseDecimal(a);
    const std::optional<double> nb = number::parseDecimal(b);
    if (!na || !nb)
        return {};
    const double difference = number::roundTo(*nb - *na, std::max(placesOf(a), placesOf(b)));
    // No "-0" for equal figures.
    return number::generalText(difference == 0 ? 0.0 : difference);
}

// Both models are parented to the window, and WA_DeleteOnClose deletes the window and its models
// when it is closed.
JournalCompareWindow::JournalCompareWindow(const journal::Snapshot& first, const journal::Snapshot& second,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("JournalCompareWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Сравнение расчетов"));
    resize(1100, 700);

    // Two lines, А then Б; table() splits them again at the line break.
    m_header = side(first, QStringLiteral("А")) + QStringLiteral("\n") + side(second, QStringLiteral("Б"));
    m_results = resultsModel(first, second, this);
    m_inputs = inputsModel(first, second, this);

    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(m_header, this);
    header->setObjectName(QStringLiteral("compareHeader"));
    layout->addWidget(header);
    layout->addWidget(tableView(this, QStringLiteral("compareResults"), m_results), 3);
    layout->addWidget(tableView(this, QStringLiteral("compareInputs"), m_inputs), 2);

    auto* buttons = new QHBoxLayout;
    auto* copy = form::addButton(this, buttons, QStringLiteral("compareCopy"), QStringLiteral("&Копировать таблицу"));
    auto* exportButton = form::addButton(this, buttons, QStringLiteral("compareExport"), QStringLiteral("&Экспорт…"));
    auto* printButton = form::addButton(this, buttons, QStringLiteral("comparePrint"), QStringLiteral("&Печать…"));
    buttons->addStretch(1);
    auto* close = form::addButton(this, buttons, QStringLiteral("compareClose"), QStringLiteral("&Закрыть"));
    layout->addLayout(buttons);

    // Ctrl+C copies everything, not the cell the table's own copy would take.
    for (QTableView* view : findChildren<QTableView*>())
        view->installEventFilter(this);
    connect(copy, &QPushButton::clicked, this, ui::guarded([this] { copyTable(); }));
    connect(exportButton, &QPushButton::clicked, this, ui::guarded([this] { askAndExport(); }));
    connect(printButton, &QPushButton::clicked, this, ui::guarded([this] { print(); }));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    behaveAsDesktopWindow(this, objectName());
}

bool JournalCompareWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    // Both event types are caught. Accepting ShortcutOverride keeps the key for this window, and
    // the copy runs only on KeyPress, so one press copies once. Returning true stops the view's
    // own single-cell copy.
    if (key && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // The override keeps any shortcut of another window from taking the key first.
        if (event->type() == QEvent::KeyPress)
            ui::guarded([this] { copyTable(); })();
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QList<QStringList> JournalCompareWindow::table() const
{
    // The rows are ragged: each header line is a single cell, and the separators are empty rows.
    QList<QStringList> rows;
    for (const QString& line : m_header.split(u'\n'))
        rows << QStringList{line};
    rows << QStringList{};
    rows << rowsOf(m_results);
    rows << QStringList{};
    rows << rowsOf(m_inputs);
    return rows;
}

void JournalCompareWindow::copyTable() const
{
    QString text;
    for (const QStringList& row : table()) {
        QStringList cells;
        // The cell is taken by value, so the replacements leave table() untouched. Tabs and line
        // breaks inside a cell would split the pasted grid.
        for (QString c : row)
            cells << c.replace(u'\t', u' ').replace(u'\n', u' ');
        text += cells.join(u'\t') + QStringLiteral("\n");
    }
    QApplication::clipboard()->setText(text);
}

void JournalCompareWindow::exportTable(const QString& path) const
{
    reference::Sheet sheet;
    // table() always begins with the header lines, so front() below has a row to take.
    const QList<QStringList> rows = table();
    qsizetype width = 0;
    // Every row is padded to the widest row, so each line of the sheet has the same number of
    // columns.
    for (const QStringList& row : rows)
        width = std::max(width, row.size());
    // The header line of the sheet is the comparison's first line; the figures are numbers.
    sheet.header = rows.front();
    while (sheet.header.size() < width)
        sheet.header << QString();
    for (qsizetype r = 1; r < rows.size(); ++r) {
        QStringList row = rows[r];
        while (row.size() < width)
            row << QString();
        sheet.rows.push_back(row);
    }
    // Every column but the first is flagged numeric. The first holds codes, captions and the
    // header text.
    for (qsizetype c = 0; c < width; ++c)
        sheet.numeric << (c >= 1);
    // The suffix is checked case-insensitively. Any other name, .csv or not, is written as CSV,
    // built in memory and then handed to files::write in one piece.
    if (QFileInfo(path).suffix().compare(u"xlsx", Qt::CaseInsensitive) == 0) {
        reference::writeXlsx(sheet, path, QStringLiteral("Сравнение"));
        return;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    reference::writeCsv(sheet, &buffer);
    files::write(path, buffer.data(), files::Name::Given);
}

void JournalCompareWindow::askAndExport()
{
    reports::tryMakeReportsFolder();
    const QString suggested = reports::reportsFilePath(QStringLiteral("Сравнение расчетов.xlsx"));
    const QString path = ui::saveFileName(this, QStringLiteral("Экспорт сравнения"), suggested,
                                          QStringLiteral("Книга Excel (*.xlsx);;Текст CSV (*.csv)"));
    // An empty path means the dialog was cancelled; nothing is written.
    if (path.isEmpty())
        return;
    exportTable(path);
    ui::showMessage(QStringLiteral("Сравнение записано в файл «%1».").arg(QDir::toNativeSeparators(path)), this);
}

QTextDocument* JournalCompareWindow::printable(QObject* parent) const
{
    // The caller owns the document through parent. It is built from the models' HTML, so differing
    // cells keep their colour on paper.
    auto* document = new QTextDocument(parent);
    QString html = QStringLiteral("<h3>Сравнение расчетов</h3><p>") + escapedHtml(m_header) + QStringLiteral("</p>");
    html += htmlTable(m_results) + QStringLiteral("<p></p>") + htmlTable(m_inputs);
    document->setHtml(html);
    return document;
}

void JournalCompareWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // Landscape fits the 17 result columns better than portrait.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("Сравнение расчетов"));
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("ComparePrintPreview"));
    dialog.setWindowTitle(QStringLiteral("Печать сравнения"));
    // The document is parented to the dialog, so it is deleted with it when print returns.
    // paintRequested draws it again each time the preview asks.
    QTextDocument* document = printable(&dialog);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [document](QPrinter* target) { document->print(target); });
    dialog.exec();
}

} // namespace drenolit
