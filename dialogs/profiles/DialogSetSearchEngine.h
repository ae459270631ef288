#pragma once

#include "gui/StoringDialog.h"

#include <QString>
#include <QStringList>

#include <memory>

class DamageWatch;
class EngineChooser;
class Ui_DialogSetSearchEngine;

// The modal dialog in which the user chooses the engine variants of a profile
// or of a keyword group and, for a profile, the colour of each variant's line
// in the rank charts. The caller gives the current keys and colours, runs the
// dialog and, at OK, reads the new ones and stores them (a store step: the
// dialog stays open when the data file refuses them); the dialog itself
// reads and writes no stored data.
//
// Colours are written as a colour list text: entries "<engine key>:#rrggbb"
// joined by ",".
class DialogSetSearchEngine : public StoringDialog
{
    Q_OBJECT

public:
    explicit DialogSetSearchEngine(QWidget* parent = nullptr);
    ~DialogSetSearchEngine() override;

    // Rich text above the lists.
    void setLabelTitle(const QString& title);
    // Once the caller has read what the dialog shows, with reads made
    // before: when a read met damage in the data file, a line above the
    // lists gives sentence and the damage, so that what is ticked is not
    // taken for what is stored.
    void tellReadFailure(const DamageWatch& reads, const QString& sentence);
    // Builds the engine tree with these keys ticked (exact comparison; keys
    // of no catalog variant tick nothing).
    void setEngineList(const QStringList& keys);
    // Colours the ticked variants named in a colour list text; call it after
    // setEngineList. Entries for other keys and colours that cannot be read
    // are passed over.
    void setEngineColor(const QString& colorList);

    // The ticked keys in tree order.
    QStringList newEngineList() const;
    // The colour list text of the ticked variants that have a colour.
    QString newEngineColor() const;
    bool isApplyEnginesSettingsToAllProfiles() const;
    bool isApplyColorForAll() const;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_pushButtonSetColor_clicked();
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    std::unique_ptr<Ui_DialogSetSearchEngine> ui;
    // The keys given to setEngineList.
    QStringList engineList;
    EngineChooser* m_chooser = nullptr;
};
