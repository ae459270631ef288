#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class ProfileSession;
class ProxyItem;
class ProxyListFile;
class QEvent;
class QTreeWidgetItem;
class Ui_DialogProxyManage;

// The user's HTTP proxies for proxy-mode checks. The first tab lists, adds,
// removes and imports the customized proxies; the second binds each
// profile's engine variants to a proxy area, the country of a group of
// proxies. Every change goes to the data file at once: the window has no
// unsaved state, so however it is closed the data file holds what it shows.
class DialogProxyManage : public QDialog
{
    Q_OBJECT

public:
    // The area tab lists the session's profiles and binds their variants.
    DialogProxyManage(ProfileSession* session, QWidget* parent);
    ~DialogProxyManage() override;

    void loadProxies();
    void fillProxyAreaList();
    void loadProfileList();

    // What a proxy added by hand or imported is stored with; stored as is,
    // never translated, since the list and Remove all compare them.
    static QString typeHttp() { return QStringLiteral("HTTP"); }
    static QString statusNotChecked() { return QStringLiteral("Not Check"); }
    static QString methodCustomize() { return QStringLiteral("Customize"); }
    // Shown instead of a password, which never appears in the window.
    static QString passwordMask() { return QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022"); }
    // The untranslated text of an engine variant bound to no area.
    static QString noAreaText() { return QStringLiteral("No Proxy Area Assigned"); }

public slots:
    void slotFinishCheckStatus();
    void updateProxyStatus(QString address, int port, QString status);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_pushButtonAddProxy_clicked();
    void on_pushButtonRemoveProxy_clicked();
    void on_pushButtonRemoveAllCustomizedProxy_clicked();
    void on_pushButtonImportProxyFromFile_clicked();
    void slotSwitchProfileEngines(const QString& address);
    void on_pushButtonAssignProxy_clicked();
    void on_pushButtonClearAssignedProxy_clicked();
    void on_pushButtonSetProxyAreaForAll_clicked();
    void on_pushButtonResetAll_clicked();
    void on_pushButtonClose_clicked();
    void on_pushButtonCheckProxyStatus_clicked();
    void on_pushButtonCancelCheckProxyStatus_clicked();

private:
    bool storeProxy(const QString& address, int port, const QString& country, const QString& username,
                    const QString& password);
    // After proxies came or went: the list, the areas and the bindings shown
    // are read from the data file again.
    void refreshFromStore();
    // The engine rows of the current profile, read from the data file again.
    void relistEngines();
    // The proxies, owned by the caller, as the data file holds them; the
    // window says when they could not be read.
    QList<ProxyItem*> readProxies();
    // Refuses a command for the proxies of the list, under title, when the
    // list shows none.
    bool refusedForEmptyList(const QString& title);
    // Runs a change of the data file; when it is refused, a box over the
    // window, titled title, gives sentence and why.
    bool changeOrWarn(const QString& title, const QString& sentence, const std::function<bool()>& change);
    static QString areaNotSavedText();
    bool readProxyListFile(const QString& path, ProxyListFile& file);
    void tellSkippedLines(int skipped);
    QTreeWidgetItem* currentEngineRow();
    QString areaEntryOf(const QTreeWidgetItem* row) const;
    // Column 1 of an engine row: the bound country (kept as data, so that
    // no translated text is ever taken for a country) and its text.
    static QString boundArea(const QTreeWidgetItem* row);
    void showBoundArea(QTreeWidgetItem* row, const QString& area, const QString& noAreaShown);
    void showBoundAreaInEveryRow(const QString& area, const QString& noAreaShown);
    // Moves the entry from one area's value to the other's; false when the
    // data file refused a write.
    bool moveEntry(const QString& entry, const QString& fromArea, const QString& toArea);

    Ui_DialogProxyManage* m_ui;
    ProfileSession* m_session;
};
