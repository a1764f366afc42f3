/*
 * Shows the rows of a bound statement through a chain of classes. StatementModel fetches the
 * fields listed in resultsColumns; ResultsModel adds titles, record numbers and alignment;
 * ResultsTable shows them with a wrapping title row and with a footer widget drawn under the
 * columns. Columns are addressed by field name through requireColumn, which throws for an unknown
 * name. fitColumns keeps the visible columns filling the viewport by sharing its width according
 * to per-column weights within each column's bounds, and m_fitting stops the resize signals it
 * causes from feeding back. Copy, select-all and find are table actions with the standard
 * shortcuts, run behind ui::guarded.
 */
#include "widgets/ResultsGrid.h"

#include "store/CsvText.h"
#include "store/Error.h"
#include "store/Statement.h"
#include "store/StatementModel.h"
#include "widgets/Handler.h"
#include "widgets/Style.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace drenolit {

const QList<ResultsColumn>& resultsColumns()
{
    // The index of an entry is its column in the source model, the proxy and the view. The column
    // constants below and the footer's list of texts depend on this order and count.
    static const QList<ResultsColumn> columns{
        {QStringLiteral("SUBS_CODE"), QStringLiteral("Код"), 40, 40, 40},
        {QStringLiteral("NAME"), QStringLiteral("Загрязняющие вещества"), 166, 140, 0},
        {QStringLiteral("MASSA"), QStringLiteral("Общая масса, т"), 100, 100, 0},
        {QStringLiteral("PDS"), QStringLiteral("ПДС, т"), 100, 100, 0},
        {QStringLiteral("D_MASSA"), QStringLiteral("Масса в дождевом стоке, т"), 90, 90, 0},
        {QStringLiteral("T_MASSA"), QStringLiteral("Масса в талом стоке, т "), 90, 90, 0},
        {QStringLiteral("P_MASSA"), QStringLiteral("Масса в поливо- моечном стоке, т"), 90, 90, 0},
        {QStringLiteral("TEMP_CONC_D"), QStringLiteral("Концентрация (дождевые воды), мг/л"), 80, 80, 0},
        {QStringLiteral("TEMP_CONC_T"), QStringLiteral("Концентрация (талые воды), мг/л"), 80, 80, 0},
        {QStringLiteral("TEMP_CONC_P"), QStringLiteral("Концентрация  (поливо- моечные воды), мг/л"), 85, 80, 0},
    };
    return columns;
}

namespace {

// These indices must match the order above: column 7 is TEMP_CONC_D and column 8 is TEMP_CONC_T.
constexpr int codeColumn = 0;
constexpr int nameColumn = 1;
constexpr int massColumn = 2;
constexpr int rainConcentrationColumn = 7;
constexpr int meltConcentrationColumn = 8;
// The default height of a data row. titleLines is the number of text lines the title row is made
// tall enough to hold.
constexpr int rowHeight = 28;
constexpr int titleLines = 5;

QStringList fieldNames()
{
    QStringList fields;
    for (const ResultsColumn& c : resultsColumns())
        fields << c.field;
    return fields;
}

QStringList designTitles()
{
    QStringList titles;
    for (const ResultsColumn& c : resultsColumns())
        titles << c.title;
    return titles;
}

} // namespace

// Titles, record numbers and alignment over the rows of the data source.
class ResultsModel final : public QIdentityProxyModel
{
public:
    // Each model holds its own copy of the design titles, so setTitle changes one grid's titles
    // only.
    explicit ResultsModel(QObject* parent) : QIdentityProxyModel(parent), m_titles(designTitles()) {}
    Q_DISABLE_COPY_MOVE(ResultsModel)

    QString title(int column) const { return m_titles.value(column); }

    void setTitle(int column, const QString& title)
    {
        m_titles[column] = title;
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Rows are numbered from 1 in the vertical header, so row 0 shows 1.
        if (role == Qt::DisplayRole)
            return orientation == Qt::Horizontal ? QVariant(m_titles.value(section)) : QVariant(section + 1);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(orientation == Qt::Horizontal ? Qt::AlignCenter
                                                                     : Qt::AlignRight | Qt::AlignVCenter);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::TextAlignmentRole) {
            if (index.column() == codeColumn)
                return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
            if (index.column() == nameColumn)
                return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        return QIdentityProxyModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Cells can be selected but never edited, whatever flags the source model gives.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    QStringList m_titles;
};

// The title row: titles centred and wrapped over as many lines as they need.
class ResultsTitles final : public QHeaderView
{
public:
    explicit ResultsTitles(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
    Q_DISABLE_COPY_MOVE(ResultsTitles)

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        initStyleOptionForIndex(&opt, logicalIndex);
        opt.rect = rect;
        // The title comes from the DisplayRole of the header, which ResultsModel answers from its
        // own titles.
        const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
        // Text and icon are cleared so that the style draws only the section's frame and
        // background. The title is drawn separately below with wrapping, which the style would not
        // do.
        opt.text.clear();
        opt.icon = QIcon();
        // The style leaves the painter clipped to nothing when it had no clip before: keep its
        // drawing apart from the title's.
        painter->save();
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
        painter->save();
        painter->setPen(palette().color(QPalette::ButtonText));
        // The text is inset 3 pixels at the sides and 2 at the top and bottom. TextWordWrap breaks
        // a long title over as many lines as the header height, set from titleLines, allows.
        painter->drawText(rect.adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap, title);
        painter->restore();
    }
};

// The footer row: one cell under every column, following the columns as they are resized,
// hidden or scrolled.
class ResultsFooter final : public QWidget
{
public:
    explicit ResultsFooter(QTableView* table, QWidget* parent)
        : QWidget(parent), m_table(table), m_texts(static_cast<int>(resultsColumns().size()))
    {
        setObjectName(QStringLiteral("DBGridEh1Footer"));
        // The footer is one line of text tall, plus 9 pixels.
        setFixedHeight(fontMetrics().height() + 9);
    }
    Q_DISABLE_COPY_MOVE(ResultsFooter)

    QString text(int column) const { return m_texts.value(column); }

    void setText(int column, const QString& text)
    {
        m_texts[column] = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor line(0xB4, 0xC6, 0xDC);
        p.fillRect(rect(), QColor(0xEE, 0xF3, 0xFA));
        p.setPen(line);
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        p.drawLine(0, 0, 0, height() - 1);

        // Positions are read from the table's header on every paint, so the footer follows widths,
        // hidden columns and scrolling. The connections in the grid's constructor ask for a
        // repaint whenever these change.
        const QHeaderView* header = m_table->horizontalHeader();
        const int left = m_table->viewport()->geometry().left();
        // The viewport's left edge lies past the record-number column. Footer and table share x =
        // 0 because the layout has no margins, so this x lines up with the first data column.
        p.drawLine(left - 1, 0, left - 1, height() - 1);
        // The clip keeps cells of columns scrolled past either edge from spilling over the area
        // under the record numbers.
        p.setClipRect(left, 0, m_table->viewport()->width(), height());
        QFont massFont = style::headingFont(7);
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            // A column scrolled partly off to the left has a negative viewport position, so its
            // cell starts left of the clip and is cut.
            const int x = left + header->sectionViewportPosition(column);
            const int w = header->sectionSize(column);
            p.setPen(line);
            p.drawLine(x + w - 1, 0, x + w - 1, height() - 1);
            const QString& text = m_texts.at(column);
            if (text.isEmpty())
                continue;
            // The total mass is the one footer written in a small bold face.
            p.setFont(column == massColumn ? massFont : font());
            p.setPen(palette().color(QPalette::WindowText));
            const QRect cell(x + 4, 1, w - 8, height() - 2);
            // Text longer than the cell is cut with an ellipsis rather than wrapped.
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(text, Qt::ElideRight, cell.width()));
        }
    }

private:
    QTableView* m_table;
    QStringList m_texts;
};

// The table: Ctrl+Home and Ctrl+End go to the first and the last row and select it, as Home and
// End do; the view's own rule moves only the focus frame with Ctrl held, so that a copy would take
// a row the user no longer sees.
class ResultsTable final : public QTableView
{
public:
    explicit ResultsTable(QWidget* parent) : QTableView(parent) {}
    Q_DISABLE_COPY_MOVE(ResultsTable)

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        if (event && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) &&
                key->modifiers().testFlag(Qt::ControlModifier)) {
                // The same key without Ctrl, so the base class returns the command it uses for
                // plain Home and End.
                const QKeyEvent plain(key->type(), key->key(), key->modifiers() & ~Qt::ControlModifier);
                return QTableView::selectionCommand(index, &plain);
            }
        }
        return QTableView::selectionCommand(index, event);
    }
};

// A small find window: the text to look for and a button that moves to the next row holding it.
class ResultsFind final : public QDialog
{
public:
    explicit ResultsFind(ResultsGrid* grid) : QDialog(grid)
    {
        setObjectName(QStringLiteral("FindDialog"));
        setWindowTitle(QStringLiteral("Поиск"));
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);

        auto* label = new QLabel(QStringLiteral("Найти:"), this);
        m_text = new QLineEdit(this);
        m_text->setObjectName(QStringLiteral("FindText"));
        m_text->setMinimumWidth(200);
        label->setBuddy(m_text);
        auto* next = new QPushButton(QStringLiteral("Найти далее"), this);
        next->setObjectName(QStringLiteral("FindNext"));
        next->setDefault(true);
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("FindStatus"));

        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(m_text, 1);
        row->addWidget(next);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(row);
        layout->addWidget(m_status);

        // An empty search text counts as found, so the status stays blank. A search that finds
        // nothing shows «Текст не найден.».
        connect(next, &QPushButton::clicked, this, ui::guarded([this, grid] {
                    const QString text = m_text->text();
                    const bool found = text.isEmpty() || grid->findNext(text);
                    m_status->setText(found ? QString() : QStringLiteral("Текст не найден."));
                }));
        // Editing the text clears a status left by the previous search.
        connect(m_text, &QLineEdit::textChanged, m_status, &QLabel::clear);
    }
    Q_DISABLE_COPY_MOVE(ResultsFind)

    void start()
    {
        show();
        raise();
        activateWindow();
        m_text->setFocus();
        m_text->selectAll();
    }

private:
    QLineEdit* m_text = nullptr;
    QLabel* m_status = nullptr;
};

ResultsGrid::ResultsGrid(QWidget* parent) : QWidget(parent)
{
    // The source gets the fields in column order, so model column i holds the field of
    // resultsColumns()[i].
    m_source = new StatementModel(fieldNames(), this);
    m_source->setObjectName(QStringLiteral("DataSource1"));
    m_model = new ResultsModel(this);
    m_model->setSourceModel(m_source);

    m_table = new ResultsTable(this);
    m_table->setObjectName(QStringLiteral("DBGridEh1"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->setCornerButtonEnabled(false);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The header is installed first so that the settings below apply to the ResultsTitles instance
    // and not to the view's default header.
    auto* titles = new ResultsTitles(m_table);
    m_table->setHorizontalHeader(titles);
    titles->setObjectName(QStringLiteral("DBGridEh1Title"));
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setSectionsMovable(false);
    titles->setHighlightSections(false);
    titles->setMinimumSectionSize(20);
    // Five lines of title plus 8 pixels: with a line spacing of 15 the title row is at least 83
    // pixels tall.
    titles->setMinimumHeight(titles->fontMetrics().lineSpacing() * titleLines + 8);

    QHeaderView* indicator = m_table->verticalHeader();
    indicator->setObjectName(QStringLiteral("DBGridEh1Indicator"));
    indicator->setSectionResizeMode(QHeaderView::Interactive);
    indicator->setMinimumSectionSize(12);
    indicator->setDefaultSectionSize(rowHeight);
    indicator->setMinimumWidth(28);
    indicator->setHighlightSections(true);

    const QList<ResultsColumn>& columns = resultsColumns();
    for (int i = 0; i < columns.size(); ++i) {
        // The weights start as the design widths, so the first fit keeps the design proportions.
        titles->resizeSection(i, columns.at(i).width);
        m_weights << columns.at(i).width;
    }

    m_footer = new ResultsFooter(m_table, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_footer);

    auto* copyAction = new QAction(QStringLiteral("Копировать"), m_table);
    copyAction->setObjectName(QStringLiteral("DBGridEh1Copy"));
    copyAction->setShortcut(QKeySequence::Copy);
    ui::connectHandler(copyAction, &QAction::triggered, this, &ResultsGrid::copy);
    auto* selectAllAction = new QAction(QStringLiteral("Выделить все"), m_table);
    selectAllAction->setObjectName(QStringLiteral("DBGridEh1SelectAll"));
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    ui::connectHandler(selectAllAction, &QAction::triggered, this, &ResultsGrid::selectAll);
    auto* findAction = new QAction(QStringLiteral("Найти..."), m_table);
    findAction->setObjectName(QStringLiteral("DBGridEh1Find"));
    findAction->setShortcut(QKeySequence::Find);
    ui::connectHandler(findAction, &QAction::triggered, this, &ResultsGrid::showFind);
    // WidgetWithChildrenShortcut makes the shortcuts act only while focus is in the table.
    // ActionsContextMenu lists the same three actions on a right click.
    for (QAction* a : {copyAction, selectAllAction, findAction}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_table->addAction(a);
    }
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);

    // fitColumns also emits sectionResized, but m_fitting is set while it applies widths, so
    // onSectionResized returns at once. The footer still repaints from the second connection.
    ui::connectHandler(titles, &QHeaderView::sectionResized, this, &ResultsGrid::onSectionResized);
    const auto repaintFooter = [this] { m_footer->update(); };
    connect(titles, &QHeaderView::sectionResized, m_footer, repaintFooter);
    connect(titles, &QHeaderView::geometriesChanged, m_footer, repaintFooter);
    connect(indicator, &QHeaderView::geometriesChanged, m_footer, repaintFooter);
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, repaintFooter);
    // The viewport's resize events trigger a refit, so the columns keep filling the new width.
    m_table->viewport()->installEventFilter(this);
}

ResultsGrid::~ResultsGrid() = default;

void ResultsGrid::bind(Statement* statement)
{
    m_source->bind(statement);
}

Statement* ResultsGrid::statement() const
{
    return m_source->statement();
}

// The match ignores case: "subs_code" finds column 0. A field not in the list gives -1.
int ResultsGrid::columnOf(const QString& field)
{
    const QList<ResultsColumn>& columns = resultsColumns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ResultsGrid::requireColumn(const QString& field) const
{
    const int column = columnOf(field);
    if (column < 0)
        throw Error(QStringLiteral("DBGridEh1: столбец «%1» не найден").arg(field));
    return column;
}

void ResultsGrid::setConcentrationColumnsVisible(bool visible)
{
    m_table->setColumnHidden(rainConcentrationColumn, !visible);
    m_table->setColumnHidden(meltConcentrationColumn, !visible);
    // Hiding or showing columns changes which columns share the width, so the widths are fitted
    // again and the footer's cells are redrawn.
    fitColumns();
    m_footer->update();
}

bool ResultsGrid::isColumnVisible(const QString& field) const
{
    return !m_table->isColumnHidden(requireColumn(field));
}

void ResultsGrid::setColumnTitle(const QString& field, const QString& title)
{
    m_model->setTitle(requireColumn(field), title);
}

QString ResultsGrid::columnTitle(const QString& field) const
{
    return m_model->title(requireColumn(field));
}

void ResultsGrid::setFooterText(const QString& field, const QString& text)
{
    m_footer->setText(requireColumn(field), text);
}

QString ResultsGrid::footerText(const QString& field) const
{
    return m_footer->text(requireColumn(field));
}

void ResultsGrid::setColumnWidth(const QString& field, int width)
{
    const int column = requireColumn(field);
    // The flag makes the resize skip onSectionResized's bounding. fitColumns then pins this column
    // at the width given and shares what is left among the others.
    m_fitting = true;
    m_table->horizontalHeader()->resizeSection(column, width);
    m_fitting = false;
    fitColumns(column);
}

int ResultsGrid::columnWidth(const QString& field) const
{
    return m_table->horizontalHeader()->sectionSize(requireColumn(field));
}

void ResultsGrid::onSectionResized(int column, int, int newWidth)
{
    // Resizes made by the grid itself are ignored here.
    if (m_fitting)
        return;
    // A width the user drags stays where the mouse leaves it; the other columns give way.
    const ResultsColumn& c = resultsColumns().at(column);
    // With a maximum of 0 only the lower bound applies: a column with minimum 90 dragged to 60 is
    // put back to 90. With a positive maximum, both bounds apply.
    const int bounded = c.maxWidth > 0 ? std::clamp(newWidth, c.minWidth, c.maxWidth) : std::max(newWidth, c.minWidth);
    if (bounded != newWidth) {
        m_fitting = true;
        m_table->horizontalHeader()->resizeSection(column, bounded);
        m_fitting = false;
    }
    fitColumns(column);
}

void ResultsGrid::fitColumns(int pinned)
{
    // Nothing is done while widths are already being applied, which prevents nested fits.
    if (m_fitting)
        return;
    const QList<ResultsColumn>& columns = resultsColumns();
    QHeaderView* header = m_table->horizontalHeader();
    const int count = static_cast<int>(columns.size());

    QList<int> widths(count, 0);
    QList<int> open;
    for (int i = 0; i < count; ++i) {
        if (!m_table->isColumnHidden(i))
            open << i;
    }
    // Hidden columns take no width and keep their sizes. A pinned, visible column keeps its
    // current width and leaves the rest of the viewport to the others.
    int available = m_table->viewport()->width();
    if (pinned >= 0 && open.contains(pinned)) {
        widths[pinned] = header->sectionSize(pinned);
        available -= widths[pinned];
        open.removeOne(pinned);
    }

    // Share the width in proportion to the weights; a column that falls outside its bounds is
    // set to the bound and the rest is shared again among the others.
    double factor = 0;
    for (bool bounded = true; bounded && !open.isEmpty();) {
        double total = 0;
        for (int i : open)
            total += m_weights.at(i);
        // factor is pixels per unit of weight. With 600 pixels and open weights 100 and 200,
        // factor is 2, so the columns want 200 and 400.
        factor = std::max(available, 0) / total;
        bounded = false;
        // The loop runs over a copy because bounded columns are removed from open inside it.
        for (int i : QList<int>(open)) {
            const double wanted = m_weights.at(i) * factor;
            const ResultsColumn& c = columns.at(i);
            if (wanted < c.minWidth)
                widths[i] = c.minWidth;
            else if (c.maxWidth > 0 && wanted > c.maxWidth)
                widths[i] = c.maxWidth;
            else
                continue;
            // A bounded column takes its bound out of the available width and leaves the sharing.
            // The outer loop then repeats, because the factor for the remaining columns changes.
            available -= widths[i];
            open.removeOne(i);
            bounded = true;
        }
    }
    int rest = std::max(available, 0);
    for (int i : open) {
        // Flooring leaves a few pixels over. With weights 100 and 100 and 301 pixels, factor is
        // 1.505, both columns get 150, and 1 pixel remains.
        widths[i] = static_cast<int>(std::floor(m_weights.at(i) * factor));
        rest -= widths[i];
    }
    // The remainder is handed out one pixel at a time from the first open column onward, so the
    // 301-pixel example ends with widths 151 and 150.
    for (int k = 0; rest > 0 && !open.isEmpty(); k = (k + 1) % static_cast<int>(open.size()), --rest)
        ++widths[open.at(k)];

    if (pinned >= 0) {
        // Remember the pinned width as a share, so that the next change of the window keeps it.
        m_weights[pinned] = !open.isEmpty() && factor > 0 ? widths[pinned] / factor : widths[pinned];
    }

    // The flag is held while applying the widths, so the resulting sectionResized signals neither
    // refit nor bound anything again.
    m_fitting = true;
    for (int i = 0; i < count; ++i) {
        // Columns already at their width are skipped, which saves a resize signal for each.
        if (!m_table->isColumnHidden(i) && header->sectionSize(i) != widths[i])
            header->resizeSection(i, widths[i]);
    }
    m_fitting = false;
}

bool ResultsGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    // The event is passed on, never consumed, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void ResultsGrid::setCopiedText(CellText text)
{
    m_copiedText = std::move(text);
}

QString ResultsGrid::selectedText() const
{
    QList<int> rows;
    // selectedRows returns whole selected rows in selection order. Sorting makes the copied text
    // run top to bottom however the rows were picked.
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());

    const QHeaderView* header = m_table->horizontalHeader();
    QStringList lines;
    for (int row : rows) {
        QStringList cells;
        for (int visual = 0; visual < header->count(); ++visual) {
            // Columns are walked in on-screen order, skipping hidden ones, so the copy matches
            // what the user sees.
            const int column = header->logicalIndex(visual);
            if (header->isSectionHidden(column))
                continue;
            // Pasted into a spreadsheet, a name starting with '=' must stay a name.
            cells << csv::safeText(m_copiedText ? m_copiedText(row, resultsColumns().at(column).field)
                                                : m_model->index(row, column).data().toString());
        }
        // Cells are separated by tabs and rows by newlines, the form spreadsheets take on paste.
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}

void ResultsGrid::copy() const
{
    const QString text = selectedText();
    // With no rows selected, the clipboard is left untouched.
    if (text.isEmpty())
        return;
    // The titles go first, so that a spreadsheet the rows are pasted into names its columns.
    const QHeaderView* header = m_table->horizontalHeader();
    QStringList titles;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            titles << m_model->title(column);
    }
    QGuiApplication::clipboard()->setText(titles.join(u'\t') + u'\n' + text);
}

void ResultsGrid::selectAll()
{
    m_table->selectAll();
}

bool ResultsGrid::findNext(const QString& text)
{
    const int rows = m_model->rowCount();
    if (text.isEmpty() || rows == 0)
        return false;
    // The search starts at the row after the current one and wraps. With 10 rows and row 8
    // current, the order is 9, 0, 1, … 8, so repeated presses step through the matches. A row
    // counts once, however many of its cells hold the text.
    const int start = m_table->currentIndex().isValid() ? m_table->currentIndex().row() + 1 : 0;
    for (int step = 0; step < rows; ++step) {
        const int row = (start + step) % rows;
        for (int column = 0; column < m_model->columnCount(); ++column) {
            if (m_table->isColumnHidden(column))
                continue;
            const QModelIndex index = m_model->index(row, column);
            if (index.data().toString().contains(text, Qt::CaseInsensitive)) {
                m_table->setCurrentIndex(index);
                // The whole row is selected, in keeping with the table's row selection.
                m_table->selectionModel()->select(index,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                m_table->scrollTo(index);
                return true;
            }
        }
    }
    return false;
}

void ResultsGrid::showFind()
{
    // The dialog is created once as the grid's child and reused, so its text remains between
    // openings.
    if (!m_find)
        m_find = new ResultsFind(this);
    m_find->start();
}

} // namespace drenolit
