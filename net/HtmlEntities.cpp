/*
 * Converts between characters and HTML references using a table of "numeric=named" rows. The
 * numeric and named halves of a row are split off on demand. Lookups go name to number by scanning
 * the table, and number to name by arithmetic on the row index. htmlToChar first turns a name into
 * its numeric form and then reads the number. charToHtml and htmlToStr apply these per character
 * and per "&...;" stretch.
 */
#include "net/HtmlEntities.h"

#include "net/TextHelpers.h"

const char* const HTML_Char_Conversion_Table[HtmlCharConversionRows] = {
    "&#34;=&quot;",    "&#38;=&amp;",     "&#60;=&lt;",      "&#62;=&gt;",      "&#160;=&nbsp;",   "&#161;=&iexcl;",
    "&#162;=&cent;",   "&#163;=&pound;",  "&#164;=&curren;", "&#165;=&yen;",    "&#166;=&brvbar;", "&#167;=&sect;",
    "&#168;=&uml;",    "&#169;=&copy;",   "&#170;=&ordf;",   "&#171;=&laquo;",  "&#172;=&not;",    "&#173;=&shy;",
    "&#174;=&reg;",    "&#175;=&macr;",   "&#176;=&deg;",    "&#177;=&plusmn;", "&#178;=&sup2;",   "&#179;=&sup3;",
    "&#180;=&acute;",  "&#181;=&micro;",  "&#182;=&para;",   "&#183;=&middot;", "&#184;=&cedil;",  "&#185;=&sup1;",
    "&#186;=&ordm;",   "&#187;=&raquo;",  "&#188;=&frac14;", "&#189;=&frac12;", "&#190;=&frac34;", "&#191;=&iquest;",
    "&#192;=&Agrave;", "&#193;=&Aacute;", "&#194;=&Acirc;",  "&#195;=&Atilde;", "&#196;=&Auml;",   "&#197;=&Aring;",
    "&#198;=&AElig;",  "&#199;=&Ccedil;", "&#200;=&Egrave;", "&#201;=&Eacute;", "&#202;=&Ecirc;",  "&#203;=&Euml;",
    "&#204;=&Igrave;", "&#205;=&Iacute;", "&#206;=&Icirc;",  "&#207;=&Iuml;",   "&#208;=&ETH;",    "&#209;=&Ntilde;",
    "&#210;=&Ograve;", "&#211;=&Oacute;", "&#212;=&Ocirc;",  "&#213;=&Otilde;", "&#214;=&Ouml;",   "&#215;=&times;",
    "&#216;=&Oslash;", "&#217;=&Ugrave;", "&#218;=&Uacute;", "&#219;=&Ucirc;",  "&#220;=&Uuml;",   "&#221;=&Yacute;",
    "&#222;=&THORN;",  "&#223;=&szlig;",  "&#224;=&agrave;", "&#225;=&aacute;", "&#226;=&acirc;",  "&#227;=&atilde;",
    "&#228;=&auml;",   "&#229;=&aring;",  "&#230;=&aelig;",  "&#231;=&ccedil;", "&#232;=&egrave;", "&#233;=&eacute;",
    "&#234;=&ecirc;",  "&#235;=&euml;",   "&#236;=&igrave;", "&#237;=&iacute;", "&#238;=&icirc;",  "&#239;=&iuml;",
    "&#240;=&eth;",    "&#241;=&ntilde;", "&#242;=&ograve;", "&#243;=&oacute;", "&#244;=&ocirc;",  "&#245;=&otilde;",
    "&#246;=&ouml;",   "&#247;=&divide;", "&#248;=&oslash;", "&#249;=&ugrave;", "&#250;=&uacute;", "&#251;=&ucirc;",
    "&#252;=&uuml;",   "&#253;=&yacute;", "&#254;=&thorn;",  "&#255;=&yuml;"};

namespace {

QString numericPart(int row)
{
    // Each call rebuilds the row as a QString and splits it at "=": token 0 is "&#34;", token 1 is
    // "&quot;".
    return getToken(QString::fromLatin1(HTML_Char_Conversion_Table[row]), QStringLiteral("="), 0);
}

QString namedPart(int row)
{
    return getToken(QString::fromLatin1(HTML_Char_Conversion_Table[row]), QStringLiteral("="), 1);
}

// The number between "#" and ";"; false when it does not read as decimal.
bool referenceNumber(const QString& reference, int* number)
{
    bool ok = false;
    *number = copyBetween(reference, QStringLiteral("#"), QStringLiteral(";")).toInt(&ok, 10);
    return ok;
}

// Characters that stand for themselves in HTML text.
bool isPlainHtmlCharacter(ushort code)
{
    // Plain means printable ASCII other than the double quote (34), "&" (38), "<" (60) and ">"
    // (62). Control codes and anything above 126 get a reference.
    return code == 32 || code == 33 || code == 61 || (code >= 35 && code <= 37) || (code >= 39 && code <= 59) ||
           (code >= 63 && code <= 126);
}

} // namespace

QString htmlCodeToHtmlChar(const QString& namedReference)
{
    // Linear search by exact name, so "&Eacute;" and "&eacute;" give different numbers, and an
    // unknown name gives "".
    for (int row = 0; row < HtmlCharConversionRows; ++row) {
        if (namedPart(row) == namedReference)
            return numericPart(row);
    }
    return QString();
}

QString htmlCharToHtmlCode(const QString& numericReference)
{
    int number = 0;
    if (!referenceNumber(numericReference, &number))
        return QString();
    switch (number) {
    case 34:
        return namedPart(0);
    case 38:
        return namedPart(1);
    case 60:
        return namedPart(2);
    case 62:
        return namedPart(3);
    default:
        break;
    }
    // Rows 4-99 hold codes 160-255 in order, so code 233 lands on row 77, "&eacute;".
    if (number >= 160 && number <= 255)
        return namedPart(number - 156);
    return QString();
}

QChar htmlToChar(const QString& reference)
{
    // A name is first turned into its numeric form; anything else is read as numeric as it stands.
    // For example, "&copy;" becomes "&#169;", which becomes character 169.
    QString numeric = htmlCodeToHtmlChar(reference);
    if (numeric.isEmpty())
        numeric = reference;
    int number = 0;
    if (!referenceNumber(numeric, &number))
        return QLatin1Char(' ');
    // The number is wrapped into 0-65535: "&#65601;" gives code 65 and "&#-1;" gives 65535.
    return QChar(ushort(((number % 65536) + 65536) % 65536));
}

QString charToHtml(QChar character, bool named)
{
    const ushort code = character.unicode();
    // Code 0 yields no text, so a NUL in the input is dropped from strToHtml's output.
    if (code == 0)
        return QString();
    if (isPlainHtmlCharacter(code))
        return QString(character);
    // For example, "é" (233) becomes "&#233;", or "&eacute;" when named is set; a character with
    // no table row keeps the numeric form.
    const QString numeric = QStringLiteral("&#") + QString::number(code) + QLatin1Char(';');
    if (named) {
        const QString name = htmlCharToHtmlCode(numeric);
        if (!name.isEmpty())
            return name;
    }
    return numeric;
}

QString strToHtml(const QString& text, bool named)
{
    // Re-reads text whose UTF-8 bytes were taken as Latin-1 letters.
    const QString reread = QString::fromUtf8(text.toLatin1());
    // For example, "Ã©" is the bytes C3 A9 taken as Latin-1; re-read as UTF-8, these give "é",
    // which then becomes "&#233;".
    QString result;
    for (const QChar c : reread)
        result += charToHtml(c, named);
    return result;
}

QString htmlToStr(const QString& text)
{
    QString output;
    int position = 0;
    while (true) {
        const int ampersand = int(text.indexOf(QLatin1Char('&'), position));
        if (ampersand < 0)
            break;
        output += text.mid(position, ampersand - position);
        position = ampersand;
        // The stretch runs from the "&" to the next ";" even across other text: "a & b; c" becomes
        // "a" plus a blank plus " c", because "& b;" is no reference.
        const int semicolon = int(text.indexOf(QLatin1Char(';'), ampersand));
        // An "&" without a later ";" ends the scan, and the rest, including that "&", is copied
        // unchanged.
        if (semicolon < 0)
            break;
        output += htmlToChar(text.mid(ampersand, semicolon - ampersand + 1));
        position = semicolon + 1;
    }
    return output + text.mid(position);
}
