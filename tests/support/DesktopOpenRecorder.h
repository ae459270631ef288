#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QUrl>

// Catches every address handed to QDesktopServices::openUrl for "http",
// "https" and "file" while it lives, instead of starting a browser or a file
// manager. Create it on the GUI thread; only one may live at a time.
class DesktopOpenRecorder : public QObject
{
    Q_OBJECT

public:
    DesktopOpenRecorder();
    ~DesktopOpenRecorder() override;

    QList<QUrl> urls() const;
    int count() const;
    QUrl last() const; // empty when nothing was opened
    void clear();

public slots:
    // Called by QDesktopServices; public so that the handler can reach it.
    void open(const QUrl& url);

private:
    mutable QMutex m_mutex;
    QList<QUrl> m_urls;
};
