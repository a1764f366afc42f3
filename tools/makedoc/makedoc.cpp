// Renders an HTML text into a PDF document; used at build time for the methodology document.
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char* argv[])
{
    // The offscreen platform lets the tool run at build time without a display; it has to be set
    // before QGuiApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    // Exit code 2 means wrong arguments; 1 means a file that could not be read or written.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makedoc input.html output.pdf\n");
        return 2;
    }
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QPdfWriter pdf(args.at(2));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // Margins in millimetres, in QMarginsF order: left 25, top 20, right 15, bottom 20.
    pdf.setPageMargins(QMarginsF(25, 20, 15, 20), QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("Методические указания по расчету"));
    pdf.setCreator(QStringLiteral("Дренолит"));

    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(in.readAll()));
    doc.print(&pdf);
    // print() returns nothing, so success is judged by whether the output file exists afterwards.
    return QFile::exists(args.at(2)) ? 0 : 1;
}
