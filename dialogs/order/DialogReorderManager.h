#pragma once

#include "gui/StoringDialog.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class Ui_DialogReorderManager;

// The window in which the user puts the profiles, and each profile's
// keywords, in an order of their own by dragging. It only collects the two
// orders; the caller stores them at OK, through a store step that keeps it
// open when the data file refuses them. The stored order counts only
// while the profile-order option asks for the customised order; otherwise a
// note says how to switch it on.
class DialogReorderManager : public StoringDialog
{
    Q_OBJECT

public:
    explicit DialogReorderManager(QWidget* parent = nullptr);
    ~DialogReorderManager() override;

    // The profile addresses in the order dragged.
    QStringList sortedProfilesList() const;
    // The keyword list as it stands on screen.
    QStringList currentKeywordsList() const;
    // Each profile's keyword order, keyed by the profile's place in
    // sortedProfilesList().
    QHash<int, QStringList> sortedKeywordsList() const;

private slots:
    void profileSelectionChanged(const QString& text);
    void on_pushButtonOK_clicked();
    void on_pushButtonCancel_clicked();

private:
    // Lists the stored orders; a read that met damage in the data file
    // lists none, and the window says why.
    void readOrders();
    // Takes the keyword list on screen as the order of the profile it shows.
    void keepShownOrder();

    std::unique_ptr<Ui_DialogReorderManager> ui;
    // Keyword names in the order wanted, by profile address rather than by
    // row: an order stays with its profile however the profiles are dragged,
    // and a profile shown again shows the order the user left it in.
    QHash<QString, QStringList> keywordOrders;
    // The profile whose keywords the keyword list shows; empty before the
    // user chose one.
    QString shownProfile;
};
