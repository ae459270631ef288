#pragma once

// The texts users bring that are longer than forms are laid out for:
// question-style keywords (85 Latin characters is an ordinary one; CJK
// keywords take as much room at 45), keywords of 300 and 500 characters, a
// profile address of 1,500 characters, and the thirteen engine variants with
// the catalog's longest area names.

#include <QString>
#include <QStringList>

namespace LongTexts {

inline QString keyword85()
{
    return QStringLiteral("how long does it take to get a replacement passport when you lose it while on holiday");
}

inline QString keyword170()
{
    return QStringLiteral("what is the best way to compare waterproof hiking boots for wide feet from different brands "
                          "before buying them online when you cannot try them on in a shop near your home");
}

inline QString keyword300()
{
    return QStringLiteral("which waterproof walking boots for women with wide feet are the most comfortable for long "
                          "distance hiking in wet weather, how should they be cleaned and stored between trips, and "
                          "where can they be bought online with free returns and delivery to a remote village in "
                          "the highlands before next month end");
}

// A keyword of 500 characters: a question pasted whole from a forum.
inline QString keyword500()
{
    return QStringLiteral("which waterproof walking boots for women with wide feet and high arches are the most "
                          "comfortable for long distance hiking in cold and wet weather on rocky mountain trails, how "
                          "should the leather and the laces be cleaned, dried and stored between trips so that they "
                          "last for many seasons, which insoles and socks help against blisters on the first days, "
                          "and where can they be bought online with free returns, advice by telephone and "
                          "delivery to a remote village in the highlands before the next season");
}

inline QString keywordCjk45()
{
    return QStringLiteral("在国外旅行时如果不小心丢失了护照应该怎样尽快补办新的护照以及需要准备哪些材料和证件才能回国");
}

// An address of 1,500 characters: a shop's deep category page.
inline QString address1500()
{
    QString address = QStringLiteral("www.the-longest-shop-on-the-high-street.co.uk/");
    while (address.size() < 1500)
        address += QStringLiteral("outdoor-clothing-and-walking-boots/");
    address.truncate(1500);
    return address;
}

// The thirteen variants with the longest area names of the catalog.
inline QStringList longVariants()
{
    return {QStringLiteral("Google_Sao Tome and Principe_Portuguese (Portugal)"),
            QStringLiteral("Google_Trinidad and Tobago_Chinese (Traditional)"),
            QStringLiteral("Google_Saint Vincent and the Grenadines_English"),
            QStringLiteral("Google_Timor Leste_Portuguese (Portugal)"),
            QStringLiteral("Google_Hong Kong_Chinese (Traditional)"),
            QStringLiteral("Google_Gibraltar_Portuguese (Portugal)"),
            QStringLiteral("Google_Portugal_Portuguese (Portugal)"),
            QStringLiteral("Google_CentralAfricanRepublic_English"),
            QStringLiteral("Google_Sao Tome and Principe_English"),
            QStringLiteral("Google_CentralAfricanRepublic_French"),
            QStringLiteral("Google_United Arab Emirates_Persian"),
            QStringLiteral("Google_United Arab Emirates_English"),
            QStringLiteral("Google_Taiwan_Chinese (Traditional)")};
}

} // namespace LongTexts
