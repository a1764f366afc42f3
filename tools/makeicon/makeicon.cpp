// Renders the program's icon (SVG) into the PNG sizes of the hicolor icon theme; used at build
// time for the package: makeicon icon.svg FOLDER 16 32 ... writes FOLDER/NxN/apps/drenolit.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[])
{
    // The offscreen platform lets the tool render without a display, and it must be set before
    // QGuiApplication exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: makeicon icon.svg folder size...\n");
        return 2;
    }
    QSvgRenderer svg(args.at(1));
    if (!svg.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // Every argument after the folder is one side length; a 16 writes a 16 by 16 image under
    // FOLDER/16x16/apps.
    for (const QString& sizeText : args.mid(3)) {
        const int side = sizeText.toInt();
        // toInt gives 0 for text that is not a number. So "0", negative values and words all stop
        // the run with code 2, and the sizes written before it stay on disk.
        if (side <= 0) {
            std::fprintf(stderr, "not a size: %s\n", qPrintable(sizeText));
            return 2;
        }
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared to transparent wherever the SVG
        // draws nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, side, side));
        // The painter is ended before the image is saved, so that all drawing is finished.
        painter.end();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args.at(2)).arg(side);
        // mkpath also succeeds when the folder already exists, so repeated runs overwrite the
        // images.
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/drenolit.png"))) {
            std::fprintf(stderr, "cannot write %s/drenolit.png\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
