/*
 * Keeps one PNG per kind under a fixed name in the private temporary folder. save writes the file
 * whole through SafeFileWriter, and take reads it back and then deletes it, so each saved picture
 * is read by at most one quick print.
 */
#include "reports/QuickPrintPicture.h"

#include "core/SafeFileWriter.h"
#include "platform/PlatformPaths.h"
#include "reports/ReportLog.h"

#include <QFile>
#include <QImageReader>

QString QuickPrintPicture::path(Kind kind)
{
    // Keyword is the one kind without a suffix, and any value other than Profile and Group lands
    // on it.
    const char* name = kind == Kind::Profile ? "quickprint_p.png"
                       : kind == Kind::Group ? "quickprint_g.png"
                                             : "quickprint.png";
    return PlatformPaths::privateTempFolder() + QLatin1Char('/') + QLatin1String(name);
}

bool QuickPrintPicture::save(const QImage& picture, Kind kind)
{
    SafeFileWriter file(path(kind));
    // The chain stops at the first step that fails, so commit runs only after the whole PNG has
    // gone into the file.
    if (file.open() && picture.save(file.device(), "PNG") && file.commit())
        return true;
    qCWarning(lcReport).noquote() << "cannot write the quick-print picture" << file.path()
                                  << file.failure().systemText();
    return false;
}

QImage QuickPrintPicture::take(Kind kind)
{
    const QString file = path(kind);
    QImage picture;
    if (QFile::exists(file)) {
        // The reader refuses a picture too big to decode.
        QImageReader reader(file, "PNG");
        picture = reader.read();
        if (picture.isNull())
            qCWarning(lcReport).noquote() << "cannot read the quick-print picture" << file << reader.errorString();
        // The file is removed even when it did not read, so a broken picture is not met again by
        // the next quick print.
        QFile::remove(file);
    }
    return picture;
}
