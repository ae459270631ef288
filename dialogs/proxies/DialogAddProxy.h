#pragma once

#include "gui/StoringDialog.h"

#include <QString>

class QEvent;
class Ui_DialogAddProxy;

// Asks for one HTTP proxy: address, port, country, user name and password.
// It stores nothing: the proxy manager's store step reads the getters when
// Add is pressed, and the dialog stays open with them while the data file
// refuses the proxy. The country is always one of the catalog's areas.
class DialogAddProxy : public StoringDialog
{
    Q_OBJECT

public:
    explicit DialogAddProxy(QWidget* parent);
    ~DialogAddProxy() override;

    // The getters read the controls at every call; texts come back trimmed,
    // the country exactly as listed.
    QString address() const;
    int port() const;
    QString country() const;
    QString username() const;
    QString password() const;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_pushButtonAdd_clicked();
    void on_pushButtonCancel_clicked();

private:
    void loadCountryItems();

    Ui_DialogAddProxy* m_ui;
};
