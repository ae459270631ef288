/*
 * Adds to ChartFixture's data file the helpers the viewer tests need. loadSession builds a
 * ProfileSession over the fixture's store and loads it completely. It keeps the session in
 * m_session so that the profile list it hands out stays valid. The note helpers read and write the
 * note table directly through the store's database connection. whenModal reaches dialogs started
 * with exec() by polling from a timer that the event loop runs. The destructor waits for
 * background reads before it drops the session.
 */
#include "tests/viewers/ViewerFixture.h"

#include "charts/ChartScene.h"
#include "charts/KeywordLine.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/storereads/BackgroundReads.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

ViewerFixture::ViewerFixture() = default;

ViewerFixture::~ViewerFixture()
{
    // The reads still use the store of this data file.
    waitForReads();
    m_session.reset();
}

const QList<KeywordProject*>& ViewerFixture::loadProfiles()
{
    // The list belongs to the session in m_session. A later loadProfiles or loadSession replaces
    // that session, so a reference from an earlier call must not be used after it.
    return loadSession()->profiles();
}

ProfileSession* ViewerFixture::loadSession()
{
    // Assigning the new session destroys the one from any earlier call.
    m_session = std::make_unique<ProfileSession>(store());
    m_session->loadProfiles();
    // Results are loaded by repeated slices of 1000 until resultsLoaded holds, so the session ends
    // up fully loaded, as the main window's is.
    while (!m_session->resultsLoaded())
        m_session->loadResultsSlice(1000);
    return m_session.get();
}

bool ViewerFixture::waitForReads()
{
    // qWaitFor keeps processing events while it polls, so answers queued for the GUI thread are
    // delivered during the wait. It returns false if isIdle still fails after 10000 ms.
    return QTest::qWaitFor([] { return BackgroundReads::isIdle(); }, 10000);
}

QStringList ViewerFixture::notes() const
{
    QStringList rows;
    QSqlQuery query(store()->database());
    // On a failed query the list holds only the error text, so a test's comparison prints the
    // error instead of an empty list.
    if (!query.exec(QStringLiteral("SELECT pro_url, create_date, content FROM note ORDER BY id")))
        return {query.lastError().text()};
    while (query.next())
        rows.append(QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()}.join(
            QLatin1Char('|')));
    return rows;
}

void ViewerFixture::addNote(const QString& url, const QString& day, const QString& content)
{
    QSqlQuery query(store()->database());
    query.prepare(QStringLiteral("INSERT INTO note(pro_url, create_date, content) VALUES(?, ?, ?)"));
    query.addBindValue(url);
    query.addBindValue(day);
    query.addBindValue(content);
    if (!query.exec())
        QFAIL(qPrintable(query.lastError().text()));
}

QStringList ViewerFixture::visibleLines(const ChartScene* scene)
{
    QStringList titles;
    for (const KeywordLine* line : scene->getLines()) {
        if (line->isVisible())
            titles.append(line->engineTitle());
    }
    return titles;
}

bool ViewerFixture::keepPicture(QWidget* window, const QString& name)
{
    const QPixmap picture = window->grab();
    if (picture.isNull())
        return false;
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    // With no folder set, nothing is saved and the result is true. Otherwise the result is whether
    // the PNG was written.
    return folder.isEmpty() || picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void ViewerFixture::whenModal(const char* className, std::function<void(QDialog*)> act)
{
    // The code under test runs the dialog with exec(): only the event loop
    // reaches it. A dialog that never shows is left to the test's checks.
    auto* timer = new QTimer(qApp);
    // The timer polls every 5 ms. It is parented to the application, so it outlives the caller's
    // stack frame.
    timer->setInterval(5);
    // The deadline is shared so that every copy of the lambda sees the same 5000 ms counted from
    // this call.
    auto deadline = std::make_shared<QDeadlineTimer>(5000);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, name = QByteArray(className), act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The class name must match exactly, so a subclass of the named class is not taken.
        const bool found = dialog && name == dialog->metaObject()->className() && dialog->isVisible();
        // Polling goes on until a match or the deadline. On either one the timer stops and deletes
        // itself, so act runs at most once.
        if (!found && !deadline->hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        if (found)
            act(dialog);
    });
    timer->start();
}
