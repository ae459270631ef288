/*
 * Builds the help window from its form and removes the title bar's context-help button.
 */
#include "dialogs/about/DialogHelpCenter.h"

#include "ui_DialogHelpCenter.h"

DialogHelpCenter::DialogHelpCenter(QWidget* parent) : QDialog(parent, Qt::WindowFlags()), ui(new Ui_DialogHelpCenter)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

DialogHelpCenter::~DialogHelpCenter()
{
    delete ui;
}
