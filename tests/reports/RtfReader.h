#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace drenolit::test {

// What a reader of the report sees in one table cell. Positions and sizes in twips.
struct RtfCellView final
{
    int left = 0;
    int right = 0;
    QString borders; // the sides drawn, of "tlbr"
    int shading = 0; // colour table index, 0 for none
    bool middle = false;
    QString merge; // "", "first" or "continued"
    QString text;
    char align = 'l'; // l, c, r, j
    int font = -1;
    int halfPoints = 0;
    bool bold = false;
};

struct RtfRowView final
{
    int top = 0; // from the top margin
    int height = 0;
    QList<RtfCellView> cells;
};

struct RtfColourView final
{
    int red = 0;
    int green = 0;
    int blue = 0;
};

// A reader for the subset of RTF the report uses: page settings, colour table, table rows with
// exact heights and cell properties, paragraphs with alignment, font, size and weight, \uN with
// its fallback skipped, \'xx in windows-1251 and \line. Written from the RTF rules, not from the
// writer, so it checks what any reader would make of the file.
struct RtfDocument final
{
    QHash<QString, int> settings; // paperw, paperh, margl, margr, margt, margb, ...
    QList<RtfColourView> colours; // index 0 is the "auto" entry
    QStringList fonts;            // by font number
    QList<RtfRowView> rows;
    bool balanced = false; // groups opened and closed, nothing after the last brace

    QStringList cellTexts() const;
    int totalHeight() const;
};

RtfDocument readRtf(const QByteArray& rtf);

} // namespace drenolit::test
