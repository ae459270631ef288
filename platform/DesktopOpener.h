#pragma once

#include <QString>
#include <QUrl>

// Hands addresses and folders to the desktop. Addresses that come from pages
// or files are opened only when they are plain web addresses.
class DesktopOpener
{
public:
    // Opens an http or https address in the browser; anything else is refused.
    static bool openWebAddress(const QUrl& address);
    static bool openWebAddress(const QString& address);
    // Opens an address found on a result page. Some engines give them
    // without a scheme ("www.example.com/page"): those are web addresses and
    // open as http. One with any scheme but http or https is refused.
    static bool openFoundAddress(const QString& address);
    // The address the browser gets for a found one (the stored text stays).
    static QUrl webAddressOfFound(const QString& address);
    // Opens a local folder (or file) in the desktop's file manager.
    static bool openFolder(const QString& folder);
    // True for an absolute http or https address with a host.
    static bool isWebAddress(const QUrl& address);
};
