#include "reference/ReferenceImport.h"

#include "reference/ReferenceStore.h"
#include "store/NumberText.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace drenolit::reference {

namespace {

QString lower(const QString& s)
{
    return s.trimmed().toLower();
}

} // namespace

Sheet toSheet(const Table& table, const QHash<int, QString>& kindNames)
{
    Sheet sheet;
    const QList<Column> cols = fileColumns(table.page);
    for (const Column& c : cols) {
        sheet.header << c.title;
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

PreparedImport prepareImport(Page page, const Sheet& sheet, ReferenceStore& store, ImportMode mode)
{
    PreparedImport result;
    const QList<Column> cols = fileColumns(page);
    const int offset = page == Page::Concentrations ? 1 : 0;
    const auto optional = [&](qsizetype c) {
        return c - offset == sourceColumn(page) || c - offset == noteColumn(page);
    };

    // Columns are found by their titles, in any order.
    QList<int> at;
    for (const Column& c : cols) {
        int found = -1;
        for (qsizetype i = 0; i < sheet.header.size(); ++i) {
            if (lower(sheet.header.at(i)) == lower(c.title))
                found = int(i);
        }
        if (found < 0 && !optional(at.size()))
            result.errors << QStringLiteral("Строка 1: нет столбца «%1».").arg(c.title);
        at << found;
    }
    if (!result.errors.isEmpty())
        return result;

    QHash<QString, int> kindIds;
    QHash<int, QString> kindNames;
    for (const KindName& k : store.kinds()) {
        if (!kindIds.contains(lower(k.name)))
            kindIds.insert(lower(k.name), k.id);
        kindNames.insert(k.id, k.name);
    }
    const QHash<QString, int> pollutantIds = store.pollutantIds();

    result.imported.page = page;
    result.imported.rows.reserve(sheet.rows.size());
    CheckContext context;
    context.lineNumbers.reserve(sheet.rows.size());
    QSet<int> kindsInFile;
    for (size_t i = 0; i < sheet.rows.size(); ++i) {
        const QStringList& fileRow = sheet.rows[i];
        const int line = i < sheet.lines.size() ? sheet.lines[i] : int(i) + 2;
        Row row;
        for (qsizetype c = offset; c < cols.size(); ++c)
            row.cells << canonical(cols.at(c).kind, fileRow.value(at.at(c)));
        if (page == Page::Concentrations) {
            const QString kindName = fileRow.value(at.at(0)).trimmed();
            row.kindId = kindIds.value(lower(kindName));
            if (row.kindId == 0) {
                result.errors << QStringLiteral("Строка %1, столбец «%2»: типа предприятия «%3» нет в справочнике.")
                                     .arg(line)
                                     .arg(cols.at(0).title, kindName);
                continue;
            }
            kindsInFile.insert(row.kindId);
        }
        result.imported.rows.push_back(std::move(row));
        context.lineNumbers.push_back(line);
    }

    // A code that a spreadsheet saved as a number lost its leading zeros: it is the stored code whose
    // digits it has, when exactly one stored code has them and the file does not name that code too.
    if (page == Page::Pollutants || page == Page::Concentrations) {
        const int codeColumn = page == Page::Pollutants ? pollutant::code : conc::code;
        const auto digitsOnly = [](const QString& t) {
            return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        };
        const auto withoutZeros = [](const QString& t) {
            qsizetype i = 0;
            while (i + 1 < t.size() && t.at(i) == u'0')
                ++i;
            return t.mid(i);
        };
        QHash<QString, QStringList> storedByNumber;
        for (auto it = pollutantIds.cbegin(); it != pollutantIds.cend(); ++it) {
            if (digitsOnly(it.key()))
                storedByNumber[withoutZeros(it.key())] << it.key();
        }
        QSet<QString> inFile;
        for (const Row& r : result.imported.rows)
            inFile.insert(r.cells.value(codeColumn).trimmed());
        QMap<QString, QString> matched;
        for (Row& r : result.imported.rows) {
            const QString code = r.cells.value(codeColumn).trimmed();
            if (!digitsOnly(code) || pollutantIds.contains(code))
                continue;
            const QStringList candidates = storedByNumber.value(withoutZeros(code));
            if (candidates.size() != 1 || inFile.contains(candidates.first()))
                continue;
            r.cells[codeColumn] = candidates.first();
            matched.insert(code, candidates.first());
            ++result.rowsWithCodesMatched;
        }
        for (auto it = matched.cbegin(); it != matched.cend(); ++it)
            result.codesMatched << it.key() + QStringLiteral(" → ") + it.value();
    }

    // The rows the file replaces, and their keys.
    result.original = page == Page::Concentrations ? store.loadAllConcentrations(false) : store.load(page);
    if (page == Page::Concentrations) {
        std::erase_if(result.original.rows, [&kindsInFile](const Row& r) { return !kindsInFile.contains(r.kindId); });
    }
    QHash<QString, const Row*> byKey;
    for (const Row& r : result.original.rows)
        byKey.insert(naturalKey(page, r), &r);
    for (Row& r : result.imported.rows) {
        const Row* old = byKey.value(naturalKey(page, r));
        if (old) {
            r.id = old->id;
            r.delivered = old->delivered;
        } else if (page == Page::Concentrations) {
            r.id = pollutantIds.value(r.cells.value(conc::code).trimmed());
        }
        // A column the file does not have keeps what is stored.
        for (int c : {sourceColumn(page), noteColumn(page)}) {
            if (at.at(c + offset) < 0)
                r.cells[c] = old ? old->cells.value(c) : QString();
        }
    }
    if (mode == ImportMode::Merge) {
        // Checked as the page will be: the file's rows over the stored ones, which stay.
        QSet<QString> inFile;
        for (const Row& r : result.imported.rows)
            inFile.insert(naturalKey(page, r));
        for (const Row& r : result.original.rows) {
            if (!inFile.contains(naturalKey(page, r))) {
                result.imported.rows.push_back(r);
                context.lineNumbers.push_back(0);
            }
        }
    }

    for (auto it = pollutantIds.cbegin(); it != pollutantIds.cend(); ++it)
        context.pollutantCodes.insert(it.key());
    if (page == Page::Kinds || page == Page::Pollutants)
        (page == Page::Kinds ? context.concentrationsOfKind : context.concentrationsOfPollutant) =
            store.concentrationCounts(page);
    context.limits = store.limits(page);
    const KindName current = store.currentKind();
    context.currentKindId = current.id;
    context.currentKindName = current.name;

    for (const Problem& p : check(result.imported, result.original, context))
        result.errors << p.message;
    result.diff = diff(result.original, result.imported);
    return result;
}

QString PreparedImport::preview(const QHash<int, QString>& kindNames, int rowsShown) const
{
    const Page page = imported.page;
    QStringList lines;
    lines << QStringLiteral("Будет добавлено строк: %1, изменено: %2, удалено: %3.")
                 .arg(diff.added.size())
                 .arg(diff.changed.size())
                 .arg(diff.removed.size());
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
    section(QStringLiteral("Изменяются:"), diff.changed,
            [](const std::pair<Row, Row>& p) -> const Row& { return p.second; });
    section(QStringLiteral("Удаляются:"), diff.removed, [](const Row& r) -> const Row& { return r; });
    return lines.join(u'\n');
}

} // namespace drenolit::reference
