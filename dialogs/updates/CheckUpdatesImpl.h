#pragma once

#include <QDialog>

#include <memory>

class CheckUpdatesWorker;
class ProgramOptions;
class QAbstractButton;
class QLabel;
class QProgressBar;
class Ui_CheckUpdates;

// The "Check updates..." sheet of the menu command: it runs its own check,
// shows its progress and closes itself when the check has ended. Escape and
// the window's close control act as Cancel, so the check's thread never goes
// while it runs.
class CheckUpdatesImpl : public QDialog
{
    Q_OBJECT

public:
    explicit CheckUpdatesImpl(ProgramOptions* options, QWidget* parent = nullptr,
                              Qt::WindowFlags flags = Qt::WindowFlags());
    ~CheckUpdatesImpl() override;

    CheckUpdatesWorker* worker() const { return m_worker; }
    QLabel* statusLabel() const;
    QProgressBar* progressBar() const;
    QAbstractButton* cancelButton() const;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void checkUpdatesWorkerFinished(bool hasUpdates, bool closedByButton);
    void beforeDisplayUpdateCenter();

private:
    std::unique_ptr<Ui_CheckUpdates> m_ui;
    CheckUpdatesWorker* m_worker = nullptr;
    bool m_checkEnded = false;
};
