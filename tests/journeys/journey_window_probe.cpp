// Windows fitted by the program's screen fit and nothing else, for the
// journeys to start many times over in little time: a notice comes and goes
// (as the program's loading notice does, so that a frame has been seen),
// then a main window opens at the size and place that a larger monitor left,
// as the program restores its own. It stays until it is ended.

#include "gui/ScreenFitFilter.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ScreenFitFilter::installOnApplication();
    QDialog notice;
    notice.setWindowTitle(QStringLiteral("Probe notice"));
    notice.resize(300, 100);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Probe window"));
    window.resize(1880, 1140);
    window.move(40, 30);
    notice.show();
    // The notice stays a moment, as the program's does while it loads.
    QTimer::singleShot(700, &app, [&] {
        notice.hide();
        window.show();
    });
    return app.exec();
}
