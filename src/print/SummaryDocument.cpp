/*
 * Builds a printable report from a summary table: a title band, an optional note band, then one
 * heading-and-row band pair per group of entries for each mass view, and last for the volumes
 * view. The data lives in two `FieldRows` sources. `results` flattens every mass view into one row
 * per line, with fields named "code", "name" and "v<view>_<column>". `record` holds the volumes
 * view's rows as fields "c<column>". The template and both sources sit in one shared `Owned`
 * object, and the returned content points into it, so the content is valid only while `owner`
 * lives.
 */
#include "print/SummaryDocument.h"

#include "reports/ReportTemplate.h"
#include "reports/RowSource.h"
#include "store/Error.h"
#include "summary/SummaryViews.h"

#include <QHash>
#include <algorithm>

namespace drenolit::print {

using reports::Band;
using reports::BandRole;
using reports::Dataset;
using reports::Geometry;
using reports::Style;
using reports::TemplateObject;

namespace {

// Entries side by side in one table; more go on to further tables of the same kind.
constexpr int entriesPerTable = 6;
// Code and name columns take fixed widths; whatever is left of this width is shared equally by the
// numeric columns.
constexpr double lineWidth = 160; // the templates' line, widened to the page
constexpr double codeWidth = 14;
constexpr double nameWidth = 46;
constexpr double rowHeight = 6;
constexpr double headHeight = 16;

// Rows of texts whose fields are found by a hash: a summary's rows have hundreds of fields.
class FieldRows final : public reports::RowSource
{
public:
    // A field's index is the order it was added, so each row passed to addRow must list its values
    // in that same order. Names are stored lowercased, and a name added twice keeps only the later
    // index.
    int addField(const QString& name)
    {
        const int i = static_cast<int>(m_index.size());
        m_index.insert(name.toLower(), i);
        return i;
    }
    void addRow(QStringList row) { m_rows << std::move(row); }

    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    // Throws Error for an unknown field. A known field past the end of a short row reads as an
    // empty string, because QStringList::value returns a default value when out of range.
    QString text(int row, const QString& field) const override
    {
        // The template names its fields as they were added; another spelling is looked for too.
        auto found = m_index.constFind(field);
        // Keys are stored lowercased, so the exact lookup only succeeds for names that are already
        // lowercase; the second lookup handles the rest.
        if (found == m_index.constEnd())
            found = m_index.constFind(field.toLower());
        const int i = found == m_index.constEnd() ? -1 : found.value();
        if (i < 0)
            throw Error(QStringLiteral("Сводка: поле «%1» не найдено").arg(field));
        return m_rows.at(row).value(i);
    }

private:
    QHash<QString, int> m_index;
    QList<QStringList> m_rows;
};

// Keeps the template and both row sources in one allocation so that the raw pointers handed out in
// ReportContent stay valid as long as the shared pointer does.
struct Owned final
{
    reports::ReportTemplate report;
    FieldRows record;  // the volumes, a row each
    FieldRows results; // the pollutants, a row each
};

Style cellStyle(bool bold = false)
{
    Style s;
    s.points = 9;
    s.isBold = bold;
    s.frame = reports::Frame::Box;
    s.isMiddle = true;
    return s;
}

TemplateObject text(const QString& content, Geometry g, Style style)
{
    TemplateObject o;
    o.content = content;
    o.geometry = g;
    o.style = style;
    return o;
}

// The content holds the field name, and Kind::Field makes the report fill it in from the dataset
// for each row.
TemplateObject field(const QString& name, Dataset dataset, Geometry g, Style style)
{
    TemplateObject o = text(name, g, style);
    o.kind = TemplateObject::Kind::Field;
    o.dataset = dataset;
    return o;
}

// The heading and the column heads of one table, and its row: `columns` are the view's columns
// (code, name, entries…, sum) to show, `fieldOf` names the field of each.
void addTable(reports::ReportTemplate& report, Dataset dataset, const QString& heading, const QStringList& heads,
              const QStringList& fields, bool lastBold)
{
    // The header band is 24 high: the heading sits at y 2 with height 6, and the column heads at y
    // 8 with height headHeight.
    Band head;
    head.role = BandRole::Header;
    head.dataset = dataset;
    head.height = 8 + headHeight;
    Style title;
    title.points = 11;
    title.isBold = true;
    head.objects << text(heading, {0, 2, lineWidth, 6}, title);

    Band data;
    data.role = BandRole::Data;
    data.dataset = dataset;
    data.height = rowHeight;

    // Example: six entries plus the sum give 9 heads, so 7 numeric columns each (160 - 14 - 46) /
    // 7 ≈ 14.29 wide. The max guards the division when only code and name are present.
    const int numbers = static_cast<int>(heads.size()) - 2;
    const double numberWidth = (lineWidth - codeWidth - nameWidth) / std::max(1, numbers);
    double x = 0;
    for (int c = 0; c < heads.size(); ++c) {
        const double w = c == 0 ? codeWidth : c == 1 ? nameWidth : numberWidth;
        // Only the final column is bold, and only in the table that carries the sum.
        const bool bold = lastBold && c == heads.size() - 1;
        Style headStyle = cellStyle(true).centred();
        headStyle.points = 8;
        head.objects << text(heads[c], {x, 8, w, headHeight}, headStyle);
        Style cell = cellStyle(bold);
        if (c >= 2)
            cell = cell.right();
        data.objects << field(fields[c], dataset, {x, 0, w, rowHeight}, cell);
        x += w;
    }
    // The header must come before its data band; each table adds one pair.
    report.bands << head << data;
}

} // namespace

SummaryReport summaryReport(const summary::Table& t, const ReportSettings& signature)
{
    // An empty summary is refused before anything is allocated.
    if (t.entries.isEmpty())
        throw Error(QStringLiteral("Нет сводки для печати"));
    auto owned = std::make_shared<Owned>();
    reports::ReportTemplate& report = owned->report;
    report.name = QStringLiteral("summary");

    // Title layout: the heading at y 0, the organisation at y 9 (its slot stays blank when unset),
    // and the subtitle with the entry count at y 16, all within a height of 24.
    Band title;
    title.role = BandRole::Title;
    title.height = 24;
    Style big;
    big.points = 14;
    big.isBold = true;
    big = big.centred();
    Style plain;
    plain.points = 11;
    plain = plain.centred();
    title.objects << text(summary::heading(t), {0, 0, lineWidth, 8}, big);
    if (!signature.organisation.isEmpty())
        title.objects << text(signature.organisation, {0, 9, lineWidth, 6}, plain);
    QString sub =
        QStringLiteral("Масса сброса загрязняющих веществ с поверхностным стоком, %1 расч.").arg(t.entries.size());
    title.objects << text(sub, {0, 16, lineWidth, 6}, plain);
    report.bands << title;
    if (!t.note.isEmpty()) {
        Band note;
        note.role = BandRole::Title;
        note.height = 8;
        Style s;
        s.points = 10;
        note.objects << text(t.note, {0, 1, lineWidth, 6}, s);
        report.bands << note;
    }

    // Views below volumesView hold masses; the one at volumesView holds volumes. Each view has
    // code, name, one column per entry and a sum, so 8 entries give 11 columns.
    const QList<summary::View> views = summary::views(t);
    const int entries = static_cast<int>(t.entries.size());
    const int columns = entries + 3;
    // Results fields: "code", "name", then "v<view>_<column>" for every mass view.
    owned->results.addField(QStringLiteral("code"));
    owned->results.addField(QStringLiteral("name"));
    for (int v = 0; v < summary::volumesView; ++v)
        for (int c = 2; c < columns; ++c)
            owned->results.addField(QStringLiteral("v%1_%2").arg(v).arg(c));
    // Code and name come from view 0, then each mass view adds its cells from column 2 on, in the
    // same order the fields were added. This relies on every view having one row per line, in the
    // same order.
    for (qsizetype r = 0; r < t.lines.size(); ++r) {
        QStringList row{views[0].rows[r][0], views[0].rows[r][1]};
        row.reserve(2 + summary::volumesView * (columns - 2));
        for (int v = 0; v < summary::volumesView; ++v)
            row << views[v].rows[r].mid(2);
        owned->results.addRow(row);
    }
    for (int c = 0; c < columns; ++c)
        owned->record.addField(QStringLiteral("c%1").arg(c));
    for (const QStringList& row : views[summary::volumesView].rows)
        owned->record.addRow(row);

    // Ceiling division. With 8 entries this gives 2 tables: the first covers entries 0–5, the
    // second entries 6–7 plus the sum.
    const int tables = (entries + entriesPerTable - 1) / entriesPerTable;
    const auto addView = [&](int v, Dataset dataset, const QString& prefix) {
        const summary::View& view = views[v];
        for (int part = 0; part < tables; ++part) {
            const int first = part * entriesPerTable;
            const int last = std::min(entries, first + entriesPerTable); // past the end
            QStringList heads{view.header[0], view.header[1]};
            QStringList fields;
            // Results fields use the names added above. Record fields are the prefix followed by
            // the column index, matching "c<column>".
            const auto name = [&](int c) {
                return dataset == Dataset::Results ? (c < 2 ? (c == 0 ? QStringLiteral("code") : QStringLiteral("name"))
                                                            : QStringLiteral("v%1_%2").arg(v).arg(c))
                                                   : prefix + QString::number(c);
            };
            fields << name(0) << name(1);
            for (int e = first; e < last; ++e) {
                heads << view.header[2 + e];
                fields << name(2 + e);
            }
            const bool withSum = part == tables - 1;
            if (withSum) {
                heads << view.header.last();
                fields << name(columns - 1);
            }
            QString heading = view.title;
            // For the second of two tables over 8 entries, the suffix reads "(расчеты 7–8 из 8)".
            if (tables > 1)
                heading += QStringLiteral(" (расчеты %1–%2 из %3)").arg(first + 1).arg(last).arg(entries);
            addTable(report, dataset, heading, heads, fields, withSum);
        }
    };
    // The mass views print in index order; the volumes view comes last and reads from the record
    // source.
    for (int v = 0; v < summary::volumesView; ++v)
        addView(v, Dataset::Results, QString());
    addView(summary::volumesView, Dataset::Record, QStringLiteral("c"));

    SummaryReport out;
    out.content.report = &owned->report;
    out.content.record = &owned->record;
    out.content.results = &owned->results;
    out.content.periodShown = true;
    out.content.headerLine = summary::heading(t);
    out.content.documentTitle = summary::heading(t);
    out.content.signature = signature;
    out.owner = owned;
    return out;
}

void writeSummaryPdf(const QString& path, const summary::Table& table, const ReportSettings& signature,
                     files::Name name)
{
    // `r` holds the owner, so the borrowed rows and template stay alive until writeReportPdf
    // returns.
    const SummaryReport r = summaryReport(table, signature);
    writeReportPdf(path, r.content, name);
}

} // namespace drenolit::print
