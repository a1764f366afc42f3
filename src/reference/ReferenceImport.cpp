/*
 * Moves reference pages between the database and sheet files. toSheet writes a page out.
 * prepareImport reads a sheet, or a file row by row, into a PreparedImport and writes nothing to
 * the database. Both prepareImport overloads drive an Importer in a fixed order. The constructor
 * loads the stored rows and the lookups. header maps the page's columns to the file's and refuses
 * a file that lacks a required one. row takes each file row and brings its cells to canonical form
 * against the stored row with the same natural key. finish repairs numbered codes, gives matched
 * rows their ids, checks the page and computes the diff. Progress and cancellation go through one
 * callback that may throw Cancelled.
 */
#include "reference/ReferenceImport.h"

#include "reference/ReferenceStore.h"
#include "store/NumberText.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace drenolit::reference {

namespace {

// Header titles and kind names are compared in this form, so "  Нефтебаза " and "нефтебаза" match.
QString lower(const QString& s)
{
    return s.trimmed().toLower();
}

} // namespace

// The columns come from fileColumns, so concentration rows get their kind name as a first cell
// before the page cells. An obj_id missing from kindNames gives an empty first cell.
Sheet toSheet(const Table& table, const QHash<int, QString>& kindNames)
{
    Sheet sheet;
    const QList<Column> cols = fileColumns(table.page);
    for (const Column& c : cols) {
        sheet.header << c.title;
        // Layers, coefficients, concentrations and the group digit are flagged as numbers. Every
        // text column, source and note included, is not.
        sheet.numeric << (c.kind == CellKind::Layer || c.kind == CellKind::Kq || c.kind == CellKind::Kt ||
                          c.kind == CellKind::Concentration || c.kind == CellKind::Group);
    }
    sheet.rows.reserve(table.rows.size());
    for (const Row& r : table.rows) {
        QStringList cells = r.cells;
        if (table.page == Page::Concentrations)
            cells.prepend(kindNames.value(r.kindId));
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

namespace {

// Every this many rows the checking tells how far it is.
constexpr int progressEvery = 256;

// A header without the page's columns: the rows need not be read.
struct HeaderRefused final
{
};

// One import: the file's rows as they come, matched to the stored rows they replace.
class Importer final
{
public:
    // Everything the file is matched against is read here, before any row: kind ids by lowercase
    // name, pollutant ids by code, the read mark and then the stored rows.
    Importer(Page page, ReferenceStore& store, ImportMode mode, const ImportProgress& progress)
        : m_page(page), m_store(store), m_mode(mode), m_progress(progress), m_cols(fileColumns(page)),
          m_offset(page == Page::Concentrations ? 1 : 0)
    {
        // kinds() comes in obj_id order and only the first of a name is kept, so two kinds that
        // differ only in case or blanks resolve to the lower obj_id.
        for (const KindName& k : store.kinds()) {
            if (!m_kindIds.contains(lower(k.name)))
                m_kindIds.insert(lower(k.name), k.id);
        }
        m_pollutantIds = store.pollutantIds();
        // The rows the file replaces are read first, so that a file's cell equal to the stored one
        // shares its text instead of holding a copy.
        if (page == Page::Concentrations)
            m_read = store.readMark();
        // Concentrations are read without delivered values. A progress callback that answers false
        // while they are read stops the load with Cancelled; with no callback the lambda always
        // answers true.
        m_result.original =
            page == Page::Concentrations
                ? store.loadAllConcentrations(
                      false, [this](qint64, qint64) { return !m_progress || m_progress(ImportStep::Reading, 0, 0); })
                : store.load(page);
        indexOriginal();
        m_result.imported.page = page;
    }

    // The last header cell whose title matches wins, because the search does not stop at the first
    // match. m_at gets one entry per page column, -1 for a missing one, so m_at.size() at the
    // check is the index of the column being sought. Every missing required column is reported
    // before HeaderRefused is thrown.
    void header(const QStringList& header)
    {
        // Columns are found by their titles, in any order.
        for (const Column& c : m_cols) {
            int found = -1;
            for (qsizetype i = 0; i < header.size(); ++i) {
                if (lower(header.at(i)) == lower(c.title))
                    found = int(i);
            }
            if (found < 0 && !optional(m_at.size()))
                m_result.errors << QStringLiteral("Строка 1: нет столбца «%1».").arg(c.title);
            m_at << found;
        }
        if (!m_result.errors.isEmpty())
            throw HeaderRefused{};
    }

    void row(const QStringList& fileRow, int line)
    {
        // The cells as the file has them first: the key columns are texts, whose canonical form is
        // the trimmed text that the natural key trims anyway.
        Row row;
        row.cells.reserve(m_cols.size() - m_offset);
        for (qsizetype c = m_offset; c < m_cols.size(); ++c)
            row.cells << fileRow.value(m_at.at(c));
        if (m_page == Page::Concentrations) {
            const QString kindName = fileRow.value(m_at.at(0)).trimmed();
            row.kindId = m_kindIds.value(lower(kindName));
            // value() gives 0 for a name not among the kinds. The row is then reported and
            // dropped, so it gets no entry in lineNumbers.
            if (row.kindId == 0) {
                m_result.errors << QStringLiteral("Строка %1, столбец «%2»: типа предприятия «%3» нет в справочнике.")
                                       .arg(line)
                                       .arg(m_cols.at(0).title, kindName);
                return;
            }
            // Only the kinds recorded here keep their stored concentrations in the comparison made
            // by finish.
            m_kindsInFile.insert(row.kindId);
        }
        // A cell written as the stored one is that cell (stored cells are in canonical form); any
        // other is put in its canonical form.
        const Row* old = stored(row);
        for (qsizetype c = 0; c < row.cells.size(); ++c) {
            QString& cell = row.cells[c];
            // Example: with stored "1,5", a file cell "1,5" takes the stored string, while "1.5"
            // goes through canonical.
            if (old && c < old->cells.size() && cell == old->cells.at(c))
                cell = old->cells.at(c);
            else
                cell = canonical(m_cols.at(c + m_offset).kind, cell);
        }
        // Cells that became equal only after canonical, such as "1.5" rewritten to "1,5", now
        // share the stored text too.
        if (old)
            share(row, *old);
        m_result.imported.rows.push_back(std::move(row));
        // lineNumbers runs parallel to imported.rows, index for index.
        m_context.lineNumbers.push_back(line);
    }

    PreparedImport finish()
    {
        // The first call to tell fixes the progress total from the file's rows, before Merge adds
        // stored rows.
        tell(0);
        // Codes are repaired before rows are matched below, because the code is part of the
        // natural key of pollutants and concentrations.
        matchNumberedCodes();
        const Page page = m_page;
        std::vector<Row>& original = m_result.original.rows;
        // A file of every kind leaves the index as it is.
        if (page == Page::Concentrations &&
            std::erase_if(original, [this](const Row& r) { return !m_kindsInFile.contains(r.kindId); }) > 0)
            indexOriginal();
        qint64 done = 0;
        for (Row& r : m_result.imported.rows) {
            // The match is repeated here because matchNumberedCodes may have changed a row's key
            // after row() ran.
            const Row* old = stored(r);
            if (old) {
                r.id = old->id;
                r.delivered = old->delivered;
            } else if (page == Page::Concentrations) {
                r.id = m_pollutantIds.value(r.cells.value(conc::code).trimmed());
            }
            // A column the file does not have keeps what is stored.
            for (int c : {sourceColumn(page), noteColumn(page)}) {
                if (m_at.at(c + m_offset) < 0)
                    r.cells[c] = old ? old->cells.value(c) : QString();
            }
            if (old)
                share(r, *old);
            // Progress is reported every 4,096 rows.
            if (++done % (progressEvery * 16) == 0)
                tell(done);
        }
        // Matched: the index of the stored rows is not needed any more.
        m_byKey = {};
        if (m_mode == ImportMode::Merge) {
            // Checked as the page will be: the file's rows over the stored ones, which stay.
            QSet<QString> inFile;
            for (const Row& r : m_result.imported.rows)
                inFile.insert(naturalKey(page, r));
            for (const Row& r : original) {
                if (!inFile.contains(naturalKey(page, r))) {
                    m_result.imported.rows.push_back(r);
                    m_context.lineNumbers.push_back(0);
                }
            }
        }
        // Matching takes the first half of the total. check brings it to seven eighths and diff to
        // the end.
        tell(m_total / 2);

        // check gets the codes stored when the import began, not the file's codes.
        for (auto it = m_pollutantIds.cbegin(); it != m_pollutantIds.cend(); ++it)
            m_context.pollutantCodes.insert(it.key());
        // For the kinds and pollutants pages, check also gets how many concentrations each obj_id
        // or subs_id has.
        if (page == Page::Kinds || page == Page::Pollutants)
            (page == Page::Kinds ? m_context.concentrationsOfKind : m_context.concentrationsOfPollutant) =
                m_store.concentrationCounts(page);
        m_context.limits = m_store.limits(page);
        const KindName current = m_store.currentKind();
        m_context.currentKindId = current.id;
        m_context.currentKindName = current.name;

        for (const Problem& p : check(m_result.imported, m_result.original, m_context))
            m_result.errors << p.message;
        tell(m_total * 7 / 8);
        // The diff carries the mark, so the save can skip scanning concentrations that nobody has
        // written since.
        m_result.diff = diff(m_result.original, m_result.imported);
        m_result.diff.read = m_read;
        tell(m_total);
        return std::move(m_result);
    }

    // After HeaderRefused the result holds only the header errors: no rows and an empty diff.
    PreparedImport refused() { return std::move(m_result); }

private:
    bool optional(qsizetype c) const
    {
        // c is a file column; taking off the offset gives the page column.
        return c - m_offset == sourceColumn(m_page) || c - m_offset == noteColumn(m_page);
    }

    // When two stored rows share a natural key, the later one keeps the slot, because insert
    // replaces.
    void indexOriginal()
    {
        m_byKey.clear();
        m_byKey.reserve(qsizetype(m_result.original.rows.size()));
        for (size_t i = 0; i < m_result.original.rows.size(); ++i)
            m_byKey.insert(naturalKey(m_page, m_result.original.rows[i]), i);
    }

    // The pointer is into original.rows and goes stale when that vector changes, as it does during
    // the erase in finish.
    const Row* stored(const Row& r) const
    {
        const auto it = m_byKey.constFind(naturalKey(m_page, r));
        return it == m_byKey.cend() ? nullptr : &m_result.original.rows[it.value()];
    }

    // Cells equal to the stored row's hold its text rather than a copy of it.
    static void share(Row& r, const Row& old)
    {
        // QStringList and QString are implicitly shared, so assigning the stored value drops the
        // row's own copy. An equal whole list shares the list itself.
        if (r.cells == old.cells) {
            r.cells = old.cells;
            return;
        }
        const qsizetype n = std::min(r.cells.size(), old.cells.size());
        for (qsizetype c = 0; c < n; ++c) {
            if (r.cells.at(c) == old.cells.at(c))
                r.cells[c] = old.cells.at(c);
        }
    }

    // A code that a spreadsheet saved as a number lost its leading zeros: it is the stored code whose
    // digits it has, when exactly one stored code has them and the file does not name that code too.
    void matchNumberedCodes()
    {
        // Example: stored codes "001" and "045", file code "1": withoutZeros("001") is "1", the
        // only candidate is "001", and the cell becomes "001" unless the file also has "001". If
        // "01" and "001" were both stored, "1" would have two candidates and stay as it is.
        if (m_page != Page::Pollutants && m_page != Page::Concentrations)
            return;
        const int codeColumn = m_page == Page::Pollutants ? pollutant::code : conc::code;
        const auto digitsOnly = [](const QString& t) {
            return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        };
        const auto withoutZeros = [](const QString& t) {
            // At least one character is kept, so "000" becomes "0".
            qsizetype i = 0;
            while (i + 1 < t.size() && t.at(i) == u'0')
                ++i;
            return t.mid(i);
        };
        QHash<QString, QStringList> storedByNumber;
        for (auto it = m_pollutantIds.cbegin(); it != m_pollutantIds.cend(); ++it) {
            if (digitsOnly(it.key()))
                storedByNumber[withoutZeros(it.key())] << it.key();
        }
        QSet<QString> inFile;
        for (const Row& r : m_result.imported.rows)
            inFile.insert(r.cells.value(codeColumn).trimmed());
        // Keyed by the file's code, so a code that appears in many rows is listed once, and the
        // list comes out sorted.
        QMap<QString, QString> matched;
        for (Row& r : m_result.imported.rows) {
            const QString code = r.cells.value(codeColumn).trimmed();
            if (!digitsOnly(code) || m_pollutantIds.contains(code))
                continue;
            const QStringList candidates = storedByNumber.value(withoutZeros(code));
            if (candidates.size() != 1 || inFile.contains(candidates.first()))
                continue;
            r.cells[codeColumn] = candidates.first();
            matched.insert(code, candidates.first());
            // This counts rows, not codes, because a concentration file may give one code in many
            // rows.
            ++m_result.rowsWithCodesMatched;
        }
        for (auto it = matched.cbegin(); it != matched.cend(); ++it)
            m_result.codesMatched << it.key() + QStringLiteral(" → ") + it.value();
    }

    // On the first call m_total is set to twice the file's rows plus one, which keeps it above
    // zero for an empty file. A false answer from the callback cancels by throwing Cancelled.
    void tell(qint64 done)
    {
        if (m_total == 0)
            m_total = qint64(m_result.imported.rows.size()) * 2 + 1;
        if (m_progress && !m_progress(ImportStep::Checking, std::min(done, m_total), m_total))
            throw Cancelled{};
    }

    Page m_page;
    ReferenceStore& m_store;
    ImportMode m_mode;
    ImportProgress m_progress;
    const QList<Column> m_cols;
    const int m_offset;
    QList<int> m_at;
    QHash<QString, int> m_kindIds;
    QHash<QString, int> m_pollutantIds;
    QHash<QString, size_t> m_byKey; // stored rows by their natural key
    QSet<int> m_kindsInFile;
    CheckContext m_context;
    PreparedImport m_result;
    std::optional<ReadMark> m_read;
    qint64 m_total = 0;
};

} // namespace

PreparedImport prepareImport(Page page, const Sheet& sheet, ReferenceStore& store, ImportMode mode)
{
    Importer importer(page, store, mode, {});
    try {
        importer.header(sheet.header);
    } catch (const HeaderRefused&) {
        return importer.refused();
    }
    for (size_t i = 0; i < sheet.rows.size(); ++i)
        importer.row(sheet.rows[i], i < sheet.lines.size() ? sheet.lines[i] : int(i) + 2);
    return importer.finish();
}

PreparedImport prepareImport(Page page, const QString& path, ReferenceStore& store, ImportMode mode,
                             const ImportProgress& progress)
{
    Importer importer(page, store, mode, progress);
    SheetReader reader;
    // Rows reach the importer one by one as readSheet delivers them. HeaderRefused thrown from
    // this callback is caught around readSheet, and the header errors are returned.
    reader.header = [&importer](QStringList&& header) { importer.header(header); };
    reader.row = [&importer](QStringList&& row, int line) { importer.row(row, line); };
    if (progress)
        reader.progress = [&progress](qint64 done, qint64 total) { return progress(ImportStep::Reading, done, total); };
    try {
        readSheet(path, reader);
    } catch (const HeaderRefused&) {
        return importer.refused();
    }
    return importer.finish();
}

QString PreparedImport::preview(const QHash<int, QString>& kindNames, int rowsShown) const
{
    const Page page = imported.page;
    QStringList lines;
    lines << QStringLiteral("Будет добавлено строк: %1, изменено: %2, удалено: %3.")
                 .arg(diff.added.size())
                 .arg(diff.changed.size())
                 .arg(diff.removed.size());
    // Example: with rowsShown 10 and 13 rows, ten rows are listed and then "… и еще 3". With
    // rowsShown 0 only the remainder line appears.
    const auto section = [&](const QString& title, auto rows, auto rowOf) {
        if (rows.empty())
            return;
        lines << QString() << title;
        int shown = 0;
        for (const auto& item : rows) {
            if (shown++ == rowsShown) {
                lines << QStringLiteral("  … и еще %1").arg(rows.size() - size_t(rowsShown));
                break;
            }
            lines << QStringLiteral("  ") + describe(page, rowOf(item), kindNames);
        }
    };
    if (!codesMatched.isEmpty()) {
        // At most five pairs are listed, followed by an ellipsis when there are more.
        constexpr int shown = 5;
        QString list = QStringList(codesMatched.mid(0, shown)).join(QStringLiteral(", "));
        if (codesMatched.size() > shown)
            list += QStringLiteral(" …");
        lines << QString()
              << QStringLiteral("Коды, которые электронная таблица записала числами, сопоставлены с кодами "
                                "справочника (строк: %1): %2.")
                     .arg(rowsWithCodesMatched)
                     .arg(list);
    }
    section(QStringLiteral("Добавляются:"), diff.added, [](const Row& r) -> const Row& { return r; });
    // Changed rows are named by their new cells.
    section(QStringLiteral("Изменяются:"), diff.changed,
            [](const std::pair<Row, Row>& p) -> const Row& { return p.second; });
    section(QStringLiteral("Удаляются:"), diff.removed, [](const Row& r) -> const Row& { return r; });
    return lines.join(u'\n');
}

} // namespace drenolit::reference
