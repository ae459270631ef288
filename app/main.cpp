#include "app/MainWindow.h"
#include "core/options/ProgramOptions.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    int result = 0;
    {
        MainWindow window;
        window.show();
        result = app.exec();
    }
    // Saves the options a last time.
    ProgramOptions::destroyInstance();
    return result;
}
