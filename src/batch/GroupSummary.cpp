/*
 * Collects calculated cases by the trimmed text of their group column and writes one summary per
 * group when the run finishes. write() only stores entries, keeping each group's first-seen
 * position. finish() then has summary::compute add up each group. It sets aside groups it throws
 * for in refusals and collects its notes. The rows go to a workbook when the object was built with
 * a path, or as CSV text to the device otherwise.
 */
#include "batch/GroupSummary.h"

#include "batch/CaseResult.h"
#include "sheets/ResultsSheet.h"
#include "store/CsvText.h"
#include "store/Error.h"
#include "summary/Summary.h"

#include <QIODevice>
#include <map>

namespace drenolit::batch {

namespace {

// Turns a case result into a journal-like entry. The period text is built from the trimmed quarter
// and year for a quarterly case, and is the annual label otherwise. The volumes are kept in the
// order rain, melt, washing, total.
summary::Entry entryOf(const CaseResult& r)
{
    summary::Entry e;
    e.label = r.label;
    e.kind = r.computedKind;
    e.quarterly = r.input->quarterly;
    e.year = r.input->year.trimmed();
    e.quarter = r.input->quarter.trimmed();
    e.period = e.quarterly ? QStringLiteral("%1 кв. %2 г.").arg(e.quarter, e.year) : QStringLiteral("год");
    e.volumes = {r.volumes.rain, r.volumes.melt, r.volumes.washing, r.volumes.total};
    e.results = r.results;
    return e;
}

} // namespace

// The names in `order` keep the groups in the order they first appeared, while the map keyed by
// name holds their entries.
struct GroupSummary::Groups final
{
    QStringList order;
    std::map<QString, QList<summary::Entry>> entries;
};

// The order of these names must match the fields of each row built in finish().
const QStringList& summaryColumns()
{
    static const QStringList columns{QStringLiteral("group"),   QStringLiteral("code"),    QStringLiteral("name"),
                                     QStringLiteral("massa"),   QStringLiteral("PDS"),     QStringLiteral("d_massa"),
                                     QStringLiteral("t_massa"), QStringLiteral("p_massa"), QStringLiteral("Vd"),
                                     QStringLiteral("Vt"),      QStringLiteral("Vp"),      QStringLiteral("V")};
    return columns;
}

GroupSummary::GroupSummary(QString xlsxPath) : m_path(std::move(xlsxPath)), m_groups(std::make_unique<Groups>()) {}

GroupSummary::GroupSummary(QIODevice& csv, QString name, bool bom)
    : m_csv(&csv), m_name(std::move(name)), m_bom(bom), m_groups(std::make_unique<Groups>())
{}

GroupSummary::~GroupSummary() = default;

// Always returns an empty string. A case that was not calculated, has no input, or has no group or
// a blank one is not collected.
QString GroupSummary::write(const CaseResult& result, const QByteArray& /*text*/)
{
    const std::optional<QString>& group = value(result.given, Column::Group);
    if (!result.calculated() || !result.input || !group || group->trimmed().isEmpty())
        return {};
    const QString name = group->trimmed();
    // try_emplace adds the name to `order` only the first time it is seen, so "A", "B", "A" gives
    // the order A, B.
    auto [at, added] = m_groups->entries.try_emplace(name);
    if (added)
        m_groups->order << name;
    at->second << entryOf(result);
    return {};
}

void GroupSummary::finish()
{
    QList<QStringList> rows;
    for (const QString& group : std::as_const(m_groups->order)) {
        summary::Table t;
        try {
            // When compute throws for one group, that group is named in refusals with the reason
            // and the other groups are still written.
            t = summary::compute(m_groups->entries.at(group));
        } catch (const Error& e) {
            m_refusals << QStringLiteral("Группа «%1»: %2").arg(group, e.text());
            continue;
        }
        if (!t.note.isEmpty())
            m_notes << QStringLiteral("Группа «%1»: %2").arg(group, t.note);
        for (const summary::Line& line : std::as_const(t.lines)) {
            // One row per summary line. The group's four volume totals are repeated on every row
            // of that group.
            rows << QStringList{group,
                                line.code,
                                line.name,
                                line.total[summary::Total],
                                line.total[summary::Permissible],
                                line.total[summary::Rain],
                                line.total[summary::Melt],
                                line.total[summary::Washing],
                                t.volumes[0],
                                t.volumes[1],
                                t.volumes[2],
                                t.volumes[3]};
        }
    }

    if (!m_csv) {
        sheets::TableSheet sheet;
        sheet.name = QStringLiteral("Сводка");
        sheet.title = QStringLiteral("Сводка по группам");
        sheet.header = summaryColumns();
        sheet.rows = rows;
        sheet.firstNumber = 3;
        sheets::writeTablesXlsx(m_path, {sheet}, files::Name::Given);
        return;
    }
    // Lines as the case lines are written.
    QString text = csv::line(summaryColumns(), QStringLiteral("\n"));
    for (const QStringList& row : std::as_const(rows))
        text += csv::line(row, QStringLiteral("\n"));
    // The byte-order mark, when asked for, is written once before the header. The whole text is
    // written in one call, and a short write throws.
    const QByteArray bytes = (m_bom ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    if (m_csv->write(bytes) != bytes.size())
        throw Error(QStringLiteral("Не удалось записать «%1»: %2").arg(m_name, m_csv->errorString()));
}

} // namespace drenolit::batch
