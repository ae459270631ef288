/*
 * Aborts the watched reply once its announced or received size passes the limit.
 */
#include "core/checking/ReplySizeLimit.h"

#include <QNetworkReply>

ReplySizeLimit::ReplySizeLimit(QNetworkReply* reply, qint64 limitBytes)
    : QObject(reply), m_reply(reply), m_limit(limitBytes)
{
    connect(reply, &QNetworkReply::downloadProgress, this, &ReplySizeLimit::onProgress);
}

void ReplySizeLimit::onProgress(qint64 received, qint64 total)
{
    // An unknown total is -1, leaving received to decide; the flag stops a repeat abort.
    if (m_exceeded || (received <= m_limit && total <= m_limit))
        return;
    m_exceeded = true;
    m_reply->abort();
}
