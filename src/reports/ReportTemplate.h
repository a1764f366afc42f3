#pragma once

#include "reports/RtfWriter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace drenolit::reports {

enum class Frame
{
    None,
    Underline,
    Box
}; // underline: a thin line along the bottom edge

// How an object prints: font, size, weight, alignment, frame and shading.
struct Style final
{
    RtfFont font = RtfFont::TimesNewRoman;
    int points = 12;
    bool isBold = false;
    int spacing = 0; // twips between characters
    RtfAlign align = RtfAlign::Left;
    bool isMiddle = false;
    Frame frame = Frame::None;
    std::optional<RtfColour> shading;

    Style bold() const;
    Style centred() const;
    Style right() const;
    Style justified() const;
    Style middle() const;
    Style underlined() const;
    Style boxed() const;
    Style shaded(int red, int green, int blue) const;
    Style spacedBy(int twips) const;
};

// Millimetres: x from the left margin, y from the top of the band.
struct Geometry final
{
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

// The two data sources of a template: the calculation record and the results rows.
enum class Dataset
{
    Record,
    Results
};

struct TemplateObject final
{
    enum class Kind
    {
        Text,
        Field
    };

    Kind kind = Kind::Text;
    QString content;                   // the fixed text ('\n' between lines), or the field name
    Dataset dataset = Dataset::Record; // where a field is read
    Geometry geometry;
    Style style;
    QString name; // the design name, where the templates' users address the object
};

// Title: once. PageHeader: once, below the title. Header: with the first row of the data band
// that follows it, not at all when that data source has no rows. Data: once per row.
enum class BandRole
{
    Title,
    PageHeader,
    Header,
    Data
};

struct Band final
{
    BandRole role = BandRole::Title;
    Dataset dataset = Dataset::Record; // the rows of a Data band, and of the Data band a Header heads
    double height = 0;                 // mm; the band takes it whatever is visible
    QList<TemplateObject> objects;
};

struct ReportTemplate final
{
    QString name; // frxReport1, frxReport2
    RtfPage page;
    QList<Band> bands;         // in print order
    QStringList periodObjects; // names of the objects shown only for a quarterly calculation
};

enum class TemplateKind
{
    Full,
    ManualVolumes
};

// frxReport1 (computed volumes) and frxReport2 (volumes entered by hand).
const ReportTemplate& reportTemplate(TemplateKind kind);

} // namespace drenolit::reports
