#pragma once

// For widget tests that look at the windows as on a laptop: the offscreen
// platform with one screen of 1366x768 at 96 dpi instead of its 800x600.
// The offscreen platform has no panels, so the work area is the whole
// screen. Header only: the test links the widgets its windows need.
//
//   QUORVANE_TEST_MAIN_ON_LAPTOP_SCREEN(TestLongTexts)

#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace LaptopScreen {

inline QSize size()
{
    return QSize(1366, 768);
}

// Points the offscreen platform at a screen of that size (or of the size
// given), described in a file of the folder given, which must live until the
// application exists.
inline bool configure(const QTemporaryDir& folder, const QSize& screen = size())
{
    if (!folder.isValid())
        return false;
    const QString path = folder.filePath(QStringLiteral("laptop-screen.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("{\"screens\": [{\"name\": \"laptop\", \"x\": 0, \"y\": 0, \"width\": %1, "
                              "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(screen.width())
                   .arg(screen.height())
                   .toLatin1());
    file.close();
    return qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=") + path.toLocal8Bit());
}

} // namespace LaptopScreen

#define QUORVANE_TEST_MAIN_ON_LAPTOP_SCREEN(TestObject)                                                                \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        const QTemporaryDir screenFolder;                                                                              \
        if (!LaptopScreen::configure(screenFolder))                                                                    \
            return 1;                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
