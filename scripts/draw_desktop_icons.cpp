// Renders the program's scalable desktop icon (desktop/quorvane.svg) into the PNG
// sizes of the hicolor icon theme (desktop/icons/<size>.png), for desktops
// and software centres that show no SVG. Build and run:
//   g++ -std=c++17 -fPIC $(pkg-config --cflags Qt6Gui Qt6Svg) scripts/draw_desktop_icons.cpp \
//       $(pkg-config --libs Qt6Gui Qt6Svg) -o /tmp/draw_desktop_icons
//   QT_QPA_PLATFORM=offscreen /tmp/draw_desktop_icons desktop/quorvane.svg desktop/icons

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <icon.svg> <output folder>\n", argv[0]);
        return 2;
    }
    QSvgRenderer renderer{QString::fromLocal8Bit(argv[1])};
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter);
        }
        const QString path = QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const bool saved = image.save(path, "PNG");
        std::printf("%s %s\n", saved ? "drew" : "FAILED", qPrintable(path));
        ok &= saved;
    }
    return ok ? 0 : 1;
}
