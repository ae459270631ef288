#pragma once

#include <QObject>

class QNetworkReply;

// Ends a reply whose body grows beyond a limit: a result page is outside
// input, and a check must not hold a page of any size in memory. Qt keeps
// the whole body of a reply until it finishes, so the reply is aborted as
// soon as its announced or received size passes the limit, and the check
// counts as failed.
class ReplySizeLimit : public QObject
{
    Q_OBJECT

public:
    // A result page of a search engine is a few hundred kilobytes.
    static constexpr qint64 resultPageBytes = 4 * 1024 * 1024;

    ReplySizeLimit(QNetworkReply* reply, qint64 limitBytes);

    bool exceeded() const { return m_exceeded; }

private:
    void onProgress(qint64 received, qint64 total);

    QNetworkReply* m_reply = nullptr;
    qint64 m_limit = 0;
    bool m_exceeded = false;
};
