/*
 * Tests the HTML entity helpers: the table pairing numeric references with names, single lookups
 * in each direction, decoding whole strings with htmlToStr, and encoding one character or a string
 * with charToHtml and strToHtml. The table test walks codes 160 to 255 through getToken and
 * compares every row's numeric half with its code. The data rows fix exact outputs, including a
 * blank for any reference that cannot be read and the UTF-8 reading of strToHtml's input.
 */
#include "net/HtmlEntities.h"

#include "net/TextHelpers.h"

#include <QtTest>

class TestHtmlEntities : public QObject
{
    Q_OBJECT

private slots:
    void tableRowsFollowTheirCodes();
    void htmlCodeToHtmlChar_data();
    void htmlCodeToHtmlChar();
    void htmlCharToHtmlCode_data();
    void htmlCharToHtmlCode();
    void htmlToStr_data();
    void htmlToStr();
    void charToHtml_data();
    void charToHtml();
    void strToHtml_data();
    void strToHtml();
};

void TestHtmlEntities::tableRowsFollowTheirCodes()
{
    QCOMPARE(QString(HTML_Char_Conversion_Table[0]), QString("&#34;=&quot;"));
    QCOMPARE(QString(HTML_Char_Conversion_Table[4]), QString("&#160;=&nbsp;"));
    QCOMPARE(QString(HTML_Char_Conversion_Table[99]), QString("&#255;=&yuml;"));
    for (int code = 160; code <= 255; ++code) {
        // Rows 4 to 99 hold codes 160 to 255 in order, so the row index is the code minus 156,
        // which agrees with the spot checks on rows 4 and 99.
        const QString row = QString::fromLatin1(HTML_Char_Conversion_Table[code - 156]);
        // getToken splits the row at '=': token 0 is the numeric reference and token 1 the name.
        QCOMPARE(getToken(row, "=", 0), QString("&#%1;").arg(code));
        // Every name turns back into its own character.
        QCOMPARE(htmlToChar(getToken(row, "=", 1)), QChar(code));
    }
}

void TestHtmlEntities::htmlCodeToHtmlChar_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("numeric");

    QTest::newRow("quot") << "&quot;"
                          << "&#34;";
    QTest::newRow("nbsp") << "&nbsp;"
                          << "&#160;";
    // Name lookup is case-sensitive and needs the leading ampersand; a miss gives an empty string.
    QTest::newRow("names are case-sensitive") << "&QUOT;"
                                              << "";
    QTest::newRow("Agrave and agrave differ") << "&Agrave;"
                                              << "&#192;";
    QTest::newRow("without ampersand") << "quot;"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestHtmlEntities::htmlCodeToHtmlChar()
{
    QFETCH(QString, named);
    QFETCH(QString, numeric);
    // The :: prefix reaches the free function, which the slot of the same name would otherwise
    // hide.
    QCOMPARE(::htmlCodeToHtmlChar(named), numeric);
}

void TestHtmlEntities::htmlCharToHtmlCode_data()
{
    QTest::addColumn<QString>("numeric");
    QTest::addColumn<QString>("named");

    // Only codes with a table row have a name; A, anything above 255, and references without '#',
    // in hexadecimal or negative all give an empty string.
    QTest::newRow("no name for A") << "&#65;"
                                   << "";
    QTest::newRow("above Latin-1") << "&#300;"
                                   << "";
    QTest::newRow("copy") << "&#169;"
                          << "&copy;";
    QTest::newRow("amp") << "&#38;"
                         << "&amp;";
    QTest::newRow("gt") << "&#62;"
                        << "&gt;";
    QTest::newRow("last row") << "&#255;"
                              << "&yuml;";
    QTest::newRow("without hash") << "&169;"
                                  << "";
    QTest::newRow("hexadecimal") << "&#xA9;"
                                 << "";
    QTest::newRow("negative") << "&#-160;"
                              << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestHtmlEntities::htmlCharToHtmlCode()
{
    QFETCH(QString, numeric);
    QFETCH(QString, named);
    QCOMPARE(::htmlCharToHtmlCode(numeric), named);
}

void TestHtmlEntities::htmlToStr_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");

    QTest::newRow("four basic names") << "a &lt;b&gt; &amp; &quot;c&quot;"
                                      << "a <b> & \"c\"";
    QTest::newRow("numeric e acute") << "caf&#233;" << QString("caf") + QChar(0xe9);
    QTest::newRow("named e acute") << "caf&eacute;" << QString("caf") + QChar(0xe9);
    QTest::newRow("capital E acute") << "&Eacute;t&eacute;" << QString(QChar(0xc9)) + "t" + QChar(0xe9);
    // A reference that cannot be read, whether hexadecimal or an unknown name, becomes a single
    // blank.
    QTest::newRow("hexadecimal gives blank") << "x&#x41;y"
                                             << "x y";
    QTest::newRow("unknown name gives blank") << "x&nosuch;y"
                                              << "x y";
    // After '&' the text up to the next ';' is taken as one reference, so '&T;' is unknown and
    // becomes a blank beside the space already there.
    QTest::newRow("stretch up to the next semicolon") << "AT&T; rocks"
                                                      << "AT  rocks";
    // An ampersand with no ';' anywhere after it stays as plain text.
    QTest::newRow("no semicolon after ampersand") << "a & b"
                                                  << "a & b";
    // Only the ampersand of &lt; has a ';' after it, so the second one is kept as it is.
    QTest::newRow("second ampersand without semicolon") << "&lt; & b"
                                                        << "< & b";
    // The number is cut to 16 bits: 65601 minus 65536 leaves 65, the code of 'A'.
    QTest::newRow("code above 16 bits wraps") << "&#65601;"
                                              << "A";
    QTest::newRow("euro") << "&#8364;" << QString(QChar(0x20ac));
    QTest::newRow("empty") << ""
                           << "";
}

void TestHtmlEntities::htmlToStr()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(::htmlToStr(html), text);
}

void TestHtmlEntities::charToHtml_data()
{
    QTest::addColumn<QChar>("character");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("numeric");

    // Characters that need escaping get their table name in named mode and &#code; in numeric
    // mode, falling back to the number when the table has no name, as for the euro sign.
    QTest::newRow("less than") << QChar('<') << "&lt;"
                               << "&#60;";
    QTest::newRow("ampersand") << QChar('&') << "&amp;"
                               << "&#38;";
    QTest::newRow("quote") << QChar('"') << "&quot;"
                           << "&#34;";
    QTest::newRow("e acute") << QChar(0xe9) << "&eacute;"
                             << "&#233;";
    QTest::newRow("euro") << QChar(0x20ac) << "&#8364;"
                          << "&#8364;";
    // Tab and delete are written as numbers in both modes, while a blank, '=', apostrophe and
    // tilde pass through unchanged.
    QTest::newRow("tab") << QChar('\t') << "&#9;"
                         << "&#9;";
    QTest::newRow("delete") << QChar(127) << "&#127;"
                            << "&#127;";
    QTest::newRow("blank") << QChar(' ') << " "
                           << " ";
    QTest::newRow("equals") << QChar('=') << "="
                            << "=";
    QTest::newRow("apostrophe") << QChar('\'') << "'"
                                << "'";
    QTest::newRow("tilde") << QChar('~') << "~"
                           << "~";
    // Code 0 produces an empty string rather than a reference.
    QTest::newRow("code 0") << QChar(0) << ""
                            << "";
}

void TestHtmlEntities::charToHtml()
{
    QFETCH(QChar, character);
    QFETCH(QString, named);
    QFETCH(QString, numeric);
    QCOMPARE(::charToHtml(character, true), named);
    QCOMPARE(::charToHtml(character, false), numeric);
}

void TestHtmlEntities::strToHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("html");

    QTest::newRow("ascii named") << "a < b & c 1" << true << "a &lt; b &amp; c 1";
    QTest::newRow("ascii numeric") << "a<b" << false << "a&#60;b";
    // UTF-8 bytes of e acute that were read as two Latin-1 letters.
    QTest::newRow("mojibake repaired") << QString::fromLatin1("caf\xc3\xa9") << true << "caf&eacute;";
    // A lone U+00E9 is not a valid UTF-8 sequence, so it turns into the replacement character
    // U+FFFD, written as &#65533;.
    QTest::newRow("real Latin-1 letter lost") << QString("caf") + QChar(0xe9) << true << "caf&#65533;";
    QTest::newRow("empty") << "" << true << "";
}

void TestHtmlEntities::strToHtml()
{
    QFETCH(QString, text);
    QFETCH(bool, named);
    QFETCH(QString, html);
    QCOMPARE(::strToHtml(text, named), html);
}

QTEST_GUILESS_MAIN(TestHtmlEntities)
#include "tst_htmlentities.moc"
