#pragma once

#include "tests/charts/ChartFixture.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class ChartScene;
class KeywordProject;
class ProfileSession;

// The data file of the chart tests (clock on 2024-01-31) with what the
// viewer windows need besides: the stored profiles loaded as the main window
// holds them, a wait for the reads the windows make off the GUI thread, and
// a way to work the modal windows they open.
class ViewerFixture : public ChartFixture
{
public:
    ViewerFixture();
    ~ViewerFixture() override;

    // The stored profiles with their keywords and newest results, loaded anew.
    const QList<KeywordProject*>& loadProfiles();
    // The session holding them, as the main window's holds what it shows.
    ProfileSession* loadSession();
    // Until every background read has been handed back; false after 10 s.
    static bool waitForReads();
    // The note table: "address|day|content" per row, in row order.
    QStringList notes() const;
    void addNote(const QString& url, const QString& day, const QString& content);

    // The engine keys of the chart's lines that show, in line order.
    static QStringList visibleLines(const ChartScene* scene);

    // The window's picture, kept as <name>.png only when QUORVANE_SCREENSHOT_DIR
    // names a folder; false when it did not paint.
    static bool keepPicture(QWidget* window, const QString& name);

    // Runs act on the next modal dialog of the class as soon as it shows.
    static void whenModal(const char* className, std::function<void(QDialog*)> act);

private:
    std::unique_ptr<ProfileSession> m_session;
};
