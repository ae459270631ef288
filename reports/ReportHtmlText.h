#pragma once

#include <QString>

// How texts go into an HTML report safely. Profile addresses, keywords and
// found addresses come from the user, from imported files and from engine
// pages: written as they are, a "<script>" in one of them would run when the
// report is opened in a browser.
class ReportHtmlText
{
public:
    // The text as HTML text or a double-quoted attribute value.
    static QString escaped(const QString& text);

    // The relative address "folder/file" of an image beside the page, for a
    // src attribute. The folder is named after the site and the period and
    // may hold ":" ("https:__host(...)"), "#", "?" or "%", which a browser
    // would read as a scheme, a fragment, a query or an escape: those are
    // percent-encoded. Names without them are written unchanged.
    static QString imageSource(const QString& folderName, const QString& fileName);

    // True for the addresses the report links: http and https ones. Anything
    // else (a "javascript:" address, a bare text) is shown as text only.
    static bool isWebAddress(const QString& address);

private:
    static QString pathPart(const QString& name);
};
