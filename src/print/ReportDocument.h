#pragma once

#include "print/ReportSettings.h"
#include "store/SafeFile.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace drenolit::reports {
class RowSource;
struct ReportTemplate;
struct ShownCalculation;
} // namespace drenolit::reports

namespace drenolit::print {

// What the A4 report prints: the RTF report's template over the same two row sources, the line
// at the top of every page after the first, and the signature block.
struct ReportContent final
{
    const reports::ReportTemplate* report = nullptr;
    const reports::RowSource* record = nullptr;
    const reports::RowSource* results = nullptr;
    bool periodShown = false;
    QString headerLine;
    // The PDF's title; empty: the report file's name.
    QString documentTitle;
    ReportSettings signature;
    // Paints the charts page into the rectangle (device pixels); empty: no charts page.
    std::function<void(QPainter&, const QRectF&)> chartsPage;
};

// The report of a shown calculation: its template, its record and results, its header line.
ReportContent reportContent(const reports::ShownCalculation& shown, const ReportSettings& signature);

// A4 portrait with margins left 20, right 15, top 20 and bottom 20 mm.
QPageLayout reportPageLayout();

// Lays the report out on the device's pages and paints it: tables break between rows, their
// heads repeat on every page, a section's heading stays with its first rows, long texts wrap (a
// word wider than its cell breaks inside it) and push what lies below them down, and every page
// carries "Стр. N из M" at its foot. The device gets the report's page layout in its own
// orientation: portrait, or landscape when the print preview is turned. Returns the number of pages.
int paintReport(QPagedPaintDevice& device, const ReportContent& content);

// The report as the bytes of a PDF file; `pages`, when given, gets the number of its pages.
QByteArray reportPdf(const ReportContent& content, int* pages = nullptr);

// The report as a PDF file; a file already there stays untouched when the write fails. A failure
// throws drenolit::Error naming the path.
void writeReportPdf(const QString& path, const ReportContent& content, files::Name name = files::Name::Chosen);

} // namespace drenolit::print
