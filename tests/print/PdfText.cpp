/*
 * Reads a PDF back through poppler's pdftotext so tests can compare printed output with an
 * independent reader. readPdf first runs pdftotext with -bbox and scans its output line by line: a
 * page tag opens a new PdfPage with its size, and each later word tag adds a boxed, unescaped word
 * to the current page. It then runs pdftotext once more for each page it found to fill that page's
 * plain text. A failed first run gives empty output, so no pages are returned.
 */
#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>

namespace drenolit::test {

namespace {

// Returns the program's standard output as UTF-8, or an empty string if it has not finished within
// 60 seconds, crashed or exited non-zero; a failed run cannot be told apart from empty output.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString unescaped(QString text)
{
    // &amp; is replaced last so that an escaped entity such as "&amp;lt;" becomes "&lt;" and is
    // not decoded twice into "<".
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

} // namespace

QList<PdfPage> readPdf(const QString& path)
{
    const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QList<PdfPage> pages;
    // Static, so each pattern is compiled once; matching is per line, so this relies on each tag
    // sitting on a line of its own.
    static const QRegularExpression pageTag(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordTag(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (const QString& line : bbox.split(u'\n')) {
        const QRegularExpressionMatch page = pageTag.match(line);
        if (page.hasMatch()) {
            pages.append({page.captured(1).toDouble(), page.captured(2).toDouble(), {}, {}});
            continue;
        }
        const QRegularExpressionMatch word = wordTag.match(line);
        // Word tags seen before the first page tag are dropped, because there is no page to hold
        // them.
        if (word.hasMatch() && !pages.isEmpty()) {
            const double x0 = word.captured(1).toDouble();
            const double y0 = word.captured(2).toDouble();
            // pages.size() is the 1-based number of the page being filled, so every word on the
            // second page tag gets page 2.
            pages.last().words.append(
                {static_cast<int>(pages.size()),
                 QRectF(QPointF(x0, y0), QPointF(word.captured(3).toDouble(), word.captured(4).toDouble())),
                 unescaped(word.captured(5))});
        }
    }
    // -f and -l set to the same 1-based number restrict each run to that single page.
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString n = QString::number(i + 1);
        pages[i].text = run(QStringLiteral("pdftotext"),
                            {QStringLiteral("-f"), n, QStringLiteral("-l"), n, path, QStringLiteral("-")});
    }
    return pages;
}

} // namespace drenolit::test
