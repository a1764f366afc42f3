/*
 * Lays a report template out as RTF table rows, band after band. render walks the bands in
 * template order. place cuts each band into strips at every visible object's top and bottom.
 * addRow turns one strip into cells from left to right, fills holes with empty cells and merges an
 * object's cell down the strips it spans. The writer and the running offset m_top accumulate, so
 * each Renderer renders once, which is how renderReport uses it; writeBytes then pushes the result
 * out and flushes a file.
 */
#include "reports/Report.h"

#include "reports/RowSource.h"
#include "reports/RtfWriter.h"
#include "store/Error.h"

#include <QFileDevice>
#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace drenolit::reports {

namespace {

// Positions are in mm, and edges closer than this count as one, so sums such as 36.6 + 5 make no
// sliver rows or gap cells.
constexpr double epsilon = 1e-6;
// Text keeps this far from the left and right edges of its object, clear of box lines.
constexpr double textPadding = 0.5;

struct Placed final
{
    const TemplateObject* object;
    double top;
    double bottom;
    QString text;
};

class Renderer final
{
public:
    Renderer(const ReportTemplate& report, const RowSource& record, const RowSource& results, bool periodShown)
        : m_report(report), m_record(record), m_results(results), m_periodShown(periodShown), m_writer(report.page)
    {}

    QByteArray render()
    {
        for (const Band& band : m_report.bands) {
            switch (band.role) {
            case BandRole::Title:
            case BandRole::PageHeader:
                place(band, 0, 0);
                break;
            case BandRole::Header:
                // A heading prints once, and only when its dataset has rows, so a section's
                // heading goes along with its empty table.
                if (source(band.dataset).rowCount() > 0)
                    place(band, 0, 0);
                break;
            case BandRole::Data:
                for (int row = 0; row < source(band.dataset).rowCount(); ++row)
                    place(band, band.dataset == Dataset::Record ? row : 0, band.dataset == Dataset::Results ? row : 0);
                break;
            }
        }
        return m_writer.document();
    }

private:
    const RowSource& source(Dataset dataset) const { return dataset == Dataset::Record ? m_record : m_results; }

    bool visible(const TemplateObject& object) const
    {
        // Only a named object listed in periodObjects is hidden, and only when the period is not
        // shown. It adds no cuts and no cell, so its area becomes gap cells while the band keeps
        // its height.
        return m_periodShown || object.name.isEmpty() || !m_report.periodObjects.contains(object.name);
    }

    QString content(const TemplateObject& object, int recordRow, int resultsRow) const
    {
        // A text prints its content as it stands; anything else reads the column named by content
        // from its own dataset, and a row past the end gives empty text.
        if (object.kind == TemplateObject::Kind::Text)
            return object.content;
        const RowSource& rows = source(object.dataset);
        const int row = object.dataset == Dataset::Record ? recordRow : resultsRow;
        if (row >= rows.rowCount())
            return {};
        return rows.text(row, object.content);
    }

    // The band becomes rows cut at every object's top and bottom; within a row, cells cut at the
    // edges of the objects it crosses. An object crossing several rows is one merged cell.
    void place(const Band& band, int recordRow, int resultsRow)
    {
        QList<Placed> placed;
        // 0 and the band height are always cuts, so the strips cover the whole band: the title
        // band, 11 mm high around a 10 mm object, gives cuts 0, 10, 11 and a last strip of gap
        // only.
        QList<double> cuts{0, band.height};
        for (const TemplateObject& object : band.objects) {
            if (!visible(object))
                continue;
            const double top = std::clamp(object.geometry.y, 0.0, band.height);
            const double bottom = std::clamp(object.geometry.y + object.geometry.h, 0.0, band.height);
            if (bottom - top < epsilon)
                continue;
            placed.append({&object, top, bottom, content(object, recordRow, resultsRow)});
            cuts << top << bottom;
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a < epsilon; }),
                   cuts.end());
        std::sort(placed.begin(), placed.end(),
                  [](const Placed& a, const Placed& b) { return a.object->geometry.x < b.object->geometry.x; });

        // Objects 0 to 5 and 0 to 10 in a 10 mm band give cuts 0, 5, 10: two rows, with the taller
        // object a merged cell over both.
        for (qsizetype i = 0; i + 1 < cuts.size(); ++i)
            addRow(placed, cuts.at(i), cuts.at(i + 1));
        // The full band height is added even with every object hidden, so later bands keep their
        // template positions.
        m_top += band.height;
    }

    void addRow(const QList<Placed>& placed, double top, double bottom)
    {
        const double contentWidth = m_report.page.width - m_report.page.left - m_report.page.right;
        QList<RtfCell> cells;
        // Right edge, measured from the left of the text area, of the last cell emitted. gapTo
        // adds an empty cell when the next edge lies more than epsilon beyond it.
        double cursor = 0;
        auto gapTo = [&](double right) {
            if (right - cursor > epsilon) {
                RtfCell gap;
                gap.right = right;
                cells.append(gap);
                cursor = right;
            }
        };
        for (const Placed& p : placed) {
            // Strips are cut at every object's edges, so an object either covers this strip wholly
            // or misses it; only one that covers it gets a cell.
            if (p.top > top + epsilon || p.bottom < bottom - epsilon)
                continue;
            const Geometry& g = p.object->geometry;
            if (g.x >= contentWidth - epsilon)
                continue;
            // gapTo does nothing when the object starts left of cursor, and its right edge below
            // is then held at cursor or beyond: after a cell ending at 90, an object at x 80 that
            // is 5 wide ends at max(90, 85) = 90.
            gapTo(g.x);
            const Style& s = p.object->style;
            RtfCell cell;
            // A row wider than the text area makes LibreOffice widen the whole table, so an object
            // reaching past the right margin ends at it; its text still fits on its line there.
            cell.right = std::min(std::max(cursor, g.x + g.w), contentWidth);
            cell.font = s.font;
            cell.points = s.points;
            cell.bold = s.isBold;
            cell.spacing = s.spacing;
            cell.align = s.align;
            cell.middle = s.isMiddle;
            cell.border = s.frame == Frame::Box         ? RtfBorder::Box
                          : s.frame == Frame::Underline ? RtfBorder::Bottom
                                                        : RtfBorder::None;
            cell.shading = s.shading;
            cell.padding = textPadding;
            const bool first = std::abs(p.top - top) < epsilon;
            const bool last = std::abs(p.bottom - bottom) < epsilon;
            // One strip gives a plain cell. Over several strips the top one starts a vertical
            // merge and the lower ones continue it, with the text only in the top one so it prints
            // once.
            cell.merge = first && last ? RtfMerge::None : first ? RtfMerge::First : RtfMerge::Continued;
            if (first)
                cell.text = p.text;
            cells.append(cell);
            cursor = cell.right;
        }
        gapTo(contentWidth);
        // Band-relative strip edges become offsets from the top margin.
        m_writer.addRow(m_top + top, m_top + bottom, cells);
    }

    const ReportTemplate& m_report;
    const RowSource& m_record;
    const RowSource& m_results;
    bool m_periodShown;
    RtfWriter m_writer;
    double m_top = 0; // mm from the top margin to the current band
};

} // namespace

QByteArray renderReport(const ReportTemplate& report, const RowSource& record, const RowSource& results,
                        bool periodShown)
{
    return Renderer(report, record, results, periodShown).render();
}

void writeReport(QIODevice* device, const ReportTemplate& report, const RowSource& record, const RowSource& results,
                 bool periodShown)
{
    // The whole document is rendered before any byte is written, so a render that throws leaves
    // the device untouched.
    writeBytes(device, renderReport(report, record, results, periodShown));
}

void writeBytes(QIODevice* device, const QByteArray& bytes)
{
    if (!device || !device->isWritable())
        throw Error(QStringLiteral("Не удалось записать файл: устройство не открыто для записи"));
    qint64 done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, and the loop resumes after them; a return of 0 or
        // -1 throws instead of looping. Empty bytes skip the loop and only flush.
        const qint64 n = device->write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            throw Error(QStringLiteral("Не удалось записать файл: ") + device->errorString());
        done += n;
    }
    // A file keeps the tail in its buffer: a full disk shows only when that is written out.
    if (auto* file = qobject_cast<QFileDevice*>(device); file && !file->flush())
        throw Error(QStringLiteral("Не удалось записать файл: ") + file->errorString());
}

TemplateKind templateFor(bool manualVolumes)
{
    return manualVolumes ? TemplateKind::ManualVolumes : TemplateKind::Full;
}

} // namespace drenolit::reports
