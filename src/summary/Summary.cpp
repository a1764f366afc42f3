/*
 * Builds a summary table from kept journal calculations by adding up, per pollutant code, the mass
 * texts each calculation's report shows. compute first checks the entries through periodOf, which
 * rejects mixed annual and quarterly entries, different years or bad quarters. It then gathers the
 * result rows into lines keyed by trimmed code and sums each mass column with sumText. sumText
 * parses each text, adds the values and rounds the sum to the most decimal places placesOf finds,
 * so the total matches the figures as shown. entryOf turns a journal snapshot into the Entry these
 * functions read.
 */
#include "summary/Summary.h"

#include "journal/Snapshot.h"
#include "reports/RowSource.h"
#include "store/Error.h"
#include "store/NumberText.h"

#include <QHash>
#include <algorithm>

namespace drenolit::summary {

using reports::ResultField;

namespace {

int field(ResultField f)
{
    return static_cast<int>(f);
}

// Rows shorter than the field's index give an empty text, so an entry without that field reads as
// lacking that mass.
QString cell(const QStringList& row, ResultField f)
{
    const int i = field(f);
    return i < row.size() ? row.at(i) : QString();
}

// Decimal places of a number text: "1,25" 2, "3E-5" 5, "1,2E-6" 7, "12" 0.
int placesOf(const QString& text)
{
    // Places are the mantissa's digits after the decimal separator, less the exponent, clamped to
    // 0..15. For "2,5E3" that is 1 - 3 = -2, clamped to 0. An exponent that does not parse counts
    // as 0.
    const QString t = text.trimmed();
    qsizetype e = t.indexOf(u'E', 0, Qt::CaseInsensitive);
    const QStringView mantissa = e < 0 ? QStringView(t) : QStringView(t).left(e);
    const qsizetype comma = mantissa.indexOf(number::decimalSeparator);
    int places = comma < 0 ? 0 : static_cast<int>(mantissa.size() - comma - 1);
    if (e >= 0) {
        const std::optional<int> exponent = number::parseInteger(t.mid(e + 1));
        places -= exponent.value_or(0);
    }
    return std::clamp(places, 0, 15);
}

QString entryName(const Entry& e)
{
    // An entry without a label is named by its kind, so error messages still point at it.
    const QString what = e.label.isEmpty() ? e.kind : e.label;
    return QStringLiteral("«%1» (%2)").arg(what, e.period);
}

QString names(const QList<const Entry*>& entries)
{
    QStringList out;
    for (const Entry* e : entries)
        out << entryName(*e);
    return out.join(QStringLiteral(", "));
}

QString quartersText(const QList<int>& quarters)
{
    QStringList out;
    for (int q : quarters)
        out << number::integerText(q);
    return out.join(QStringLiteral(", "));
}

} // namespace

Entry entryOf(const journal::Snapshot& s)
{
    Entry e;
    e.journalId = s.id;
    e.label = s.label;
    // The computed kind is used instead of the stored kind whenever it is set.
    e.kind = s.computedKind.isEmpty() ? s.kind : s.computedKind;
    e.territory = s.territoryType;
    e.quarterly = s.quarterly;
    // Year and quarter are trimmed here, so periodOf compares and parses them without surrounding
    // spaces.
    e.year = s.year.trimmed();
    e.quarter = s.quarter.trimmed();
    e.period = journal::periodText(s.quarterly, s.quarter, s.year);
    e.volumes = s.volumes;
    e.results = s.results;
    return e;
}

QString Period::text() const
{
    switch (kind) {
    case Annual:
        return QStringLiteral("год");
    case OneQuarter:
        return QStringLiteral("%1 кв. %2 г.").arg(quartersText(quarters), year);
    case Quarters:
        // With all four quarters the text is the year alone, e.g. "2025 г."; otherwise the present
        // quarters are listed before the year.
        if (complete())
            return QStringLiteral("%1 г.").arg(year);
        return QStringLiteral("%1 кв. %2 г.").arg(quartersText(quarters), year);
    }
    // Reached only for a kind value outside the enum.
    return {};
}

QString Period::missingText() const
{
    if (complete())
        return {};
    return QStringLiteral("Нет расчета за %1 кв. %2 г.").arg(quartersText(missing), year);
}

Period periodOf(const QList<Entry>& entries)
{
    if (entries.isEmpty())
        throw Error(QStringLiteral("Для сводки не выбрано ни одного расчета."));
    // The pointers refer into entries, which outlives these lists; they serve to name offending
    // entries in messages.
    QList<const Entry*> annual;
    QList<const Entry*> quarterly;
    for (const Entry& e : entries)
        (e.quarterly ? quarterly : annual) << &e;
    if (!annual.isEmpty() && !quarterly.isEmpty())
        throw Error(QStringLiteral("Годовые и квартальные расчеты не складываются в одну сводку. Годовые: %1. "
                                   "Квартальные: %2. Выберите расчеты одного вида.")
                        .arg(names(annual), names(quarterly)));
    Period p;
    // Annual entries keep the defaults: kind Annual, an empty year and no quarters.
    if (quarterly.isEmpty())
        return p;

    p.year = quarterly.first()->year;
    for (const Entry* e : std::as_const(quarterly)) {
        if (e->year != p.year)
            throw Error(QStringLiteral("Квартальные расчеты разных лет не складываются в одну сводку: %1 и %2.")
                            .arg(entryName(*quarterly.first()), entryName(*e)));
        const std::optional<int> q = number::parseInteger(e->quarter);
        if (!q || *q < 1 || *q > 4)
            throw Error(QStringLiteral("У расчета %1 нет квартала от 1 до 4.").arg(entryName(*e)));
        // Repeated quarters count once. Quarters 4, 2, 2 give [2, 4], kind Quarters and missing
        // [1, 3].
        if (!p.quarters.contains(*q))
            p.quarters << *q;
    }
    std::sort(p.quarters.begin(), p.quarters.end());
    // A single quarter becomes OneQuarter with an empty missing list, so complete() holds and
    // compute adds no note.
    if (p.quarters.size() == 1) {
        p.kind = Period::OneQuarter;
        return p;
    }
    p.kind = Period::Quarters;
    for (int q = 1; q <= 4; ++q)
        if (!p.quarters.contains(q))
            p.missing << q;
    return p;
}

QString sumText(const QStringList& texts)
{
    double sum = 0;
    int places = 0;
    bool any = false;
    for (const QString& t : texts) {
        // Blank texts are skipped rather than counted as zero, so they neither widen the places
        // nor set any.
        if (t.trimmed().isEmpty())
            continue;
        const std::optional<double> v = number::parseDecimal(t);
        if (!v)
            throw Error(QStringLiteral("Сводка: «%1» не число").arg(t));
        sum += *v;
        places = std::max(places, placesOf(t));
        any = true;
    }
    if (!any)
        return {};
    // Rounding removes binary drift. "0,1" and "0,2" add to 0.30000000000000004, and rounding to 1
    // place gives 0.3.
    return number::generalText(number::roundTo(sum, places));
}

Table compute(const QList<Entry>& entries)
{
    const Period period = periodOf(entries);
    Table t;
    t.entries = entries;
    t.periodText = period.text();
    if (!period.complete())
        t.note = period.missingText() + QStringLiteral(": суммы за имеющиеся кварталы.");

    const qsizetype n = entries.size();
    // lineOf maps a trimmed code to its index in t.lines. Lines keep the order of first
    // appearance, and each gets one empty Masses per entry, so cells[e] exists for every entry
    // index.
    QHash<QString, qsizetype> lineOf;
    for (qsizetype e = 0; e < n; ++e) {
        for (const QStringList& row : entries[e].results) {
            const QString code = cell(row, ResultField::Code).trimmed();
            auto found = lineOf.constFind(code);
            qsizetype at = 0;
            if (found == lineOf.cend()) {
                at = t.lines.size();
                lineOf.insert(code, at);
                Line line;
                line.code = code;
                line.name = cell(row, ResultField::Name);
                line.cells.resize(n);
                t.lines << line;
            } else {
                at = *found;
            }
            // A later row with the same code in the same entry overwrites this cell.
            Masses& m = t.lines[at].cells[e];
            m[Total] = cell(row, ResultField::Massa);
            m[Rain] = cell(row, ResultField::DMassa);
            m[Melt] = cell(row, ResultField::TMassa);
            m[Washing] = cell(row, ResultField::PMassa);
            m[Permissible] = cell(row, ResultField::PDS);
        }
    }

    for (Line& line : t.lines) {
        std::array<QStringList, MassCount> columns;
        bool everyPermissible = true;
        int present = 0;
        for (qsizetype e = 0; e < n; ++e) {
            const Masses& m = line.cells[e];
            // An entry counts as having the pollutant when any of its mass texts is non-empty.
            // Only those entries feed the sums and the partial flag.
            const bool has = std::any_of(m.begin(), m.end(), [](const QString& s) { return !s.isEmpty(); });
            if (!has)
                continue;
            ++present;
            for (int k = 0; k < MassCount; ++k)
                columns[static_cast<std::size_t>(k)] << m[static_cast<std::size_t>(k)];
            everyPermissible = everyPermissible && !m[Permissible].trimmed().isEmpty();
        }
        line.partial = present < n;
        // A text that is no number is rethrown with the pollutant's code added, so the message
        // says where it is.
        try {
            for (int k = 0; k < MassCount; ++k)
                line.total[static_cast<std::size_t>(k)] = sumText(columns[static_cast<std::size_t>(k)]);
        } catch (const Error& error) {
            throw Error(QStringLiteral("%1, вещество %2").arg(error.text(), line.code));
        }
        // Permissible is summed only when every present entry has one. With two entries holding
        // the pollutant and one of them lacking a permissible value, that total is left empty.
        if (!everyPermissible)
            line.total[Permissible].clear();
    }

    // Each volume is summed across all entries, with blank texts skipped by sumText.
    for (std::size_t v = 0; v < t.volumes.size(); ++v) {
        QStringList texts;
        for (const Entry& e : entries)
            texts << e.volumes[v];
        t.volumes[v] = sumText(texts);
    }
    return t;
}

} // namespace drenolit::summary
