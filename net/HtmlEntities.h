#pragma once

// Conversions between characters and HTML character references: numeric
// ("&#233;") and the named ones of the table below ("&eacute;").

#include <QChar>
#include <QString>

inline constexpr int HtmlCharConversionRows = 100;

// Each row: numeric reference, "=", named reference. Rows 0-3 are quot, amp,
// lt and gt; rows 4-99 are the Latin-1 names for the codes 160-255
// (row = code - 156).
extern const char* const HTML_Char_Conversion_Table[HtmlCharConversionRows];

// "&quot;" -> "&#34;"; "" for a name the table does not hold (names are case-sensitive).
QString htmlCodeToHtmlChar(const QString& namedReference);
// "&#169;" -> "&copy;"; "" when the number has no name or does not read.
QString htmlCharToHtmlCode(const QString& numericReference);
// The character a named or decimal numeric reference stands for; a blank otherwise.
QChar htmlToChar(const QString& reference);
// The character itself when it is safe in HTML text, else its reference
// (named where the table has a name and `named` is set). Code 0 gives "".
QString charToHtml(QChar character, bool named);
// Every character through charToHtml, after re-reading Latin-1-decoded UTF-8.
QString strToHtml(const QString& text, bool named);
// Every stretch from an "&" to the next ";" replaced by its character.
QString htmlToStr(const QString& text);
