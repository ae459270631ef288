#include "X11Session.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace {

bool hasTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

} // namespace

X11Session::X11Session()
{
    // A laptop's screen unless a run asks for another one to look at, such
    // as QUORVANE_JOURNEY_SCREEN=1920x1080.
    const QStringList asked = qEnvironmentVariable("QUORVANE_JOURNEY_SCREEN").split(QLatin1Char('x'));
    const QSize size = asked.size() == 2 ? QSize(asked.at(0).toInt(), asked.at(1).toInt()) : QSize();
    if (size.width() >= 640 && size.height() >= 480 && size.width() <= 7680 && size.height() <= 4320)
        m_screen = size;
}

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
        m_server->start(QStringLiteral("Xvfb"),
                        {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("%1x%2x24").arg(m_screen.width()).arg(m_screen.height()),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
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

QList<X11Session::Place> X11Session::readMap() const
{
    QList<Place> places;
    QFile file(m_widgetMap);
    if (!file.open(QIODevice::ReadOnly))
        return places;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& bytes : lines) {
        const QStringList fields = QString::fromUtf8(bytes).split(QLatin1Char('\t'));
        if (fields.size() < 8)
            continue;
        places.append({fields.at(0), fields.at(1), fields.at(2),
                       QRect(fields.at(3).toInt(), fields.at(4).toInt(), fields.at(5).toInt(), fields.at(6).toInt()),
                       fields.at(7)});
    }
    return places;
}

X11Session::Place X11Session::waitFor(const std::function<bool(const Place&)>& wanted, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    do {
        const QList<Place> places = readMap();
        for (const Place& place : places) {
            if (wanted(place))
                return place;
        }
        QThread::msleep(100);
    } while (timer.elapsed() < timeoutMs);
    return Place();
}

X11Session::Place X11Session::waitForNamed(const QString& titlePattern, const QString& objectName, int timeoutMs) const
{
    const QRegularExpression title(titlePattern);
    return waitFor([&](const Place& place) { return place.name == objectName && title.match(place.windowTitle).hasMatch(); },
                   timeoutMs);
}

X11Session::Place X11Session::waitForText(const QString& titlePattern, const QString& kind, const QString& text,
                                          int timeoutMs) const
{
    const QRegularExpression title(titlePattern);
    return waitFor(
        [&](const Place& place) {
            QString shown = place.text;
            shown.remove(QLatin1Char('&'));
            return (kind.isEmpty() || place.kind == kind) && shown == text && title.match(place.windowTitle).hasMatch();
        },
        timeoutMs);
}

X11Session::Place X11Session::waitForMatching(const QString& titlePattern, const QString& kind,
                                              const QString& textPattern, int timeoutMs) const
{
    const QRegularExpression title(titlePattern);
    const QRegularExpression text(textPattern);
    return waitFor(
        [&](const Place& place) {
            return (kind.isEmpty() || place.kind == kind) && text.match(place.text).hasMatch() &&
                   title.match(place.windowTitle).hasMatch();
        },
        timeoutMs);
}

QList<X11Session::Place> X11Session::placesOf(const QString& titlePattern, const QString& kind) const
{
    const QRegularExpression title(titlePattern);
    QList<Place> found;
    for (const Place& place : readMap()) {
        if (place.kind == kind && title.match(place.windowTitle).hasMatch())
            found.append(place);
    }
    return found;
}

bool X11Session::click(const Place& place) const
{
    if (!place.isValid())
        return false;
    const QPoint middle = place.rect.center();
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
                                    QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(300);
    return true;
}

bool X11Session::doubleClick(const Place& place) const
{
    return clickButton(place, {QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
}

bool X11Session::rightClick(const Place& place) const
{
    return clickButton(place, {QStringLiteral("3")});
}

bool X11Session::clickButton(const Place& place, const QStringList& clickArguments) const
{
    if (!place.isValid())
        return false;
    const QPoint middle = place.rect.center();
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("mousemove"), QString::number(middle.x()),
                                               QString::number(middle.y()), QStringLiteral("click")} +
                                       clickArguments);
    QThread::msleep(300);
    return true;
}

bool X11Session::typeInto(const QString& titlePattern, const QString& objectName, const QString& text) const
{
    if (!click(waitForNamed(titlePattern, objectName)))
        return false;
    key(QStringLiteral("ctrl+a BackSpace"));
    type(text);
    return true;
}
