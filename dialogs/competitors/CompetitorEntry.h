#pragma once

#include <QCoreApplication>
#include <QString>

class ProfileSession;
class QWidget;

// Has the session store a competitor address the user typed for a profile. The stored forms
// cannot carry every text: an address holding "," or "( # )" is refused, and
// the user is told so, as when the store fails.
class CompetitorEntry
{
    Q_DECLARE_TR_FUNCTIONS(CompetitorEntry)

public:
    // True when the address is in the profile's list now (also when it was
    // there already, in any letter case); boxes titled title tell why not,
    // with the cause when the data file refused it (StoreChange).
    static bool store(ProfileSession* session, QWidget* parent, const QString& title, const QString& competitor,
                      const QString& url);
    // True, with a box titled title that tells why, when the stored forms
    // cannot carry the address.
    static bool refusedAddress(QWidget* parent, const QString& title, const QString& competitor);
    // The box's sentence when the data file does not take an address.
    static QString refusalText();
};
