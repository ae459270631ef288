#pragma once

#include <QList>
#include <QObject>
#include <QString>

class KeywordProject;

// The automatic reports written after a run over all profiles: today's report
// of each profile in turn, in the format and into the folder the options
// name. The program's exporter writes them with the report generator
// (AutoReportWriter); tests plug in their own. No window is needed and the
// exporter shows no box: an unattended run must not stop at a box per
// profile. The window learns the outcome, with the cause of any failure,
// from finished() and tells it in one notice.
class AutoReportExporter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The formats the automatic export knows, exactly as the option holds them.
    static bool isKnownFormat(const QString& format);

    // Starts the reports of the profiles in format ("CSV", "PDF" or "HTML"),
    // ranks 0 to depth. The profiles are read at once and may be freed
    // afterwards. finished() follows from the event loop. Not while
    // isRunning(): nothing is started then.
    virtual void start(const QList<KeywordProject*>& profiles, const QString& format, const QString& folder,
                       int depth) = 0;
    virtual bool isRunning() const = 0;

    // The exporter in use; never null. setInstance(nullptr) restores the
    // program's own, which belongs to the application object.
    static AutoReportExporter* instance();
    static void setInstance(AutoReportExporter* exporter);

signals:
    // The export is over: reports written and reports that could not be;
    // cause is a rich text naming why reports could not be written (the
    // folder and its trouble, damage in the data file; empty when all were).
    void finished(int written, int failed, const QString& cause);
};
