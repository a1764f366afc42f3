#include "print/ReportDocument.h"

#include "reports/Report.h"
#include "reports/ReportFiles.h"
#include "reports/ReportTemplate.h"
#include "reports/RowSource.h"
#include "reports/ShownCalculation.h"
#include "store/Error.h"
#include "store/SafeFile.h"

#include <QBuffer>
#include <QColor>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace drenolit::print {

using reports::BandRole;
using reports::Dataset;
using reports::Frame;
using reports::TemplateObject;

namespace {

constexpr double marginLeft = 20;
constexpr double marginRight = 15;
constexpr double marginTop = 20;
constexpr double marginBottom = 20;
// The templates are laid out for a 160 mm line: their columns widen to the page's line.
constexpr double templateWidth = 160;
constexpr double runningHeaderHeight = 9; // the header line on the pages after the first
constexpr double footerHeight = 8;
constexpr double sidePadding = 0.8;
constexpr double topPadding = 0.4;
constexpr double lineWidth = 0.2;
constexpr double epsilon = 1e-6;
constexpr double minimumPoints = 6;
// A section's heading is never left at the foot of a page without this many of its rows.
constexpr int keptRows = 2;

// A text laid out for its cell once, when its height was measured: its glyphs at their places from
// the text's top-left corner, and its height, in device pixels.
struct LaidOut final
{
    QList<QGlyphRun> glyphs;
    double height = 0;
    int lines = 0;
};

struct Item final
{
    QRectF rect; // mm, from the top-left corner of the text area
    QString text;
    int font = 0;
    int flags = 0;
    Frame frame = Frame::None;
    std::optional<QColor> fill;
    std::optional<LaidOut> laidOut; // none: laid out when painted
};

struct Block final
{
    double height = 0;
    QList<Item> items;
};

struct Page final
{
    QList<Item> items;
    bool charts = false;
};

int alignmentFlags(const reports::Style& s, bool middle)
{
    int flags = Qt::TextWordWrap | (middle || s.isMiddle ? Qt::AlignVCenter : Qt::AlignTop);
    switch (s.align) {
    case reports::RtfAlign::Left:
        return flags | Qt::AlignLeft;
    case reports::RtfAlign::Centre:
        return flags | Qt::AlignHCenter;
    case reports::RtfAlign::Right:
        return flags | Qt::AlignRight;
    case reports::RtfAlign::Justify:
        return flags | Qt::AlignJustify;
    }
    return flags;
}

// Every text is laid out once, the same way for measuring and for painting: wrapped at word
// boundaries, and inside a word only when the word alone is wider than the line.
class TextBlock final
{
public:
    TextBlock(const QString& text, const QFont& font, const QPaintDevice* device, double width, int flags)
        : m_layout(QString(text).replace(u'\n', QChar::LineSeparator), font, device)
    {
        QTextOption option(Qt::Alignment(flags) & Qt::AlignHorizontal_Mask);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, m_height));
            m_height += line.height();
        }
        m_layout.endLayout();
    }

    double height() const { return m_height; }
    LaidOut laidOut() const { return {m_layout.glyphRuns(), m_height, m_layout.lineCount()}; }

    void draw(QPainter& p, const QRectF& r, int flags) const { drawLaidOut(p, laidOut(), r, flags); }

    // The glyphs of a text laid out earlier, placed in `r` as `flags` say.
    static void drawLaidOut(QPainter& p, const LaidOut& text, const QRectF& r, int flags)
    {
        const QPointF at = origin(text, r, flags);
        for (const QGlyphRun& run : text.glyphs)
            p.drawGlyphRun(at, run);
    }

    // Where the glyphs of a text laid out earlier start when it is placed in `r`.
    static QPointF origin(const LaidOut& text, const QRectF& r, int flags)
    {
        double y = r.top();
        if (flags & Qt::AlignVCenter)
            y += (r.height() - text.height) / 2;
        else if (flags & Qt::AlignBottom)
            y += r.height() - text.height;
        return QPointF(r.left(), y);
    }

private:
    QTextLayout m_layout;
    double m_height = 0;
};

// A text no wider than a number: digits, signs, separators and an exponent.
bool isNumber(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.isDigit() || c == u',' || c == u'.' || c == u'-' || c == u'+' || c == u'E' || c == u'e';
    });
}

// A text to lay out for its cell: font, width (mm) and alignment as Fonts::layOut takes them.
struct Wanted final
{
    QString text;
    int font = 0;
    double width = 0;
    int flags = 0;
};

// The report's typefaces: Liberation Serif and Sans stand for Times New Roman and Arial with the
// same widths, and carry Cyrillic.
class Fonts final
{
public:
    explicit Fonts(QPaintDevice* device) : m_device(device) {}

    int index(reports::RtfFont face, double points, bool bold)
    {
        // A report has a handful of fonts: looked for one by one, for every cell.
        const Key key{face, points, bold};
        const auto found = std::find(m_keys.cbegin(), m_keys.cend(), key);
        if (found != m_keys.cend())
            return static_cast<int>(found - m_keys.cbegin());
        const QFont font = fontOf(key);
        m_fonts.append(font);
        m_metrics.append(QFontMetricsF(font, m_device));
        m_keys.append(key);
        return static_cast<int>(m_fonts.size()) - 1;
    }

    const QFont& font(int i) const { return m_fonts.at(i); }

    // Texts laid out ahead, on as many threads as pay: a summary has tens of thousands of
    // numbers. What a helper thread cannot lay out as this thread would is left to this thread.
    void prepare(const QList<Wanted>& wanted)
    {
        QList<Wanted> fresh;
        QSet<LayoutKey> seen;
        for (const Wanted& w : wanted) {
            const LayoutKey key{w.text, w.font, w.width, w.flags};
            if (!w.text.isEmpty() && !m_laidOut.contains(key) && !seen.contains(key)) {
                seen.insert(key);
                fresh.append(w);
            }
        }
        // This thread lays out the first part meanwhile.
        const int parts = static_cast<int>(std::min<qsizetype>(
            std::min(QThread::idealThreadCount(), maximumThreads + 1), fresh.size() / textsPerThread));
        if (parts < 2)
            return;
        const auto from = [&](int part) { return fresh.size() * part / parts; };
        QList<Key> keys = m_keys;
        const PlainDevice device(*m_device);
        const double pxPerMm = this->pxPerMm();
        std::vector<QList<Plain>> done(static_cast<std::size_t>(parts));
        QThreadPool pool;
        pool.setMaxThreadCount(parts - 1);
        for (int part = 1; part < parts; ++part) {
            pool.start([&, part] {
                done[part] = layOutPlain(fresh.mid(from(part), from(part + 1) - from(part)), keys, device, pxPerMm);
            });
        }
        for (qsizetype i = 0; i < from(1); ++i)
            layOut(fresh.at(i).font, fresh.at(i).text, fresh.at(i).width, fresh.at(i).flags);
        pool.waitForDone();
        QList<QRawFont> faces(m_fonts.size());
        for (int part = 1; part < parts; ++part) {
            for (qsizetype i = 0; i < done[part].size(); ++i) {
                const Plain& plain = done[part].at(i);
                if (!plain.usable)
                    continue;
                const Wanted& w = fresh.at(from(part) + i);
                if (faces[w.font].familyName().isEmpty())
                    faces[w.font] = primaryFace(m_fonts.at(w.font), m_device);
                LaidOut laid{{}, plain.height, plain.lines};
                for (qsizetype r = 0; r < plain.indexes.size(); ++r) {
                    QGlyphRun run;
                    run.setRawFont(faces[w.font]);
                    run.setFlags(plain.flags.at(r));
                    run.setGlyphIndexes(plain.indexes.at(r));
                    run.setPositions(plain.positions.at(r));
                    laid.glyphs.append(run);
                }
                m_laidOut.insert({w.text, w.font, w.width, w.flags}, laid);
            }
        }
    }

    // Height in mm of the text wrapped into the width.
    double textHeight(int font, const QString& text, double width, int flags)
    {
        if (text.isEmpty())
            return 0;
        return layOut(font, text, width, flags).height / pxPerMm();
    }

    // The text wrapped into the width (mm) as it is painted. A text met again in the same font,
    // width and alignment (a summary repeats its pollutants' names and its heads table after
    // table) is laid out once.
    LaidOut layOut(int font, const QString& text, double width, int flags)
    {
        const LayoutKey key{text, font, width, flags};
        const auto found = m_laidOut.constFind(key);
        if (found != m_laidOut.constEnd())
            return found.value();
        return m_laidOut.insert(key, TextBlock(text, m_fonts.at(font), m_device, width * pxPerMm(), flags).laidOut())
            .value();
    }

    QPaintDevice* device() const { return m_device; }

    double textWidth(int font, const QString& text) const
    {
        return m_metrics.at(font).horizontalAdvance(text) / pxPerMm();
    }

    double pxPerMm() const { return m_device->logicalDpiY() / 25.4; }

private:
    struct Key final
    {
        reports::RtfFont face;
        double points;
        bool bold;
        bool operator==(const Key&) const = default;
    };
    struct LayoutKey final
    {
        QString text;
        int font;
        double width;
        int flags;
        bool operator==(const LayoutKey&) const = default;
        friend size_t qHash(const LayoutKey& k, size_t seed) noexcept
        {
            return qHashMulti(seed, k.text, k.font, k.width, k.flags);
        }
    };

    // A text laid out on a helper thread, as plain values: the thread's fonts stay with it.
    struct Plain final
    {
        bool usable = false; // all its glyphs are in the font's own face
        QList<QList<quint32>> indexes;
        QList<QList<QPointF>> positions;
        QList<QGlyphRun::GlyphRunFlags> flags;
        double height = 0;
        int lines = 0;
    };

    // The device's resolution for a helper thread, which must not touch the device itself.
    class PlainDevice final : public QPaintDevice
    {
    public:
        explicit PlainDevice(const QPaintDevice& like)
            : m_width(like.width()), m_height(like.height()), m_widthMM(like.widthMM()), m_heightMM(like.heightMM()),
              m_dpiX(like.logicalDpiX()), m_dpiY(like.logicalDpiY()), m_physicalDpiX(like.physicalDpiX()),
              m_physicalDpiY(like.physicalDpiY())
        {}
        QPaintEngine* paintEngine() const override { return nullptr; }

    protected:
        int metric(PaintDeviceMetric metric) const override
        {
            switch (metric) {
            case PdmWidth:
                return m_width;
            case PdmHeight:
                return m_height;
            case PdmWidthMM:
                return m_widthMM;
            case PdmHeightMM:
                return m_heightMM;
            case PdmDpiX:
                return m_dpiX;
            case PdmDpiY:
                return m_dpiY;
            case PdmPhysicalDpiX:
                return m_physicalDpiX;
            case PdmPhysicalDpiY:
                return m_physicalDpiY;
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            }
            return 0;
        }

    private:
        int m_width, m_height, m_widthMM, m_heightMM, m_dpiX, m_dpiY, m_physicalDpiX, m_physicalDpiY;
    };

    // A thread makes its own fonts first: a few hundred texts would not pay for them.
    static constexpr qsizetype textsPerThread = 1000;
    static constexpr int maximumThreads = 4; // helpers besides this thread

    static QFont fontOf(const Key& key)
    {
        QFont font(key.face == reports::RtfFont::Arial ? QStringLiteral("Liberation Sans")
                                                       : QStringLiteral("Liberation Serif"));
        font.setPointSizeF(key.points);
        font.setBold(key.bold);
        font.setKerning(false);
        return font;
    }

    // The face in which the font lays out what it has glyphs for.
    static QRawFont primaryFace(const QFont& font, const QPaintDevice* device)
    {
        const LaidOut digit = TextBlock(QStringLiteral("0"), font, device, 1e6, Qt::AlignLeft).laidOut();
        return digit.glyphs.isEmpty() ? QRawFont() : digit.glyphs.first().rawFont();
    }

    // On a helper thread: its own fonts, made as this thread makes them, and plain values out.
    static QList<Plain> layOutPlain(const QList<Wanted>& wanted, const QList<Key>& keys, const PlainDevice& device,
                                    double pxPerMm)
    {
        QList<QFont> fonts;
        QList<QRawFont> faces;
        for (const Key& key : keys) {
            fonts.append(fontOf(key));
            faces.append(QRawFont());
        }
        QList<Plain> out;
        out.reserve(wanted.size());
        for (const Wanted& w : wanted) {
            if (faces[w.font].familyName().isEmpty())
                faces[w.font] = primaryFace(fonts[w.font], &device);
            const LaidOut laid = TextBlock(w.text, fonts[w.font], &device, w.width * pxPerMm, w.flags).laidOut();
            Plain plain;
            plain.usable = true;
            plain.height = laid.height;
            plain.lines = laid.lines;
            for (const QGlyphRun& run : laid.glyphs) {
                if (run.rawFont() != faces[w.font]) {
                    plain.usable = false;
                    break;
                }
                plain.indexes.append(run.glyphIndexes());
                plain.positions.append(run.positions());
                plain.flags.append(run.flags());
            }
            out.append(plain);
        }
        return out;
    }

    QPaintDevice* m_device;
    QList<Key> m_keys;
    QList<QFont> m_fonts;
    QList<QFontMetricsF> m_metrics;
    QHash<LayoutKey, LaidOut> m_laidOut;
};

class Layout final
{
public:
    // `area`: the page's text area in mm.
    Layout(const ReportContent& content, QPaintDevice* device, QSizeF area)
        : m_content(content), m_fonts(device), m_width(area.width()), m_height(area.height()),
          m_stretch(area.width() / templateWidth)
    {
        m_pages.append(Page());
    }

    QList<Page> run()
    {
        prepareTables();
        const reports::ReportTemplate& report = *m_content.report;
        std::optional<Block> pendingHeading;
        for (qsizetype i = 0; i < report.bands.size(); ++i) {
            const reports::Band& band = report.bands.at(i);
            switch (band.role) {
            case BandRole::Title:
            case BandRole::PageHeader:
                place({staticBlock(band.objects, band.height, 0, 0)});
                break;
            case BandRole::Header:
                if (rows(band.dataset) == 0)
                    break;
                if (band.dataset == Dataset::Results && i + 1 < report.bands.size())
                    placeTable(band, report.bands.at(i + 1));
                else
                    pendingHeading = staticBlock(band.objects, band.height, 0, 0);
                break;
            case BandRole::Data:
                if (band.dataset == Dataset::Results)
                    break; // placed with its heading
                for (int row = 0; row < rows(band.dataset); ++row) {
                    QList<Block> group;
                    if (pendingHeading)
                        group << *std::exchange(pendingHeading, std::nullopt);
                    group << staticBlock(band.objects, band.height, row, 0);
                    place(group);
                }
                break;
            }
        }
        placeSignature();
        if (m_content.chartsPage) {
            Page charts;
            charts.charts = true;
            m_pages.append(charts);
        }
        return m_pages;
    }

    Fonts& fonts() { return m_fonts; }

private:
    const reports::RowSource& source(Dataset d) const
    {
        return d == Dataset::Record ? *m_content.record : *m_content.results;
    }
    int rows(Dataset d) const { return source(d).rowCount(); }

    bool visible(const TemplateObject& o) const
    {
        return m_content.periodShown || o.name.isEmpty() || !m_content.report->periodObjects.contains(o.name);
    }

    QString text(const TemplateObject& o, int recordRow, int resultsRow) const
    {
        if (o.kind == TemplateObject::Kind::Text)
            return o.content;
        const reports::RowSource& rows = source(o.dataset);
        const int row = o.dataset == Dataset::Record ? recordRow : resultsRow;
        return row < rows.rowCount() ? rows.text(row, o.content) : QString();
    }

    // The RTF's condensed spacing is left out: the A4 line is wider than the template's.
    int fontOf(const reports::Style& s) { return m_fonts.index(s.font, s.points, s.isBold); }

    struct Cell final
    {
        double x; // mm
        double w;
        Wanted wanted; // the text, and the room for it inside the cell's padding
    };

    // Where an object of the template lands on the line and what it shows; none: not shown.
    std::optional<Cell> cellOf(const TemplateObject& o, int recordRow, int resultsRow, bool uniform)
    {
        if (!visible(o) || o.geometry.h < epsilon)
            return std::nullopt;
        const double x = std::min(o.geometry.x * m_stretch, m_width);
        const double w = std::min(o.geometry.w * m_stretch, m_width - x);
        if (w < epsilon)
            return std::nullopt;
        return Cell{
            x,
            w,
            {text(o, recordRow, resultsRow), fontOf(o.style), w - 2 * sidePadding, alignmentFlags(o.style, uniform)}};
    }

    // The cells of every table's rows laid out ahead, all at once.
    void prepareTables()
    {
        const reports::ReportTemplate& report = *m_content.report;
        QList<Wanted> wanted;
        for (qsizetype i = 0; i + 1 < report.bands.size(); ++i) {
            const reports::Band& band = report.bands.at(i);
            if (band.role != BandRole::Header || band.dataset != Dataset::Results)
                continue;
            const reports::Band& data = report.bands.at(i + 1);
            for (int row = 0; row < rows(Dataset::Results); ++row) {
                for (const TemplateObject& o : data.objects) {
                    if (const std::optional<Cell> cell = cellOf(o, 0, row, true))
                        wanted.append(cell->wanted);
                }
            }
        }
        m_fonts.prepare(wanted);
    }

    // The objects at their template places, each grown downwards as far as its wrapped text
    // needs; an object below one that grew moves down with it, so nothing overprints, and the
    // block grows with them. With `uniform` every object takes the block's height, as the cells
    // of one table row do.
    Block staticBlock(const QList<TemplateObject>& objects, double height, int recordRow, int resultsRow,
                      double top = 0, bool uniform = false)
    {
        Block block;
        block.height = height - top;
        QList<const TemplateObject*> order;
        for (const TemplateObject& o : objects)
            order << &o;
        std::stable_sort(order.begin(), order.end(), [](const TemplateObject* a, const TemplateObject* b) {
            return a->geometry.y < b->geometry.y;
        });
        // Where each placed object ended in the template and how far it now reaches below that.
        QList<std::pair<double, double>> grown;
        for (const TemplateObject* object : order) {
            const TemplateObject& o = *object;
            const std::optional<Cell> cell = cellOf(o, recordRow, resultsRow, uniform);
            if (!cell)
                continue;
            const double x = cell->x;
            const double w = cell->w;
            Item item;
            item.text = cell->wanted.text;
            item.font = cell->wanted.font;
            item.flags = cell->wanted.flags;
            item.frame = o.style.frame;
            if (o.style.shading)
                item.fill = QColor(o.style.shading->red, o.style.shading->green, o.style.shading->blue);
            // Laid out once: measured here, painted as it is.
            const double room = cell->wanted.width;
            double needed = 2 * topPadding;
            if (!item.text.isEmpty()) {
                LaidOut laid = m_fonts.layOut(item.font, item.text, room, item.flags);
                // A number is never broken over two lines: one too wide for its cell gets a smaller size.
                if (laid.lines > 1 && isNumber(item.text)) {
                    const double width = m_fonts.textWidth(item.font, item.text);
                    const double points = std::max(minimumPoints, std::floor(o.style.points * room / width * 2) / 2);
                    item.font = m_fonts.index(o.style.font, points, o.style.isBold);
                    laid = m_fonts.layOut(item.font, item.text, room, item.flags);
                }
                item.laidOut = std::move(laid);
                needed += item.laidOut->height / m_fonts.pxPerMm();
            }
            const double h = std::max(o.geometry.h, needed);
            double shift = 0;
            for (const auto& [bottom, below] : grown) {
                if (bottom <= o.geometry.y + epsilon)
                    shift = std::max(shift, below);
            }
            item.rect = QRectF(x, o.geometry.y - top + shift, w, h);
            grown.append({o.geometry.y + o.geometry.h, shift + h - o.geometry.h});
            block.height = std::max(block.height, item.rect.bottom());
            block.items.append(item);
        }
        if (uniform) {
            for (Item& item : block.items)
                item.rect.setHeight(block.height - item.rect.top());
        }
        return block;
    }

    double top() const { return m_pages.size() == 1 ? 0 : runningHeaderHeight; }
    double bottom() const { return m_height - footerHeight; }

    void newPage()
    {
        m_pages.append(Page());
        m_y = top();
    }

    void put(const Block& block)
    {
        for (Item item : block.items) {
            item.rect.translate(0, m_y);
            m_pages.last().items.append(item);
        }
        m_y += block.height;
    }

    // The blocks on one page: a new page when they do not fit on what is left of this one.
    void place(const QList<Block>& group)
    {
        double height = 0;
        for (const Block& b : group)
            height += b.height;
        if (m_y + height > bottom() + epsilon && m_y > top() + epsilon)
            newPage();
        for (const Block& b : group)
            put(b);
    }

    void placeTable(const reports::Band& heading, const reports::Band& data)
    {
        // The column heads are the boxed objects at the foot of the heading band.
        QList<TemplateObject> headingObjects;
        QList<TemplateObject> headObjects;
        double headsTop = heading.height;
        for (const TemplateObject& o : heading.objects) {
            if (o.style.frame == Frame::Box) {
                headObjects << o;
                headsTop = std::min(headsTop, o.geometry.y);
            } else {
                headingObjects << o;
            }
        }
        const Block headingBlock = staticBlock(headingObjects, headsTop, 0, 0);
        const Block heads = staticBlock(headObjects, heading.height, 0, 0, headsTop, true);

        const int count = rows(Dataset::Results);
        QList<Block> first{headingBlock, heads};
        int row = 0;
        for (; row < std::min(count, keptRows); ++row)
            first << staticBlock(data.objects, data.height, 0, row, 0, true);
        place(first);
        for (; row < count; ++row) {
            const Block cells = staticBlock(data.objects, data.height, 0, row, 0, true);
            if (m_y + cells.height > bottom() + epsilon) {
                newPage();
                put(heads);
            }
            put(cells);
        }
    }

    // Organisation; executor's position, signature and name on one line with captions under
    // them; date. An unset value leaves its line blank; a long one wraps and its line grows.
    void placeSignature()
    {
        const ReportSettings& s = m_content.signature;
        const int text = m_fonts.index(reports::RtfFont::TimesNewRoman, 12, false);
        const int caption = m_fonts.index(reports::RtfFont::TimesNewRoman, 8, false);
        constexpr double lineHeight = 7;
        constexpr double labelWidth = 35;
        constexpr double gap = 4;
        constexpr int valueFlags = Qt::AlignLeft | Qt::AlignBottom;
        Block block;
        double y = 12;
        struct Field
        {
            double x;
            double w;
            QString value;
            QString under;
        };
        // One line of the block: its label and fields, as high as its longest value needs.
        const auto line = [&](const QString& label, const QList<Field>& fields) {
            double h = lineHeight;
            for (const Field& f : fields)
                h = std::max(h, m_fonts.textHeight(text, f.value, f.w - 2 * sidePadding, valueFlags) + 2 * topPadding);
            block.items.append(
                {QRectF(0, y, labelWidth, h), label, text, valueFlags, Frame::None, std::nullopt, std::nullopt});
            bool captions = false;
            for (const Field& f : fields) {
                block.items.append(
                    {QRectF(f.x, y, f.w, h), f.value, text, valueFlags, Frame::Underline, std::nullopt, std::nullopt});
                if (!f.under.isEmpty()) {
                    block.items.append({QRectF(f.x, y + h, f.w, 4), f.under, caption, Qt::AlignHCenter | Qt::AlignTop,
                                        Frame::None, std::nullopt, std::nullopt});
                    captions = true;
                }
            }
            y += h + (captions ? 8 : 4);
        };

        line(QStringLiteral("Организация"), {{labelWidth, m_width - labelWidth, s.organisation, {}}});
        const double part = (m_width - labelWidth - 2 * gap) / 3;
        line(QStringLiteral("Исполнитель"),
             {{labelWidth, part, s.position, QStringLiteral("(должность)")},
              {labelWidth + part + gap, part, QString(), QStringLiteral("(подпись)")},
              {labelWidth + 2 * (part + gap), part, s.executor, QStringLiteral("(фамилия, инициалы)")}});
        line(QStringLiteral("Дата"), {{labelWidth, part, s.date, {}}});
        block.height = y;
        place({block});
    }

    const ReportContent& m_content;
    Fonts m_fonts;
    double m_width;   // mm
    double m_height;  // mm
    double m_stretch; // template mm to page mm
    QList<Page> m_pages;
    double m_y = 0;
};

// A page's cells painted in few calls. The PDF writer spends a graphics state and a text object
// on every call, and a summary has tens of thousands of cells: the boxes' sides are joined into
// lines, and the glyphs of one font into runs down a column. A fill still covers the rules
// drawn before it and lies under those drawn after it; texts lie above all.
class PagePainter final
{
public:
    PagePainter(QPainter& painter, const Fonts& fonts, double px) : m_painter(painter), m_fonts(fonts), m_px(px) {}

    void paint(const QList<Item>& items)
    {
        for (const Item& item : items) {
            const QRectF r(item.rect.x() * m_px, item.rect.y() * m_px, item.rect.width() * m_px,
                           item.rect.height() * m_px);
            if (item.fill) {
                drawRules();
                m_painter.fillRect(r, *item.fill);
            }
            if (item.frame == Frame::Box) {
                addRule(m_across, r.top(), r.left(), r.right());
                addRule(m_across, r.bottom(), r.left(), r.right());
                addRule(m_down, r.left(), r.top(), r.bottom());
                addRule(m_down, r.right(), r.top(), r.bottom());
            } else if (item.frame == Frame::Underline) {
                addRule(m_across, r.bottom(), r.left(), r.right());
            }
            if (item.text.isEmpty())
                continue;
            const QRectF inner =
                r.adjusted(sidePadding * m_px, topPadding * m_px, -sidePadding * m_px, -topPadding * m_px);
            if (item.laidOut)
                m_texts.push_back({inner, TextBlock::origin(*item.laidOut, inner, item.flags), &*item.laidOut});
            else
                m_unlaid.push_back({&item, inner});
        }
        drawRules();
        drawTexts();
    }

private:
    // A side of a box or an underline: horizontal at y = `at` or vertical at x = `at`.
    struct Rule final
    {
        qint64 line; // `at` in millionths of a pixel
        double at;
        double from;
        double to;
    };
    struct Text final
    {
        QRectF cell;
        QPointF origin;
        const LaidOut* laidOut;
    };
    struct Unlaid final
    {
        const Item* item;
        QRectF inner;
    };
    // The glyphs of one font gathered into one run.
    struct Run final
    {
        QRawFont font;
        QGlyphRun::GlyphRunFlags flags;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        // The last glyph: its place (64ths of a pixel) and where a reader of the moves written
        // so far puts it (billionths of a pixel, y downwards negated as the writer has it).
        qint64 lastX;
        qint64 lastY;
        qint64 readerX;
        qint64 readerY;
    };

    // Sides on one line that touch or overlap become one line.
    static void join(std::vector<Rule>& rules, bool across, std::vector<QLineF>& lines)
    {
        std::sort(rules.begin(), rules.end(),
                  [](const Rule& a, const Rule& b) { return a.line != b.line ? a.line < b.line : a.from < b.from; });
        for (std::size_t i = 0; i < rules.size();) {
            Rule line = rules[i];
            std::size_t j = i + 1;
            for (; j < rules.size() && rules[j].line == line.line && rules[j].from <= line.to + epsilon; ++j)
                line.to = std::max(line.to, rules[j].to);
            lines.push_back(across ? QLineF(line.from, line.at, line.to, line.at)
                                   : QLineF(line.at, line.from, line.at, line.to));
            i = j;
        }
        rules.clear();
    }

    static void addRule(std::vector<Rule>& rules, double at, double from, double to)
    {
        // Sides meant to meet may differ in the last bits of their sums.
        rules.push_back({std::llround(at * 1e6), at, from, to});
    }

    void drawRules()
    {
        if (m_across.empty() && m_down.empty())
            return;
        m_lines.clear();
        join(m_across, true, m_lines);
        join(m_down, false, m_lines);
        m_painter.drawLines(m_lines.data(), static_cast<int>(m_lines.size()));
    }

    void drawTexts()
    {
        // Down the columns: from a cell to the one below, the writer moves by a short step.
        std::stable_sort(m_texts.begin(), m_texts.end(), [](const Text& a, const Text& b) {
            return a.cell.left() != b.cell.left() ? a.cell.left() < b.cell.left() : a.cell.top() < b.cell.top();
        });
        for (const Text& text : m_texts) {
            for (const QGlyphRun& glyphs : text.laidOut->glyphs)
                add(text.origin, glyphs);
        }
        for (Run& run : m_runs)
            draw(run);
        m_runs.clear();
        m_texts.clear();
        for (const Unlaid& u : m_unlaid)
            TextBlock(u.item->text, m_fonts.font(u.item->font), m_fonts.device(), u.inner.width(), u.item->flags)
                .draw(m_painter, u.inner, u.item->flags);
        m_unlaid.clear();
    }

    void add(QPointF origin, const QGlyphRun& glyphs)
    {
        const QList<quint32> indexes = glyphs.glyphIndexes();
        const QList<QPointF> positions = glyphs.positions();
        const qsizetype count = std::min(indexes.size(), positions.size());
        if (count == 0)
            return;
        const QRawFont font = glyphs.rawFont();
        // Placed as drawGlyphRun(origin, glyphs) places it, in the painter's 64ths of a pixel.
        const QPointF first = origin + positions[0];
        const qint64 x = fixed(first.x());
        const qint64 y = fixed(first.y());
        // On its own, the text's first glyph is written at its place; joined to a run, at a move
        // from the run's last glyph. A run is joined only where a reader ends up at the very same
        // place both ways, so that every glyph stays exactly where it was.
        Run* run = nullptr;
        for (auto r = m_runs.rbegin(); r != m_runs.rend() && r - m_runs.rbegin() < searchedRuns; ++r) {
            if (r->font == font && r->flags == glyphs.flags() && r->readerX + written(x - r->lastX) == written(x) &&
                r->readerY + written(r->lastY - y) == written(-y)) {
                run = &*r;
                break;
            }
        }
        if (!run) {
            m_runs.push_back({font, glyphs.flags(), {}, {}, 0, 0, 0, 0});
            run = &m_runs.back();
        }
        for (qsizetype i = 0; i < count; ++i) {
            const QPointF at = origin + positions[i];
            const qint64 gx = fixed(at.x());
            const qint64 gy = fixed(at.y());
            run->readerX += written(gx - run->lastX);
            run->readerY += written(run->lastY - gy);
            run->lastX = gx;
            run->lastY = gy;
            run->glyphs.append(indexes[i]);
            run->positions.append(at);
        }
    }

    // A glyph's place as the painter hands it to the PDF writer: in 64ths of a pixel, truncated.
    static qint64 fixed(double v) { return static_cast<int>(v * 64); }

    // A move of `sixtyfourths` as the PDF writer writes it, in billionths of a pixel: nine
    // significant digits, the rest truncated.
    static qint64 written(qint64 sixtyfourths)
    {
        const qint64 magnitude = std::abs(sixtyfourths);
        const qint64 whole = magnitude / 64;
        qint64 fraction = magnitude % 64 * 15625000;
        qint64 lost = 1;
        for (qint64 w = whole; w > 0; w /= 10)
            lost *= 10;
        fraction -= fraction % lost;
        const qint64 value = whole * 1000000000 + fraction;
        return sixtyfourths < 0 ? -value : value;
    }

    void draw(Run& run)
    {
        if (run.glyphs.isEmpty())
            return;
        QGlyphRun glyphs;
        glyphs.setRawFont(run.font);
        glyphs.setFlags(run.flags);
        glyphs.setGlyphIndexes(run.glyphs);
        glyphs.setPositions(run.positions);
        m_painter.drawGlyphRun(QPointF(), glyphs);
    }

    // Runs looked at for a text to join, the latest first.
    static constexpr std::ptrdiff_t searchedRuns = 8;

    QPainter& m_painter;
    const Fonts& m_fonts;
    double m_px;
    std::vector<Rule> m_across;
    std::vector<Rule> m_down;
    std::vector<QLineF> m_lines;
    std::vector<Text> m_texts;
    std::vector<Unlaid> m_unlaid;
    std::vector<Run> m_runs;
};

} // namespace

ReportContent reportContent(const reports::ShownCalculation& shown, const ReportSettings& signature)
{
    if (!shown.record || !shown.results)
        throw Error(QStringLiteral("Нет результатов расчета"));
    ReportContent c;
    c.report = &reports::reportTemplate(reports::templateFor(shown.manualVolumes));
    c.record = shown.record;
    c.results = shown.results;
    c.periodShown = shown.quarterly;
    c.signature = signature;
    QString line = QStringLiteral("Расчет массы сброса загрязняющих веществ");
    if (shown.record->rowCount() > 0) {
        const QString kind = shown.record->text(0, QStringLiteral("obj_name"));
        if (!kind.isEmpty())
            line += QStringLiteral(": ") + kind;
        if (shown.quarterly)
            line += QStringLiteral(", за ") + shown.record->text(0, QStringLiteral("quarter")) +
                    QStringLiteral(" квартал ") + shown.record->text(0, QStringLiteral("QYear")) +
                    QStringLiteral(" года");
    }
    c.headerLine = line;
    return c;
}

QPageLayout reportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(marginLeft, marginTop, marginRight, marginBottom), QPageLayout::Millimeter);
}

int paintReport(QPagedPaintDevice& device, const ReportContent& content)
{
    if (!content.report || !content.record || !content.results)
        throw Error(QStringLiteral("Нет данных для отчета"));
    // The orientation is the device's (the print preview offers landscape too); the rest is ours.
    QPageLayout pageLayout = reportPageLayout();
    pageLayout.setOrientation(device.pageLayout().orientation());
    device.setPageLayout(pageLayout);
    const QSizeF area = device.pageLayout().paintRect(QPageLayout::Millimeter).size();
    const double contentWidth = area.width();
    const double contentHeight = area.height();

    Layout layout(content, &device, area);
    const QList<Page> pages = layout.run();
    const Fonts& fonts = layout.fonts();
    const double px = fonts.pxPerMm();

    QPainter p;
    if (!p.begin(&device))
        throw Error(QStringLiteral("Не удалось начать печать отчета"));
    QPen pen(Qt::black);
    pen.setWidthF(lineWidth * px);
    const QFont running(QStringLiteral("Liberation Sans"), 9);
    const QString pageCount = QString::number(pages.size());
    const QRectF headerRect(0, 0, contentWidth * px, (runningHeaderHeight - 3) * px);
    const QString header =
        QFontMetricsF(running, &device).elidedText(content.headerLine, Qt::ElideRight, headerRect.width());

    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            throw Error(QStringLiteral("Не удалось начать новую страницу отчета"));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const Page& page = pages.at(i);
        if (i > 0) {
            p.setFont(running);
            p.drawText(headerRect, Qt::AlignLeft | Qt::AlignBottom, header);
            p.drawLine(QPointF(0, (runningHeaderHeight - 2) * px),
                       QPointF(contentWidth * px, (runningHeaderHeight - 2) * px));
        }
        if (page.charts && content.chartsPage) {
            p.save();
            content.chartsPage(p, QRectF(0, runningHeaderHeight * px, contentWidth * px,
                                         (contentHeight - runningHeaderHeight - footerHeight) * px));
            p.restore();
            p.setPen(pen);
        }
        PagePainter(p, fonts, px).paint(page.items);
        p.setFont(running);
        p.drawText(QRectF(0, (contentHeight - footerHeight + 2) * px, contentWidth * px, (footerHeight - 2) * px),
                   Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("Стр. %1 из %2").arg(QString::number(i + 1), pageCount));
    }
    p.end();
    return static_cast<int>(pages.size());
}

QByteArray reportPdf(const ReportContent& content, int* pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("Дренолит"));
        pdf.setTitle(content.documentTitle.isEmpty() ? reports::pdfFileName(QString()).chopped(4)
                                                     : content.documentTitle);
        const int painted = paintReport(pdf, content);
        if (pages)
            *pages = painted;
    }
    return buffer.data();
}

void writeReportPdf(const QString& path, const ReportContent& content, files::Name name)
{
    files::write(path, reportPdf(content), name);
}

} // namespace drenolit::print
