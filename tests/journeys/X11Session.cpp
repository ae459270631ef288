#include "X11Session.h"

#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace {

bool hasTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

} // namespace

X11Session::X11Session() = default;

X11Session::~X11Session()
{
    if (m_server) {
        m_server->terminate();
        m_server->waitForFinished(5000);
    }
}

bool X11Session::start(QString* reason)
{
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
        if (!hasTool(tool)) {
            *reason = QStringLiteral("%1 is not installed (scripts/setup installs the test tools)").arg(tool);
            return false;
        }
    }
    // A display number nobody uses: its lock file is the sign.
    for (int number = 91; number < 160; ++number) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        m_display = QStringLiteral(":%1").arg(number);
        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server->start(QStringLiteral("Xvfb"), {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("1400x900x24"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp")});
        if (!m_server->waitForStarted(5000))
            continue;
        for (int tries = 0; tries < 100; ++tries) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                return true;
            if (m_server->state() != QProcess::Running)
                break;
            QThread::msleep(50);
        }
        m_server->kill();
        m_server->waitForFinished(2000);
    }
    *reason = QStringLiteral("no X display could be started");
    return false;
}

QString X11Session::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(15000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QString X11Session::waitForWindow(const QString& titlePattern, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    do {
        const QStringList ids = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                 QStringLiteral("--name"), titlePattern})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!ids.isEmpty())
            return ids.last();
        QThread::msleep(100);
    } while (timer.elapsed() < timeoutMs);
    return QString();
}

bool X11Session::waitForWindowGone(const QString& titlePattern, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    do {
        if (run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), titlePattern})
                .isEmpty())
            return true;
        QThread::msleep(100);
    } while (timer.elapsed() < timeoutMs);
    return false;
}

void X11Session::focus(const QString& windowId) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId});
}

void X11Session::key(const QString& keys) const
{
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} +
                                       keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    QThread::msleep(150);
}

void X11Session::type(const QString& text) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    QThread::msleep(150);
}

void X11Session::click(const QString& windowId, int x, int y) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
                                    QString::number(x), QString::number(y), QStringLiteral("click"),
                                    QStringLiteral("1")});
    QThread::msleep(200);
}

void X11Session::screenshot(const QString& path) const
{
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
}
