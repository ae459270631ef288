#include "app/commands/CommandGuard.h"

#include "app/MainWindowText.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"

#include <utility>

namespace {

// Shown, untranslated, when proxy mode is on and no proxy has any area.
const QString proxyInstruction = QStringLiteral(
    "<p>Search Engines should be assigned to proxy area value first, if you update profile in proxy mode and do not "
    "assign a proxy area for your current Search Engines, the rank result will be incorrect as your expect.</p>Goto "
    "<b>Tool->Proxy Manage->Set Proxy Area</b>, then set your proxy area for Search Engines, will be "
    "alright!<br><br>Note: Quorvane is in Proxy Mode now, to disable Proxy Mode, you could click the <b>Proxy "
    "Mode</b> button which is on the toolbar once again.");

constexpr int noteShownMs = 5000;

} // namespace

CommandGuard::CommandGuard(ProfileSession* session, ProgramOptions* options, QWidget* parent,
                           std::function<bool()> checkRunning)
    : m_session(session), m_options(options), m_parent(parent), m_checkRunning(std::move(checkRunning))
{
}

bool CommandGuard::isCheckRunning() const
{
    return m_checkRunning && m_checkRunning();
}

bool CommandGuard::refusedWhileImporting()
{
    // An import writes in steps between turns of the event loop: a check, or
    // another import, started meanwhile would write into its transaction.
    if (!isImporting())
        return false;
    emit statusMessage(MainWindowText::tr("Quorvane is importing profiles now: wait until it ends or cancel it first."),
                       noteShownMs);
    return true;
}

bool CommandGuard::refusedWhileChecking()
{
    if (refusedWhileImporting())
        return true;
    // The progress slot lets events through for every result, so a command
    // can arrive while a check runs; it would cancel the running check halfway.
    if (!isCheckRunning())
        return false;
    emit statusMessage(MainWindowText::tr("Quorvane is updating rankings now: wait until it ends or cancel it first."),
                       noteShownMs);
    return true;
}

bool CommandGuard::refusedChangeWhileChecking(QWidget* over)
{
    if (refusedWhileImporting())
        return true;
    if (!isCheckRunning())
        return false;
    ModalSeam::information(
        over ? over : m_parent, MainWindowText::tr("Update Running"),
        MainWindowText::tr("Quorvane is updating rankings now. Please wait until the update finishes or cancel it "
                           "first."),
        QMessageBox::Ok);
    return true;
}

bool CommandGuard::isNoProxyAssigned() const
{
    return m_session->store()->allAssignedAreaString().isEmpty();
}

bool CommandGuard::refusedByProxyGuard()
{
    // It asks whether any proxy has any area, not about the engines concerned.
    if (!m_options->getIsProxyMode() || !isNoProxyAssigned())
        return false;
    ModalSeam::warning(m_parent, MainWindowText::tr("Proxy Area Assigned Warning"), proxyInstruction, QMessageBox::Ok);
    return true;
}
