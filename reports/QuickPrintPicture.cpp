#include "reports/QuickPrintPicture.h"

#include "platform/PlatformPaths.h"
#include "reports/ReportLog.h"

#include <QFile>
#include <QImageReader>
#include <QSaveFile>

QString QuickPrintPicture::path(Kind kind)
{
    const char* name = kind == Kind::Profile ? "quickprint_p.png"
                       : kind == Kind::Group ? "quickprint_g.png"
                                             : "quickprint.png";
    return PlatformPaths::privateTempFolder() + QLatin1Char('/') + QLatin1String(name);
}

bool QuickPrintPicture::save(const QImage& picture, Kind kind)
{
    QSaveFile file(path(kind));
    if (file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit())
        return true;
    qCWarning(lcReport).noquote() << "cannot write the quick-print picture" << file.fileName() << file.errorString();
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
        QFile::remove(file);
    }
    return picture;
}
