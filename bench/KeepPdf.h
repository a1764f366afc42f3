#pragma once

#include <QByteArray>
#include <QFile>

namespace drenolit::bench {

// The last PDF of a run into the file DRENOLIT_BENCH_PDF names, when it is set: two builds'
// outputs compared side by side (pdftotext) after a change to the printing.
inline void keepPdf(const QByteArray& pdf)
{
    const QString path = qEnvironmentVariable("DRENOLIT_BENCH_PDF");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        qFatal("Cannot write %s", qPrintable(path));
}

} // namespace drenolit::bench
