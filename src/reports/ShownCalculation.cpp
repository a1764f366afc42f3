/*
 * Derives the PDF, XLSX and CSV names from the report and exchange file names by dropping their
 * last four characters, the extension with its dot, and appending the new one.
 */
#include "reports/ShownCalculation.h"

#include "reports/ReportFiles.h"

namespace drenolit::reports {

QString pdfFileName(const QString& suffix)
{
    QString name = reportFileName(suffix);
    name.chop(4);
    return name + QStringLiteral(".pdf");
}

QString xlsxFileName(const QString& suffix)
{
    QString name = xmlFileName(suffix);
    name.chop(4);
    return name + QStringLiteral(".xlsx");
}

QString csvFileName(const QString& suffix)
{
    QString name = xmlFileName(suffix);
    name.chop(4);
    return name + QStringLiteral(".csv");
}

} // namespace drenolit::reports
