/*
 * Records every URL handed to QDesktopServices for the three listed schemes instead of opening it.
 * The constructor registers this object's open slot as the handler for each scheme, and the
 * destructor removes them. Every accessor locks the same mutex as open, so each of them sees the
 * list whole.
 */
#include "tests/support/DesktopOpenRecorder.h"

#include <QDesktopServices>
#include <QMutexLocker>

namespace {
const char* const recordedSchemes[] = {"http", "https", "file"};
}

DesktopOpenRecorder::DesktopOpenRecorder()
{
    // The handler is looked up by the slot name "open", so renaming the slot stops the recording.
    for (const char* scheme : recordedSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

DesktopOpenRecorder::~DesktopOpenRecorder()
{
    // All three schemes are unset again, so later openUrl calls no longer reach a deleted object.
    for (const char* scheme : recordedSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

QList<QUrl> DesktopOpenRecorder::urls() const
{
    QMutexLocker lock(&m_mutex);
    return m_urls;
}

int DesktopOpenRecorder::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_urls.size());
}

QUrl DesktopOpenRecorder::last() const
{
    QMutexLocker lock(&m_mutex);
    return m_urls.isEmpty() ? QUrl() : m_urls.last();
}

void DesktopOpenRecorder::clear()
{
    QMutexLocker lock(&m_mutex);
    m_urls.clear();
}

void DesktopOpenRecorder::open(const QUrl& url)
{
    QMutexLocker lock(&m_mutex);
    m_urls.append(url);
}
