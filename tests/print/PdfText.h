#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace drenolit::test {

// A word of a PDF page as poppler's pdftotext places it, in points from the page's top left.
struct PdfWord final
{
    int page = 0; // from 1
    QRectF box;
    QString text;
};

struct PdfPage final
{
    double width = 0;
    double height = 0;
    QList<PdfWord> words;
    QString text; // the page's text as pdftotext reads it
};

// The pages of a PDF file read back by pdftotext, an independent reader; empty when it failed.
QList<PdfPage> readPdf(const QString& path);

} // namespace drenolit::test
