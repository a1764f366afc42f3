/*
 * Checks an edited reference table before it is written, collecting each refused cell as a Problem
 * with a Russian message that carries its location. `check` first marks rows whose cells equal
 * their saved row, then checks every cell by column kind and stored-text length. On the
 * concentrations page it also compares min/mean/max and looks up pollutant codes. If any row lacks
 * data columns it stops at that point. Otherwise it applies each page's uniqueness rule and, on
 * the kinds and pollutants pages, refuses removals or renames that the current calculation or
 * saved concentrations still depend on. These removal problems are appended last.
 */
#include "reference/ReferenceCheck.h"

#include "calc/CoefficientTables.h"
#include "store/NumberText.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace drenolit::reference {

namespace {

// Exact floating-point equality with the coefficient table, no tolerance: the parsed cell must
// produce the very same double as a table entry.
bool inKqTable(double value)
{
    for (const auto& e : coefficients::kqByQ20) {
        if (e.kq == value)
            return true;
    }
    return false;
}

bool inKtTable(double value)
{
    for (const auto& e : coefficients::ktByZone) {
        if (e.kt == value)
            return true;
    }
    return false;
}

// Abbreviated template: formats any range of numbers, joined by commas, for refusal messages.
QString listOf(auto values)
{
    QStringList texts;
    for (const auto& v : values)
        texts << numberText(v);
    return texts.join(QStringLiteral(", "));
}

// Lists the table's values in table order, repeats included, so the message shows every value that
// is accepted.
QString kqValues()
{
    std::vector<double> v;
    for (const auto& e : coefficients::kqByQ20)
        v.push_back(e.kq);
    return listOf(v);
}

QString ktValues()
{
    std::vector<double> v;
    for (const auto& e : coefficients::ktByZone)
        v.push_back(e.kt);
    return listOf(v);
}

class Checker final
{
public:
    // Holds references only; the table and context must outlive the checker.
    Checker(const Table& table, const CheckContext& context) : m_table(table), m_context(context) {}

    std::vector<Problem> problems;
    // Indexes into the working rows. check fills this before unique runs, and unique uses it to
    // choose which duplicate to refuse.
    QSet<size_t> unchanged; // rows equal to their saved row

    QString where(size_t row, int column) const
    {
        // Rows without an entry in lineNumbers are numbered index + 1. A line of 0 marks a stored
        // row, which is named by its contents instead of a number.
        const int line = row < m_context.lineNumbers.size() ? m_context.lineNumbers[row] : int(row) + 1;
        if (line == 0) // a stored row checked together with a file's rows
            return QStringLiteral("Сохраненная строка «%1», столбец «%2»: ")
                .arg(describe(m_table.page, m_table.rows[row], {}), columns(m_table.page).at(column).title);
        return QStringLiteral("Строка %1, столбец «%2»: ").arg(line).arg(columns(m_table.page).at(column).title);
    }

    void refuse(size_t row, int column, const QString& message)
    {
        const Row& r = m_table.rows[row];
        problems.push_back({m_table.page, r.kindId, int(row), column, where(row, column) + message});
    }

    // The value of a numeric cell, or a refusal.
    std::optional<double> numberAt(size_t row, int column)
    {
        // A blank cell and an unparsable cell are each refused here, and nullopt is returned so
        // callers add no second message for the same cell.
        const QString& cell = m_table.rows[row].cells.at(column);
        if (cell.trimmed().isEmpty()) {
            refuse(row, column, QStringLiteral("введите число."));
            return std::nullopt;
        }
        const auto value = parseNumber(cell);
        if (!value)
            refuse(row, column, QStringLiteral("«%1» — не число.").arg(cell));
        return value;
    }

    void cell(size_t row, int column)
    {
        const QString& text = m_table.rows[row].cells.at(column);
        // Text is not trimmed for the territory, yes/no and group kinds, so their cells must match
        // exactly, including case and spacing.
        switch (columns(m_table.page).at(column).kind) {
        case CellKind::OptionalText:
            return;
        case CellKind::Text:
            if (text.trimmed().isEmpty())
                refuse(row, column, QStringLiteral("значение не заполнено."));
            return;
        case CellKind::Layer:
            // The tests run in order and stop at the first one that fails. Example: 0 gets the
            // "greater than zero" message, 0.05 gets the below-minLayer message, and 3500 gets the
            // above-maxLayer message.
            if (const auto v = numberAt(row, column); v && *v <= 0)
                refuse(row, column, QStringLiteral("слой осадков должен быть больше нуля."));
            else if (v && *v < minLayer)
                refuse(row, column,
                       QStringLiteral("слой осадков меньше %1 мм: осадки измеряют с точностью до %1 мм.")
                           .arg(numberText(minLayer)));
            else if (v && *v > maxLayer)
                refuse(row, column,
                       QStringLiteral("слой осадков больше %1 мм: такого нет ни в одном регионе.")
                           .arg(numberText(maxLayer)));
            return;
        case CellKind::Concentration:
            // Zero is accepted; only negatives and values above maxConcentration are refused.
            if (const auto v = numberAt(row, column); v && *v < 0)
                refuse(row, column, QStringLiteral("концентрация не может быть отрицательной."));
            else if (v && *v > maxConcentration)
                refuse(row, column, QStringLiteral("концентрация больше 1 000 000 мг/л (1 кг в литре) невозможна."));
            return;
        case CellKind::Kq:
            if (const auto v = numberAt(row, column); v && !inKqTable(*v))
                refuse(row, column,
                       QStringLiteral("Kq может быть только одним из значений таблицы расчета: %1.").arg(kqValues()));
            return;
        case CellKind::Kt:
            if (const auto v = numberAt(row, column); v && !inKtTable(*v))
                refuse(row, column,
                       QStringLiteral("Kt может быть только одним из значений таблицы расчета: %1.").arg(ktValues()));
            return;
        case CellKind::TerritoryType:
            if (!territoryTypes().contains(text))
                refuse(row, column,
                       QStringLiteral("тип территории должен быть одним из: %1.")
                           .arg(territoryTypes().join(QStringLiteral(", "))));
            return;
        case CellKind::YesNo:
            if (text != u"да" && text != u"нет")
                refuse(row, column, QStringLiteral("допустимы только «да» и «нет»."));
            return;
        case CellKind::Group:
            if (text != u"0" && text != u"1" && text != u"2")
                refuse(row, column,
                       QStringLiteral("группа вещества — 0 (обычное), 1 (фоновое) или 2 (специфическое)."));
            return;
        }
    }

    // A text longer than its column holds would be cut by the database: it is refused whole.
    void fits(size_t row, int column, const TextLimit& limit)
    {
        const QString& text = m_table.rows[row].cells.at(column);
        // Quick exit: one UTF-16 unit becomes at most 3 UTF-8 bytes, and the code-point count is
        // never more than the UTF-16 length. So a text of 20 units can never exceed a limit of 60
        // in either mode.
        if (limit.units <= 0 || text.size() * 3 <= limit.units)
            return;
        // Byte limits measure the UTF-8 encoding; character limits count code points.
        const qsizetype used = limit.bytes ? text.toUtf8().size() : text.toUcs4().size();
        if (used <= limit.units)
            return;
        refuse(row, column,
               limit.bytes
                   ? QStringLiteral("текст длиннее, чем вмещает столбец базы данных: %1 байт при наибольших %2 "
                                    "(русская буква занимает 2 байта, так что войдет до %3 русских букв).")
                         .arg(used)
                         .arg(limit.units)
                         .arg(limit.units / 2)
                   : QStringLiteral("текст длиннее, чем вмещает столбец базы данных: %1 знаков при наибольших %2.")
                         .arg(used)
                         .arg(limit.units));
    }

    // A key repeated within the table: every repetition after the first is refused.
    void unique(const std::function<QString(const Row&)>& key, int column, const QString& what)
    {
        // Maps each key to the first row that had it, so every later repeat is compared with that
        // first row. Empty keys are skipped and never clash.
        QHash<QString, size_t> first;
        for (size_t i = 0; i < m_table.rows.size(); ++i) {
            const QString k = key(m_table.rows[i]);
            if (k.isEmpty())
                continue;
            const auto it = first.constFind(k);
            if (it == first.cend()) {
                first.insert(k, i);
                continue;
            }
            // The row the user touched is the one refused, the one left as it was is named.
            size_t refused = i;
            size_t named = it.value();
            // Swaps only when the later row is unchanged and the first is not. Example: if rows 2
            // and 5 share a key and only row 2 was edited, row 2 is refused and row 5 is named.
            if (unchanged.contains(i) && !unchanged.contains(named))
                std::swap(refused, named);
            const int line = named < m_context.lineNumbers.size() ? m_context.lineNumbers[named] : int(named) + 1;
            refuse(refused, column,
                   line == 0 ? QStringLiteral("%1 уже есть среди сохраненных строк.").arg(what)
                             : QStringLiteral("%1 уже есть в строке %2.").arg(what).arg(line));
        }
    }

private:
    const Table& m_table;
    const CheckContext& m_context;
};

QString lower(const QString& s)
{
    return s.trimmed().toLower();
}

} // namespace

std::vector<Problem> check(const Table& working, const Table& original, const CheckContext& context)
{
    Checker c(working, context);
    {
        // Key: kindId in the high 32 bits, id in the low 32. The cast to quint32 stops a negative
        // id from sign-extending over the kindId bits.
        QHash<qint64, const Row*> saved;
        for (const Row& r : original.rows)
            saved.insert((qint64(r.kindId) << 32) | quint32(r.id), &r);
        for (size_t i = 0; i < working.rows.size(); ++i) {
            const Row& r = working.rows[i];
            // New rows have id 0 and are never counted as unchanged.
            const Row* old = r.id != 0 ? saved.value((qint64(r.kindId) << 32) | quint32(r.id)) : nullptr;
            if (old && old->cells == r.cells)
                c.unchanged.insert(i);
        }
    }
    // Equals the number of data columns, because the last two columns of every page are the
    // provenance texts.
    const int dataColumns = sourceColumn(working.page);
    const int columnCount = int(columns(working.page).size());
    for (size_t i = 0; i < working.rows.size(); ++i) {
        const Row& r = working.rows[i];
        for (int col = 0; col < columnCount; ++col) {
            // A short row gets one "not filled" refusal for each missing column.
            if (col >= r.cells.size()) {
                c.refuse(i, col, QStringLiteral("значение не заполнено."));
                continue;
            }
            // Provenance columns get no kind check, only the length limit.
            if (col < dataColumns)
                c.cell(i, col);
            if (col < context.limits.size())
                c.fits(i, col, context.limits.at(col));
        }
        // Unparsable values are skipped here because the cell check has already refused them.
        // Example: min 5 with mean 3 is refused at the min column.
        if (working.page == Page::Concentrations && r.cells.size() >= dataColumns) {
            const auto min = parseNumber(r.cells.at(conc::min));
            const auto mean = parseNumber(r.cells.at(conc::mean));
            const auto max = parseNumber(r.cells.at(conc::max));
            if (min && mean && *min > *mean)
                c.refuse(i, conc::min, QStringLiteral("минимальная концентрация больше средней."));
            if (mean && max && *mean > *max)
                c.refuse(i, conc::max, QStringLiteral("максимальная концентрация меньше средней."));
            // Min is compared with max only when the mean is absent or unparsable; otherwise the
            // two comparisons with the mean already cover it.
            if (min && max && !mean && *min > *max)
                c.refuse(i, conc::max, QStringLiteral("максимальная концентрация меньше минимальной."));
            const QString code = r.cells.at(conc::code).trimmed();
            // A blank code is skipped here; the Text kind check has already refused it.
            if (!code.isEmpty() && !context.pollutantCodes.contains(code))
                c.refuse(i, conc::code, QStringLiteral("вещества с кодом «%1» нет в справочнике веществ.").arg(code));
        }
    }
    // The uniqueness lambdas index cells with operator[], so they run only when every row has all
    // of its data columns.
    if (std::any_of(working.rows.begin(), working.rows.end(),
                    [dataColumns](const Row& r) { return r.cells.size() < dataColumns; }))
        return std::move(c.problems);

    // These keys match naturalKey. City and kind names are compared trimmed and case-insensitive;
    // pollutant codes are trimmed but case-sensitive. The concentration key includes kindId, so
    // the same code may appear once under each kind.
    switch (working.page) {
    case Page::Cities:
        c.unique(
            [](const Row& r) -> QString { return lower(r.cells[city::region]) + u'\n' + lower(r.cells[city::name]); },
            city::name, QStringLiteral("Такой город в этом регионе"));
        break;
    case Page::Kinds:
        c.unique([](const Row& r) -> QString { return lower(r.cells[kind::name]); }, kind::name,
                 QStringLiteral("Такой тип предприятия"));
        break;
    case Page::Pollutants:
        c.unique([](const Row& r) -> QString { return r.cells[pollutant::code].trimmed(); }, pollutant::code,
                 QStringLiteral("Такой код"));
        c.unique([](const Row& r) -> QString { return lower(r.cells[pollutant::name]); }, pollutant::name,
                 QStringLiteral("Такое наименование"));
        break;
    case Page::Concentrations:
        c.unique(
            [](const Row& r) -> QString {
                return number::integerText(r.kindId) + u'\n' + r.cells[conc::code].trimmed();
            },
            conc::code, QStringLiteral("Это вещество для этого типа предприятия"));
        break;
    }

    // Rows removed or renamed that others still depend on.
    if (working.page == Page::Kinds || working.page == Page::Pollutants) {
        // Maps each saved id to its working index. New rows (id 0) are left out, so they never
        // count as keeping an original row.
        QHash<int, int> kept;
        for (size_t i = 0; i < working.rows.size(); ++i) {
            if (working.rows[i].id != 0)
                kept.insert(working.rows[i].id, int(i));
        }
        std::vector<Problem> removals;
        for (size_t i = 0; i < original.rows.size(); ++i) {
            const Row& old = original.rows[i];
            const int nowIndex = kept.value(old.id, -1);
            const Row* now = nowIndex >= 0 ? &working.rows[size_t(nowIndex)] : nullptr;
            const int nameColumn = working.page == Page::Kinds ? kind::name : pollutant::name;
            const QString name = old.cells.value(nameColumn);
            // The name is compared exactly, untrimmed, with currentKindName rather than with the
            // saved row. A removed current kind is reported only here, never as a reference
            // problem as well.
            if (working.page == Page::Kinds && old.id == context.currentKindId && context.currentKindId != 0 &&
                (!now || now->cells.value(kind::name) != context.currentKindName)) {
                // Renamed: the row is still there to point at; removed: see below.
                const auto message = QStringLiteral("Тип предприятия «%1» выбран в текущем расчете: его нельзя "
                                                    "удалить или переименовать.")
                                         .arg(name);
                if (now)
                    c.problems.push_back(
                        {working.page, 0, nowIndex, kind::name, c.where(size_t(nowIndex), kind::name) + message});
                else
                    removals.push_back({working.page, 0, int(i), kind::name, message});
                continue;
            }
            if (now)
                continue;
            // A count missing from the context reads as 0, so the removal is allowed.
            const int used = working.page == Page::Kinds ? context.concentrationsOfKind.value(old.id)
                                                         : context.concentrationsOfPollutant.value(old.id);
            if (used > 0) {
                removals.push_back(
                    {working.page, 0, int(i), nameColumn,
                     QStringLiteral("«%1» нельзя удалить: на него ссылаются строки концентраций (%2). Сначала удалите "
                                    "эти строки на странице «Концентрации».")
                         .arg(name)
                         .arg(used)});
            }
        }
        // A removed row has no cell to point at: row is -1 - index into the original.
        for (Problem& p : removals) {
            // Encodes the original index as a negative number: index 0 becomes -1 and index 4
            // becomes -5; -1 - row recovers the index.
            p.row = -1 - p.row;
            c.problems.push_back(std::move(p));
        }
    }
    return std::move(c.problems);
}

} // namespace drenolit::reference
