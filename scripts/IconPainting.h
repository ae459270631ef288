#pragma once

// What the icon-drawing scripts share: the pen, saving one picture and the
// command line. The scripts are compiled by hand (see the head of each).

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <initializer_list>

namespace icons {

using Draw = std::function<void(QPainter&)>;

// Round ends and joins: thick strokes at small sizes stay soft.
inline void roundPen(QPainter& p, const QColor& color, qreal width)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Draws on a grid x grid canvas scaled to width x height (grid 0: in pixels)
// and saves folder/name as PNG. A picture that exists already is kept unless
// force is set, so that a hand-made replacement survives a run.
inline bool savePicture(const QString& folder, const QString& name, int width, int height, const Draw& draw, bool force,
                        qreal grid = 48)
{
    const QString path = folder + QLatin1Char('/') + name;
    if (!force && QFile::exists(path)) {
        std::printf("kept %s\n", qPrintable(path));
        return true;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        if (grid > 0)
            p.scale(width / grid, height / grid);
        draw(p);
    }
    const bool saved = image.save(path, "PNG");
    std::printf("%s %s\n", saved ? "drew" : "FAILED", qPrintable(path));
    return saved;
}

// The command line: <resources folder> [--force].
struct Target
{
    QString folder;
    bool force = false;
};

inline bool readTarget(const QStringList& args, const char* program, Target* target)
{
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s <resources folder> [--force]\n", program);
        return false;
    }
    target->folder = args.at(1);
    target->force = args.contains(QStringLiteral("--force"));
    return true;
}

// One square picture of a script's list.
struct Square
{
    const char* name;
    int size;
    Draw draw;
};

// Saves every picture of the list into the target folder; false when one failed.
inline bool saveSquares(const Target& target, std::initializer_list<Square> squares)
{
    bool ok = true;
    for (const Square& square : squares)
        ok &= savePicture(target.folder, QString::fromUtf8(square.name), square.size, square.size, square.draw,
                          target.force);
    return ok;
}

} // namespace icons
