/*
 * Unit tests for the text, path, URL, dialog and number-formatting helpers from TextHelpers.h, run
 * by Qt Test with data-driven rows. initTestCase fixes the default locale to C and points the
 * desktop URL handlers at an in-process recorder, so any open request is captured instead of
 * launching an application. cleanup runs after every test function and undoes both the locale
 * changes made by the formatting tests and the recorded URLs, so the tests can run in any order.
 * Each `_data` function builds a table of named rows, and the test function with the same name
 * fetches one row at a time and compares the helper's result.
 */
#include "net/TextHelpers.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <climits>

// Records what the desktop would have been asked to open.
class OpenRecorder : public QObject
{
    Q_OBJECT
public:
    // URLs in the order the desktop services handed them over; cleanup empties it between tests.
    QList<QUrl> opened;
public slots:
    // Registered by name as the handler slot, so QDesktopServices calls it with the URL instead of
    // starting an external program.
    void record(const QUrl& url) { opened.append(url); }
};

// Test object whose private slots Qt Test discovers and runs; `_data` slots supply rows for the
// slot of the same name.
class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void copyText_data();
    void copyText();
    void copyBetweenMarks_data();
    void copyBetweenMarks();
    void tokens_data();
    void tokens();

    void fileNameParts_data();
    void fileNameParts();
    void extractFilePathResolvesRelativePaths();
    void changeFileExtKeepsBaseName();
    void cleanFileName_data();
    void cleanFileName();
    void uniqueFileNameNumbersTakenNames();
    void replaceBackslashWith_();

    void urlChecks_data();
    void urlChecks();
    void getPathAndQuery_data();
    void getPathAndQuery();
    void cleanURL_data();
    void cleanURL();

    void openUrlHandsOnlyWebAddressesToTheDesktop_data();
    void openUrlHandsOnlyWebAddressesToTheDesktop();
    void openFileAndDirectoryUseLocalFileUrls();
    void showModalDialogReturnsResultWhenHidden();

    void calculePercent_data();
    void calculePercent();
    void floatToStrFollowsDefaultLocale_data();
    void floatToStrFollowsDefaultLocale();
    void intToMinLength_data();
    void intToMinLength();
    void fileSizeToString_data();
    void fileSizeToString();
    void secondsToHMS_data();
    void secondsToHMS();
    void secondsToHMS_formatted_data();
    void secondsToHMS_formatted();
    void multiLineToSingleLine_data();
    void multiLineToSingleLine();

private:
    // Owned by the test object so that the handler pointer given to QDesktopServices stays valid
    // for every test.
    OpenRecorder m_recorder;
};

void TestTextHelpers::initTestCase()
{
    // The C locale gives '.' decimals and no group separators, which the expected number strings
    // rely on unless a row sets its own locale.
    QLocale::setDefault(QLocale::c());
    // Handlers for file, javascript and mailto are registered too, so a helper that wrongly passed
    // such a URL on would show up in the recorder instead of opening something.
    for (const char* scheme : {"http", "https", "file", "javascript", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_recorder, "record");
}

void TestTextHelpers::cleanup()
{
    // The locale tests call QLocale::setDefault per row, so the C locale is restored here to keep
    // later tests independent of row order.
    QLocale::setDefault(QLocale::c());
    m_recorder.opened.clear();
}

void TestTextHelpers::copyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("expected");

    // Positions are zero based and `to` is exclusive: 2..4 of "abcdef" gives "cd".
    QTest::newRow("inside") << "abcdef" << 2 << 4 << "cd";
    QTest::newRow("to past end") << "abcdef" << 2 << 99 << "cdef";
    QTest::newRow("from after to") << "abcdef" << 4 << 2 << "";
    QTest::newRow("from at end") << "abcdef" << 6 << 9 << "";
    // A negative `from` is clamped to 0, so -3..2 gives the same "ab" as 0..2.
    QTest::newRow("negative from") << "abcdef" << -3 << 2 << "ab";
    // -1 is what QString::indexOf returns on a miss, and a range ending there must come out empty.
    QTest::newRow("failed search as to") << "abcdef" << 0 << -1 << "";
    QTest::newRow("both negative") << "abcdef" << -5 << -2 << "abcd";
    QTest::newRow("both negative, -to is the length") << "abcdef" << -9 << -6 << "";
    QTest::newRow("both negative, -to beyond length") << "abcdef" << -9 << -7 << "abcdef";
    QTest::newRow("empty range") << "abcdef" << 0 << 0 << "";
    QTest::newRow("empty text") << "" << 0 << 5 << "";
    // Extreme bounds must clamp without overflow and return the whole text.
    QTest::newRow("extreme bounds") << "abcdef" << INT_MIN << INT_MAX << "abcdef";
    // "en" has no '_', so indexOf gives -1 and the language part copied is empty, matching the
    // failed-search row.
    QTest::newRow("locale name without underscore") << "en" << 0 << int(QString("en").indexOf('_')) << "";
    QTest::newRow("locale name language") << "pt_BR" << 0 << 2 << "pt";
}

void TestTextHelpers::copyText()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, expected);
    const QString original = text;
    QCOMPARE(copy(text, from, to), expected);
    // The helper must leave its argument untouched.
    QCOMPARE(text, original);
}

void TestTextHelpers::copyBetweenMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("startMark");
    QTest::addColumn<QString>("endMark");
    QTest::addColumn<QString>("expected");

    // The end mark is searched from one character after the start mark, so the "]" right after "["
    // is skipped and the match ends at the last "]", giving "]b".
    QTest::newRow("end mark right after start") << "a[]b]"
                                                << "["
                                                << "]"
                                                << "]b";
    // Only the first start mark is used; the result stops at the first end mark after it.
    QTest::newRow("first start mark wins") << "x=1;y=2;x=3;"
                                           << "x="
                                           << ";"
                                           << "1";
    // An end mark that appears only before the start mark is never found, so the result is empty.
    QTest::newRow("end mark only before start") << "]a[b"
                                                << "["
                                                << "]"
                                                << "";
    QTest::newRow("no start mark") << "abc"
                                   << "["
                                   << "]"
                                   << "";
    QTest::newRow("start mark at the end") << "ab["
                                           << "["
                                           << "]"
                                           << "";
    QTest::newRow("empty text") << ""
                                << "["
                                << "]"
                                << "";
    QTest::newRow("translation file") << "Lorv_pt.qm"
                                      << "Lorv_"
                                      << ".qm"
                                      << "pt";
    // After "Lorv_" the search for ".qm" starts one character later, at "qm", so it fails and the
    // result is empty.
    QTest::newRow("translation file without code") << "Lorv_.qm"
                                                   << "Lorv_"
                                                   << ".qm"
                                                   << "";
    QTest::newRow("attribute value") << "caption=\"Quorvane\" version=\"3.6\""
                                     << "version=\""
                                     << "\""
                                     << "3.6";
}

void TestTextHelpers::copyBetweenMarks()
{
    QFETCH(QString, text);
    QFETCH(QString, startMark);
    QFETCH(QString, endMark);
    QFETCH(QString, expected);
    QCOMPARE(copyBetween(text, startMark, endMark), expected);
}

void TestTextHelpers::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("pieces"); // indexes 0.. then count, then -1

    // Separators next to each other produce an empty piece between them, so "a..b" has three
    // pieces.
    QTest::newRow("empty piece in the middle") << "a..b"
                                               << "." << 3 << QStringList{"a", "", "b", "", ""};
    QTest::newRow("no separator") << "abc"
                                  << "." << 1 << QStringList{"abc", "", ""};
    // Empty text still counts as one (empty) piece.
    QTest::newRow("empty text") << ""
                                << "." << 1 << QStringList{"", "", ""};
    // A trailing separator adds an empty last piece, giving a count of 2 for "a.".
    QTest::newRow("trailing separator") << "a."
                                        << "." << 2 << QStringList{"a", "", "", ""};
    // A separator longer than one character is matched as a whole.
    QTest::newRow("long separator") << "a||b"
                                    << "||" << 2 << QStringList{"a", "b", "", ""};
}

void TestTextHelpers::tokens()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(int, count);
    QFETCH(QStringList, pieces);
    // Each index below the count must give its piece, and the count itself, -1 and INT_MAX must
    // all give an empty string.
    QCOMPARE(getTokenCount(text, separator), count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(getToken(text, separator, i), pieces.at(i));
    QCOMPARE(getToken(text, separator, count), QString());
    QCOMPARE(getToken(text, separator, -1), QString());
    QCOMPARE(getToken(text, separator, INT_MAX), QString());
}

void TestTextHelpers::fileNameParts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("extension");

    QTest::newRow("absolute") << "/a/b/c.txt"
                              << "c.txt"
                              << ".txt";
    // Only the last suffix counts as the extension, so "report.tar.gz" gives ".gz".
    QTest::newRow("two suffixes") << "/a/report.tar.gz"
                                  << "report.tar.gz"
                                  << ".gz";
    QTest::newRow("bare name") << "readme"
                               << "readme"
                               << "";
    // A dot in a folder name does not make an extension for the file.
    QTest::newRow("dot in folder only") << "/a.d/readme"
                                        << "readme"
                                        << "";
    // A name ending in a dot has no extension.
    QTest::newRow("trailing dot") << "/a/x."
                                  << "x."
                                  << "";
    // A path ending in a slash has an empty file name.
    QTest::newRow("ends with slash") << "/a/b/"
                                     << ""
                                     << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestTextHelpers::fileNameParts()
{
    QFETCH(QString, path);
    QFETCH(QString, fileName);
    QFETCH(QString, extension);
    QCOMPARE(extractFileName(path), fileName);
    QCOMPARE(extractFileExt(path), extension);
    // validPath is expected to turn every backslash back into a forward slash, so replacing '/'
    // with '\' and calling it must give the original path.
    QCOMPARE(validPath(QString(path).replace('/', '\\')), path);
}

void TestTextHelpers::extractFilePathResolvesRelativePaths()
{
    // The current folder is moved into a fresh temporary folder so that relative results have a
    // known base.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // Read back from QDir instead of reusing dir.path(), so the expected prefix has the same form
    // the helper sees.
    const QString current = QDir::currentPath();

    QCOMPARE(extractFilePath("/a/b/c.txt"), QString("/a/b"));
    QCOMPARE(extractFilePath("/c.txt"), QString("/"));
    // ".." is collapsed: /a/b/../c becomes /a/c.
    QCOMPARE(extractFilePath("/a/b/../c/x.db"), QString("/a/c"));
    // Relative paths are resolved against the current folder.
    QCOMPARE(extractFilePath("rel/x.txt"), current + "/rel");
    QCOMPARE(extractFilePath("x.txt"), current);
    // An empty path gives the current folder itself.
    QCOMPARE(extractFilePath(""), current);
    // Resolving a path must not create the folder it names.
    QVERIFY(!QFileInfo::exists(current + "/rel"));

    // Restores the folder so later tests run in the folder they started in.
    QVERIFY(QDir::setCurrent(previous));
}

void TestTextHelpers::changeFileExtKeepsBaseName()
{
    // Unlike extractFileExt, the whole ".tar.gz" tail is replaced here, leaving "report" plus the
    // new extension.
    QCOMPARE(changeFileExt("/a/report.tar.gz", ".zip"), QString("/a/report.zip"));
    QCOMPARE(changeFileExt("/x", ".txt"), QString("/x.txt"));
    // An empty extension removes the old one.
    QCOMPARE(changeFileExt("/a/b.txt", ""), QString("/a/b"));
    // The extension is appended as given, with no dot added, and a relative name is made absolute
    // against the current folder.
    QCOMPARE(changeFileExt("b.txt", "csv"), QDir::currentPath() + "/bcsv");
}

void TestTextHelpers::cleanFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");

    QTest::newRow("colon and tab") << "a:b\tc"
                                   << " "
                                   << "a b c";
    QTest::newRow("clean name unchanged") << "plain name.txt"
                                          << " "
                                          << "plain name.txt";
    // Each of the fifteen listed characters (path separators, reserved punctuation and control
    // characters) is replaced, one replacement per character.
    QTest::newRow("all fifteen") << QString("\\/:*?\"<>|\n\a\f\r\t\v") << "_" << QString(15, '_');
    // An empty replacement simply deletes the forbidden characters.
    QTest::newRow("empty replacement") << "a/b"
                                       << ""
                                       << "ab";
    QTest::newRow("longer replacement") << "a?b?"
                                        << "-x-"
                                        << "a-x-b-x-";
    // Inserted text is not scanned again, so the colons in the replacement survive and each ':'
    // becomes "::".
    QTest::newRow("replacement holding a forbidden character") << "a::b"
                                                               << "::"
                                                               << "a::::b";
    QTest::newRow("empty name") << ""
                                << " "
                                << "";
}

void TestTextHelpers::cleanFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    // The leading :: picks the free helper rather than this test slot of the same name.
    QCOMPARE(::cleanFileName(name, replacement), expected);
}

void TestTextHelpers::uniqueFileNameNumbersTakenNames()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    auto touch = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };

    // A name that does not exist comes back unchanged, even when its folder does not exist.
    QCOMPARE(uniqueFileName("no/such/file.txt"), QString("no/such/file.txt"));
    QCOMPARE(uniqueFileName(root + "/free.txt"), root + "/free.txt");

    // Counting starts at 1 and skips any name already in use: (1) is a file and (2) a folder, so
    // (3) is the first free one.
    QVERIFY(touch(root + "/report.tar.gz"));
    QVERIFY(touch(root + "/report(1).tar.gz"));
    QVERIFY(QDir(root).mkdir("report(2).tar.gz")); // a folder counts as taken
    // The counter goes in front of the whole ".tar.gz" tail, not only before ".gz".
    QCOMPARE(uniqueFileName(root + "/report.tar.gz"), root + "/report(3).tar.gz");

    QVERIFY(touch(root + "/readme"));
    // A name without a dot gets the counter followed by a dot.
    QCOMPARE(uniqueFileName(root + "/readme"), root + "/readme(1).");

    // The '%' in the name is kept literally and is not treated as a format placeholder.
    QVERIFY(touch(root + "/50%2.txt"));
    QCOMPARE(uniqueFileName(root + "/50%2.txt"), root + "/50%2(1).txt");
    // Finding a free name does not create the file.
    QVERIFY(!QFileInfo::exists(root + "/50%2(1).txt"));
}

void TestTextHelpers::replaceBackslashWith_()
{
    // Each '/' becomes '_', so "site/shop/" gives "site_shop_".
    QCOMPARE(::replaceBackslashWith_("site/shop/"), QString("site_shop_"));
    // Backslashes are left as they are.
    QCOMPARE(::replaceBackslashWith_("a\\b"), QString("a\\b"));
    QCOMPARE(::replaceBackslashWith_(""), QString());
}

void TestTextHelpers::urlChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("http");
    QTest::addColumn<bool>("rtmp");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("validWithRtmp");

    // `http` and `rtmp` check only the scheme prefix; `valid` also needs a usable host, and
    // `validWithRtmp` additionally accepts rtmp.
    QTest::newRow("http") << "http://example.com/x?y=1" << true << false << true << true;
    QTest::newRow("https refused") << "https://example.com/" << false << false << false << false;
    QTest::newRow("upper-case scheme") << "HTTP://example.com/" << false << false << false << false;
    QTest::newRow("bare host") << "example.com" << false << false << false << false;
    QTest::newRow("rtmp") << "rtmp://example.com/live" << false << true << false << true;
    // The prefix check passes, but the blank in the host makes both validURL calls fail.
    QTest::newRow("http with broken host") << "http://exa mple.com/" << true << false << false << false;
    QTest::newRow("empty") << "" << false << false << false << false;
}

void TestTextHelpers::urlChecks()
{
    QFETCH(QString, text);
    QFETCH(bool, http);
    QFETCH(bool, rtmp);
    QFETCH(bool, valid);
    QFETCH(bool, validWithRtmp);
    QCOMPARE(isHttpURL(text), http);
    QCOMPARE(isRtmpURL(text), rtmp);
    QCOMPARE(validURL(text, false), valid);
    QCOMPARE(validURL(text, true), validWithRtmp);
}

void TestTextHelpers::getPathAndQuery_data()
{
    QTest::addColumn<QUrl>("address");
    QTest::addColumn<QString>("expected");

    // The path is set after construction so that its blank has to be percent-encoded in the
    // result.
    QUrl withBlank("http://example.com");
    withBlank.setPath("/a b/c.php");
    withBlank.setQuery("x=1");
    withBlank.setFragment("top");
    // The result holds the encoded path, query and fragment but no scheme or host.
    QTest::newRow("blank, query and fragment") << withBlank << "/a%20b/c.php?x=1#top";
    // With neither path nor query the result is empty rather than "/".
    QTest::newRow("no path, no query") << QUrl("http://example.com") << "";
    QTest::newRow("query only") << QUrl("http://example.com?x=1") << "?x=1";
    QTest::newRow("plain path") << QUrl("http://example.com/updates/file.update") << "/updates/file.update";
    QTest::newRow("empty address") << QUrl() << "";
}

void TestTextHelpers::getPathAndQuery()
{
    QFETCH(QUrl, address);
    QFETCH(QString, expected);
    QCOMPARE(::getPathAndQuery(address), expected);
}

void TestTextHelpers::cleanURL_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Escapes before the '?' are decoded.
    QTest::newRow("escape in path") << "http://h/a%20b"
                                    << "http://h/a b";
    // When the only escapes are in the query, the text is returned untouched.
    QTest::newRow("escapes only in query") << "http://h/a?x=%20&y=%41"
                                           << "http://h/a?x=%20&y=%41";
    // Once the path holds an escape, the query's escapes are decoded as well.
    QTest::newRow("escapes both sides") << "http://h/%41?x=%20"
                                        << "http://h/A?x= ";
    // The output is decoded again: "%25" gives "%", and the "%41" that follows becomes "A".
    QTest::newRow("double decode") << "a%2541"
                                   << "aA";
    // A '%' with no code after it ends the text and is turned into a NUL character; the rows below
    // fix the results for unreadable, missing and signed codes.
    QTest::newRow("percent at the end") << "ab%" << QString("ab") + QChar(0);
    QTest::newRow("unreadable code") << "%zz" << QString(QChar(0));
    QTest::newRow("only percents") << "%%%" << QString(QChar(0));
    // A one-digit code is still read: "%4" becomes the character with code 4.
    QTest::newRow("short code at the end") << "x%4" << QString("x") + QChar(4);
    QTest::newRow("signed code") << "%-1x" << QString(QChar(0)) + "x";
    QTest::newRow("no escape") << "http://h/a"
                               << "http://h/a";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTextHelpers::cleanURL()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(::cleanURL(text), expected);
}

void TestTextHelpers::openUrlHandsOnlyWebAddressesToTheDesktop_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");

    // Both web schemes are handed to the desktop, which here means the recorder.
    QTest::newRow("http") << "http://example.com/about" << true;
    QTest::newRow("https") << "https://example.com/" << true;
    // Any other scheme, or an empty address, makes openUrl return false without reaching the
    // desktop.
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("mail") << "mailto:a@example.com" << false;
    QTest::newRow("empty") << "" << false;
}

void TestTextHelpers::openUrlHandsOnlyWebAddressesToTheDesktop()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    QCOMPARE(openUrl(address), opened);
    // When opened, exactly one URL equal to the given address must have been recorded.
    if (opened)
        QCOMPARE(m_recorder.opened, QList<QUrl>{QUrl(address)});
    else
        QVERIFY(m_recorder.opened.isEmpty());
}

void TestTextHelpers::openFileAndDirectoryUseLocalFileUrls()
{
    // The '#' in the file name would start a fragment in a plain URL string; the recorded URL must
    // equal QUrl::fromLocalFile, which keeps it in the path.
    QVERIFY(openFile("/tmp/some folder/a#b.txt"));
    QVERIFY(openDirectory("/tmp/some folder"));
    QCOMPARE(m_recorder.opened.size(), 2);
    QCOMPARE(m_recorder.opened.at(0), QUrl::fromLocalFile("/tmp/some folder/a#b.txt"));
    QCOMPARE(m_recorder.opened.at(1), QUrl::fromLocalFile("/tmp/some folder"));
    // An empty folder path is refused and records nothing.
    QVERIFY(!openDirectory(""));
    QVERIFY(!isWindowsVista());
}

void TestTextHelpers::showModalDialogReturnsResultWhenHidden()
{
    QDialog dialog;
    // The timer uses the dialog as its context, so the dialog is still alive when it calls done
    // and the result can be returned.
    QTimer::singleShot(20, &dialog, [&dialog] { dialog.done(QDialog::Accepted); });
    QCOMPARE(showModalDialog(&dialog), int(QDialog::Accepted));
    // The dialog must be hidden again once showModalDialog returns.
    QVERIFY(!dialog.isVisible());

    auto* doomed = new QDialog;
    // Deleting the dialog while it is shown must make showModalDialog return 0; the timer uses the
    // dialog as its context, so it fires only while the dialog still exists.
    QTimer::singleShot(20, doomed, [doomed] { delete doomed; });
    QCOMPARE(showModalDialog(doomed), 0);
    // A null dialog gives 0 without showing anything.
    QCOMPARE(showModalDialog(static_cast<QDialog*>(nullptr)), 0);
}

void TestTextHelpers::calculePercent_data()
{
    QTest::addColumn<float>("part");
    QTest::addColumn<float>("total");
    QTest::addColumn<float>("expected");

    const float third = 1.0f / 3.0f;
    // A zero total gives 0 instead of dividing by zero, whatever the part is.
    QTest::newRow("zero total") << 5.0f << 0.0f << 0.0f;
    QTest::newRow("zero over zero") << 0.0f << 0.0f << 0.0f;
    // The expected value is computed in float: 1/3 as a float, times 100.
    QTest::newRow("single-precision third") << 1.0f << 3.0f << third * 100.0f;
    QTest::newRow("quarter") << 50.0f << 200.0f << 25.0f;
    QTest::newRow("negative") << -1.0f << 4.0f << -25.0f;
}

void TestTextHelpers::calculePercent()
{
    QFETCH(float, part);
    QFETCH(float, total);
    QFETCH(float, expected);
    const float result = ::calculePercent(part, total);
    QCOMPARE(result, expected);
    // Only the one-third row is checked against the double value, because only there do the float
    // and double results differ.
    if (part == 1.0f && total == 3.0f)
        QVERIFY(double(result) != 100.0 / 3.0); // not computed in double
}

void TestTextHelpers::floatToStrFollowsDefaultLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    const QLocale c = QLocale::c();
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    QTest::newRow("C two decimals") << c << 1.5f << 2 << "1.50";
    QTest::newRow("C no group separator") << c << 1234.5f << 2 << "1234.50";
    // The default locale decides both the group and the decimal separator: en_US gives "1,234.50"
    // and de_DE "1.234,50".
    QTest::newRow("en_US group separator") << us << 1234.5f << 2 << "1,234.50";
    QTest::newRow("de_DE separators") << de << 1234.5f << 2 << "1.234,50";
    // The float is widened to double before formatting, so ten decimals show the stored value of
    // 0.1f, 0.1000000015.
    QTest::newRow("widened float") << c << 0.1f << 10 << "0.1000000015";
    QTest::newRow("negative value") << c << -3.14159f << 3 << "-3.142";
    QTest::newRow("zero decimals") << c << 2.0f << 0 << "2";
    // A negative decimal count is treated like zero.
    QTest::newRow("negative decimals") << c << 2.0f << -1 << "2";
}

void TestTextHelpers::floatToStrFollowsDefaultLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(float, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    // Changed per row; cleanup puts the C locale back afterwards.
    QLocale::setDefault(locale);
    QCOMPARE(floatToStr(value, decimals), expected);
}

void TestTextHelpers::intToMinLength_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minLength");
    QTest::addColumn<QString>("expected");

    QTest::newRow("padded") << 5 << 3 << "005";
    // Zeros are added in front of the whole text, sign included, so -5 padded to 3 gives "0-5".
    QTest::newRow("negative padded before sign") << -5 << 3 << "0-5";
    QTest::newRow("longer number") << 1234 << 2 << "1234";
    // A zero or negative minimum length adds no padding.
    QTest::newRow("zero length") << 7 << 0 << "7";
    QTest::newRow("negative length") << 7 << -3 << "7";
    QTest::newRow("zero") << 0 << 2 << "00";
    // INT_MIN's eleven characters are padded to twelve with one leading zero.
    QTest::newRow("smallest int") << INT_MIN << 12 << "0-2147483648";
}

void TestTextHelpers::intToMinLength()
{
    QFETCH(int, value);
    QFETCH(int, minLength);
    QFETCH(QString, expected);
    QCOMPARE(::intToMinLength(value, minLength), expected);
}

void TestTextHelpers::fileSizeToString_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("expected");

    const QLocale c = QLocale::c();
    // Values are shown with two decimals and a unit; a value equal to 1024 stays in the smaller
    // unit, and only larger values move up.
    QTest::newRow("zero") << c << 0 << "0.00 bytes";
    QTest::newRow("limit stays in bytes") << c << 1024 << "1024.00 bytes";
    // 1025 / 1024 rounds to "1.00 KB".
    QTest::newRow("just above") << c << 1025 << "1.00 KB";
    // 1048576 is exactly 1024 * 1024, so it stays "1024.00 KB"; one byte more moves to MB.
    QTest::newRow("a mebibyte in KB") << c << 1048576 << "1024.00 KB";
    QTest::newRow("just above a mebibyte") << c << 1048577 << "1.00 MB";
    // 2147483647 / 1024^3 is about 1.99999, which rounds to "2.00 GB".
    QTest::newRow("largest int") << c << INT_MAX << "2.00 GB";
    QTest::newRow("negative stays in bytes") << c << -5 << "-5.00 bytes";
    // The default locale groups digits here too.
    QTest::newRow("en_US groups") << QLocale(QLocale::English, QLocale::UnitedStates) << 1048576 << "1,024.00 KB";
}

void TestTextHelpers::fileSizeToString()
{
    QFETCH(QLocale, locale);
    QFETCH(int, size);
    QFETCH(QString, expected);
    QLocale::setDefault(locale);
    QCOMPARE(::fileSizeToString(size), expected);
}

void TestTextHelpers::secondsToHMS_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("shortForm");
    QTest::addColumn<bool>("keepNegative");
    QTest::addColumn<QString>("expected");

    // 3725 = 1*3600 + 2*60 + 5, giving "1h 2m 5s".
    QTest::newRow("long") << 3725 << false << false << "1h 2m 5s";
    QTest::newRow("long zero") << 0 << false << false << "0h 0m 0s";
    QTest::newRow("short") << 3725 << true << false << "1h2m5s";
    // The short form leaves out parts that are zero and all blanks, so zero seconds give an empty
    // string.
    QTest::newRow("short hours only") << 3600 << true << false << "1h";
    QTest::newRow("short zero") << 0 << true << false << "";
    // Without keepNegative a negative value shows as zero.
    QTest::newRow("negative dropped") << -5 << false << false << "0h 0m 0s";
    QTest::newRow("negative kept") << -5 << false << true << "0h 0m -5s";
    // With keepNegative each part carries the sign: -3725 gives -1h, -2m and -5s.
    QTest::newRow("negative kept short") << -3725 << true << true << "-1h-2m-5s";
    // INT_MAX = 596523*3600 + 847, and 847 s is 14m 7s; INT_MIN has one more second, giving 14m
    // 8s.
    QTest::newRow("largest int") << INT_MAX << false << false << "596523h 14m 7s";
    QTest::newRow("smallest int kept") << INT_MIN << false << true << "-596523h -14m -8s";
}

void TestTextHelpers::secondsToHMS()
{
    QFETCH(int, seconds);
    QFETCH(bool, shortForm);
    QFETCH(bool, keepNegative);
    QFETCH(QString, expected);
    QCOMPARE(::secondsToHMS(seconds, shortForm, keepNegative), expected);
}

void TestTextHelpers::secondsToHMS_formatted_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("hideZeroHours");
    QTest::addColumn<bool>("hideZeroMinutes");
    QTest::addColumn<bool>("keepNegative");
    QTest::addColumn<QString>("expected");

    // Minutes and seconds are padded to two digits, hours are not.
    QTest::newRow("full") << 3725 << ":" << false << false << false << "1:02:05";
    QTest::newRow("zero hours shown") << 65 << ":" << false << false << false << "0:01:05";
    QTest::newRow("zero hours hidden") << 65 << ":" << true << false << false << "01:05";
    // With both parts hidden and zero, only the padded seconds remain.
    QTest::newRow("both hidden") << 5 << ":" << true << true << false << "05";
    // Minutes are still shown when hours are, even if zero and hideZeroMinutes is set.
    QTest::newRow("minutes kept after hours") << 3605 << ":" << true << true << false << "1:00:05";
    // The separator is inserted as given, blanks included.
    QTest::newRow("other separator") << 3725 << " - " << false << false << false << "1 - 02 - 05";
    QTest::newRow("negative dropped") << -5 << ":" << false << false << false << "0:00:00";
    // A kept negative second is not padded, so -5 fills the seconds field as "-5".
    QTest::newRow("negative kept") << -5 << ":" << false << false << true << "0:00:-5";
}

void TestTextHelpers::secondsToHMS_formatted()
{
    QFETCH(int, seconds);
    QFETCH(QString, separator);
    QFETCH(bool, hideZeroHours);
    QFETCH(bool, hideZeroMinutes);
    QFETCH(bool, keepNegative);
    QFETCH(QString, expected);
    QCOMPARE(::secondsToHMS_formatted(seconds, separator, hideZeroHours, hideZeroMinutes, keepNegative), expected);
}

void TestTextHelpers::multiLineToSingleLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Each whitespace run is replaced by its first character, so a run starting with "\n" keeps
    // the line break.
    QTest::newRow("line break opens the run") << "word\n   second"
                                              << "word\nsecond";
    QTest::newRow("blank opens the run") << "a \n b"
                                         << "a b";
    QTest::newRow("ends trimmed") << "  a  b \t"
                                  << "a b";
    // "\n\n" becomes "\n" and "\r\n" becomes "\r", each run keeping only its first character.
    QTest::newRow("several lines") << "one\n\ntwo\r\nthree"
                                   << "one\ntwo\rthree";
    // Leading and trailing whitespace is removed, so text of only whitespace becomes empty.
    QTest::newRow("only white space") << " \n\t "
                                      << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTextHelpers::multiLineToSingleLine()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(::multiLineToSingleLine(text), expected);
}

// Creates the application object (a QApplication when the widgets module is linked, which the
// dialog test needs) and runs every private slot.
QTEST_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
