// Build tool: draws the application icon's SVG into PNG files of the given sizes, one per size,
// into OUTPUT/<size>x<size>/apps/NAME.png (the hicolor theme's layout).
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

// Loads the SVG once and redraws it for the sizes in turn, stopping at the first that cannot be
// written; files already written stay. Exit code 2 means too few arguments, 1 a failed read or
// write.
int main(int argc, char** argv) {
    if (argc < 4) {
        QTextStream(stderr) << "usage: lorvane-icon-render SVG OUTPUT SIZE...\n";
        return 2;
    }
    // Must precede the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        QTextStream(stderr) << "lorvane-icon-render: cannot read " << argv[1] << '\n';
        return 1;
    }
    // Strips only the last suffix, so a.b.svg gives a.b.
    const QString name = QFileInfo(QString::fromLocal8Bit(argv[1])).completeBaseName();
    for (int index = 3; index < argc; ++index) {
        // Text that is not a number becomes 0, which makes a null image whose save fails below.
        const int size = QByteArray(argv[index]).toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialized pixels.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) {
            QTextStream(stderr) << "lorvane-icon-render: cannot write into " << folder << '\n';
            return 1;
        }
    }
    return 0;
}
