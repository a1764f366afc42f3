#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAction;
class QTableView;

namespace drenolit {

class ResultsFind;
class ResultsFooter;
class ResultsModel;
class Statement;
class StatementModel;

// One column of the results grid as the window is designed.
struct ResultsColumn final
{
    QString field;
    QString title;
    int width;
    int minWidth;
    int maxWidth; // 0: no maximum
};

// The design of the ten columns, in order.
const QList<ResultsColumn>& resultsColumns();

// The results grid: the table DBGridEh1 over the bound selection, with its title row, row
// indicator and footer row. The columns share the table's width in proportion to their widths,
// none narrower than its minimum.
class ResultsGrid final : public QWidget
{
    Q_OBJECT

public:
    explicit ResultsGrid(QWidget* parent = nullptr);
    ~ResultsGrid() override;
    Q_DISABLE_COPY_MOVE(ResultsGrid)

    QTableView* table() const { return m_table; }

    // Shows the rows of an open select; nullptr shows nothing. The grid follows the statement
    // when it is closed or opened again.
    void bind(Statement* statement);
    Statement* statement() const;

    // The column of a field (case as in resultsColumns()), -1 when there is none.
    static int columnOf(const QString& field);

    // Columns 8 and 9, the rain and melt concentrations, shown or hidden together.
    void setConcentrationColumnsVisible(bool visible);
    bool isColumnVisible(const QString& field) const;

    void setColumnTitle(const QString& field, const QString& title);
    QString columnTitle(const QString& field) const;

    void setFooterText(const QString& field, const QString& text);
    QString footerText(const QString& field) const;

    // Gives a column this width now; the other columns share what is left.
    void setColumnWidth(const QString& field, int width);
    int columnWidth(const QString& field) const;

    // Where copied cells take their texts from: the rows of the calculation shown as it was
    // calculated, in the grid's order; unset, the grid's own cells.
    using CellText = std::function<QString(int row, const QString& field)>;
    void setCopiedText(CellText text);

    // The selected rows, visible columns only, cells separated by tabs, rows by line breaks; a text
    // that would start a formula in a spreadsheet neutralised (csv::safeText).
    QString selectedText() const;
    void copy() const;
    void selectAll();
    // Selects the next row after the current one (wrapping round) with a cell containing the text,
    // case ignored. False when no row contains it.
    bool findNext(const QString& text);
    void showFind();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int requireColumn(const QString& field) const;
    void fitColumns(int pinned = -1);
    void onSectionResized(int column, int oldWidth, int newWidth);

    StatementModel* m_source = nullptr; // DataSource1
    ResultsModel* m_model = nullptr;
    QTableView* m_table = nullptr; // DBGridEh1
    ResultsFooter* m_footer = nullptr;
    ResultsFind* m_find = nullptr;
    QList<double> m_weights; // share of the width each column asks for
    bool m_fitting = false;
    CellText m_copiedText;
};

} // namespace drenolit
