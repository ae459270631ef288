#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QDeadlineTimer;
class QNetworkAccessManager;
class QNetworkReply;

// Fetches the first ten result pages of one keyword on one engine host, as the
// engine serves them now, and reports every result address found on them in
// page order, for the live result window. It checks no site, uses no proxy of
// the user's, no delay and no option, and stores nothing.
//
// The fetch runs on the calling (GUI) thread in nested event loops, so the
// window keeps painting; the whole fetch has one deadline that bounds every
// wait, and a page's wait ends only on its own reply.
class KeywordService : public QObject
{
    Q_OBJECT

public:
    explicit KeywordService(QObject* parent = nullptr);
    ~KeywordService() override;

    // Result page `page` (a page index "0" to "9") of keyword on the engine
    // that the host label engine names ("google.co.uk", "uk.yahoo.com",
    // "aol.com", ...); empty when the label names none of the five engines.
    static QUrl queryUrlForEngine(const QString& engine, const QString& keyword, const QString& page);

    // Fetches the ten pages and emits keywordCheckFinished exactly once before
    // it returns, also when nothing was found.
    void getTempResultsForKeyword(const QString& keyword, const QString& engine);

    static constexpr int pageCount = 10;

signals:
    void keywordCheckFinished(const QStringList& results);

private:
    static QString fetchPage(QNetworkAccessManager& manager, const QDeadlineTimer& deadline, const QString& keyword,
                             const QString& engine, int index);
    // Sends a GET and waits for its reply within the deadline; null when the
    // deadline ended the wait (the reply is then aborted) or had already passed.
    static QNetworkReply* getWithin(QNetworkAccessManager& manager, const QUrl& address,
                                    const QDeadlineTimer& deadline);
};
