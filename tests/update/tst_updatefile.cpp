// The update file reader and the filter that keeps what is newer than the
// installed program and language files.

#include "config/ProgramVersion.h"
#include "core/options/Language.h"
#include "core/options/LanguageManager.h"
#include "net/Update.h"
#include "net/Updates.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Builds the opening marker of the block for this build's own platform from the CURRENT_OS and
// COMPILATION_MODE macros. Blocks for other platforms are skipped by the reader.
QString platformBlockOpening()
{
    return QStringLiteral("#%1_%2{").arg(QLatin1String(CURRENT_OS), QLatin1String(COMPILATION_MODE));
}

// For example, entry(2, "a") gives " #FILE:2 a #END:2\n"; the closing marker repeats the index.
QString entry(int n, const QString& attributes)
{
    return QStringLiteral(" #FILE:%1 %2 #END:%1\n").arg(n).arg(attributes);
}

// This is the version reader handed to Updates for installed language files. It yields nullopt
// when LanguageManager returns null, and the unique_ptr deletes the returned Language.
std::optional<QString> languageVersion(const QString& path)
{
    std::unique_ptr<Language> language(LanguageManager::getLanguageInfo(path));
    if (!language)
        return std::nullopt;
    return language->getVersion();
}

// Parent folders are created first, so nested language paths can be written. A failed QVERIFY
// returns only from this helper.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestUpdateFile : public QObject
{
    Q_OBJECT

private slots:
    void parsesBlocksAndEntries_data();
    void parsesBlocksAndEntries();
    void readsAttributes();
    void attributeConversions_data();
    void attributeConversions();
    void filterKeepsOnlyNewerItems_data();
    void filterKeepsOnlyNewerItems();
    void cancelledCheckReadsNothing();
    void installToStaysInsideResources_data();
    void installToStaysInsideResources();

private:
    TemporaryHome m_home;
};

void TestUpdateFile::parsesBlocksAndEntries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("captions");

    const QString platform = platformBlockOpening();
    // Text without a block, or with only a block for another platform, yields no entries.
    QTest::newRow("empty text") << QString() << QStringList();
    QTest::newRow("no block") << QStringLiteral("#FILE:0 caption=\"A\" #END:0") << QStringList();
    QTest::newRow("common only") << QStringLiteral("#COMMON{") + entry(0, "caption=\"A\"") + entry(1, "caption=\"B\"") +
                                        "}"
                                 << QStringList{"A", "B"};
    QTest::newRow("platform only") << platform + entry(0, "caption=\"P\"") + "}" << QStringList{"P"};
    // Entries from the platform block come before #COMMON entries, even when the #COMMON block
    // appears first in the text.
    QTest::newRow("platform block first")
        << QStringLiteral("#COMMON{") + entry(0, "caption=\"C\"") + "}\n" + platform + entry(0, "caption=\"P\"") + "}"
        << QStringList{"P", "C"};
    QTest::newRow("other platform ignored")
        << QStringLiteral("#OTHEROS_DYNAMIC{") + entry(0, "caption=\"X\"") + "}" << QStringList();
    // Indices must run on from 0 without a gap; a jump from 0 to 2 stops reading after A.
    QTest::newRow("gap stops reading") << QStringLiteral("#COMMON{") + entry(0, "caption=\"A\"") +
                                              entry(2, "caption=\"C\"") + "}"
                                       << QStringList{"A"};
    // An empty entry 0 ends reading at once, so nothing at all is read.
    QTest::newRow("empty first entry") << QStringLiteral("#COMMON{#FILE:0#END:0 }") << QStringList();
    // A } inside a quoted value ends the block there, and the cut-off text yields no entry, not
    // even A.
    QTest::newRow("brace in value cuts block")
        << QStringLiteral("#COMMON{") + entry(0, "caption=\"a}b\"") + entry(1, "caption=\"B\"") + "}" << QStringList();
    // Only the first #COMMON block is read; the second is ignored.
    QTest::newRow("only first block counts")
        << QStringLiteral("#COMMON{") + entry(0, "caption=\"A\"") + "}#COMMON{" + entry(0, "caption=\"B\"") + "}"
        << QStringList{"A"};
}

void TestUpdateFile::parsesBlocksAndEntries()
{
    QFETCH(QString, text);
    QFETCH(QStringList, captions);

    // Reading needs no files, so a resources folder that does not exist is enough.
    Updates updates(QStringLiteral("/nonexistent"));
    updates.pareseUpdateFile(text);
    QStringList read;
    for (int i = 0; i < updates.getUpdatesCount(); ++i)
        read << updates.getUpdateItem(i)->getCaption();
    QCOMPARE(read, captions);
    // getUpdateItem returns null for -1 and for an index equal to the count.
    QVERIFY(!updates.getUpdateItem(-1));
    QVERIFY(!updates.getUpdateItem(updates.getUpdatesCount()));
}

void TestUpdateFile::readsAttributes()
{
    // Attributes may span lines and come in any order, and unknown names such as other are
    // ignored. obligatory is read without regard to case, and sha256 is stored in lowercase, so
    // "ABCDEF" becomes "abcdef".
    const QString text =
        QStringLiteral("#COMMON{\n #FILE:0 minVersionUrl=\"http://x/min\" minVersion=\"3.0.0\"\n"
                       "  caption=\"German\" version=\"1.1\" size=\"2048\" installTo=\"/languages/de.language\"\n"
                       "  url=\"http://x/de.language\" packed=\"false\" obligatory=\"TRUE\"\n"
                       "  sha256=\"ABCDEF\" other=\"ignored\" #END:0\n}");
    Updates updates(QStringLiteral("/r"));
    updates.pareseUpdateFile(text);
    QCOMPARE(updates.getUpdatesCount(), 1);
    const Update* update = updates.getUpdateItem(0);
    QCOMPARE(update->getCaption(), QStringLiteral("German"));
    QCOMPARE(update->getVersion(), QStringLiteral("1.1"));
    QCOMPARE(update->getSize(), 2048);
    QCOMPARE(update->getInstallTo(), QStringLiteral("/languages/de.language"));
    QVERIFY(update->hasRelativePath());
    QCOMPARE(update->getUrl(), QStringLiteral("http://x/de.language"));
    QCOMPARE(update->getMinVersion(), QStringLiteral("3.0.0"));
    QCOMPARE(update->getMinVersionUrl(), QStringLiteral("http://x/min"));
    QVERIFY(!update->isPacked());
    QVERIFY(update->isObligatory());
    QCOMPARE(update->getSha256(), QStringLiteral("abcdef"));
    // A freshly read entry starts checked and without errors.
    QVERIFY(update->isChecked());
    QVERIFY(!update->hasErrors());
}

void TestUpdateFile::attributeConversions_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("packed");
    QTest::addColumn<QString>("caption");

    // size must be a whole integer, else it is 0, and negative numbers are kept. packed is true
    // only for "true" in any case, so "1" and "yes" give false.
    QTest::newRow("plain") << "size=\"12\" packed=\"true\" caption=\"A\"" << 12 << true << "A";
    QTest::newRow("size not a number") << "size=\"12x\" packed=\"True\" caption=\"A\"" << 0 << true << "A";
    QTest::newRow("packed as digit") << "size=\"-3\" packed=\"1\" caption=\"A\"" << -3 << false << "A";
    QTest::newRow("packed other word") << "packed=\"yes\" caption=\"A\"" << 0 << false << "A";
    // An empty value runs from its own closing quote up to the next quote.
    QTest::newRow("empty value") << "caption=\"\" version=\"1\"" << 0 << false << "\" version=";
    // When the empty value is the last attribute, no later quote exists and the caption stays
    // empty.
    QTest::newRow("empty last value") << "version=\"1\" caption=\"\"" << 0 << false << "";
}

void TestUpdateFile::attributeConversions()
{
    QFETCH(QString, attributes);
    QFETCH(int, size);
    QFETCH(bool, packed);
    QFETCH(QString, caption);

    Updates updates(QStringLiteral("/r"));
    // parseBlock takes the inside of a block directly, without the #COMMON wrapper.
    updates.parseBlock(QStringLiteral("#FILE:0 ") + attributes + QStringLiteral(" #END:0"));
    QCOMPARE(updates.getUpdatesCount(), 1);
    QCOMPARE(updates.getUpdateItem(0)->getSize(), size);
    QCOMPARE(updates.getUpdateItem(0)->isPacked(), packed);
    QCOMPARE(updates.getUpdateItem(0)->getCaption(), caption);
}

void TestUpdateFile::filterKeepsOnlyNewerItems_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("kept");

    // The program rows expect the running version to be 3.5.0, and "this" matches in any case.
    // Only a strictly newer version is kept.
    QTest::newRow("program same version") << "installTo=\"THIS\" version=\"3.5.0\"" << false;
    QTest::newRow("program newer") << "installTo=\"This\" version=\"3.5.1\"" << true;
    QTest::newRow("program older") << "installTo=\"this\" version=\"3.4.9\"" << false;
    // Language entries are compared with the 3.5.1 that the test writes into the installed
    // de.language.
    QTest::newRow("language newer") << "installTo=\"/languages/de.language\" version=\"3.5.2\"" << true;
    QTest::newRow("language same") << "installTo=\"/languages/de.language\" version=\"3.5.1\"" << false;
    QTest::newRow("language older") << "installTo=\"/languages/de.language\" version=\"3.5.0\"" << false;
    // A language file that is not installed is kept only when the entry is obligatory.
    QTest::newRow("language missing") << "installTo=\"/languages/fr.language\" version=\"9\"" << false;
    QTest::newRow("language missing, obligatory")
        << "installTo=\"/languages/fr.language\" version=\"9\" obligatory=\"true\"" << true;
    // Only files ending in a single .language suffix are considered, even when obligatory.
    QTest::newRow("other kind of file") << "installTo=\"/languages/flag.png\" version=\"9\" obligatory=\"true\""
                                        << false;
    QTest::newRow("double suffix") << "installTo=\"/languages/de.old.language\" version=\"9\" obligatory=\"true\""
                                   << false;
    // Targets that leave the resources folder, use backslashes or lack a leading slash are
    // dropped, even when obligatory.
    QTest::newRow("leaves resources") << "installTo=\"/../evil.language\" version=\"9\" obligatory=\"true\"" << false;
    QTest::newRow("leaves through languages")
        << "installTo=\"/languages/../../evil.language\" version=\"9\" obligatory=\"true\"" << false;
    QTest::newRow("backslash") << "installTo=\"/languages\\..\\..\\evil.language\" version=\"9\" obligatory=\"true\""
                               << false;
    QTest::newRow("no leading slash") << "installTo=\"languages/de.language\" version=\"9\" obligatory=\"true\""
                                      << false;
}

void TestUpdateFile::filterKeepsOnlyNewerItems()
{
    QFETCH(QString, attributes);
    QFETCH(bool, kept);

    QTemporaryDir resources;
    writeFile(resources.path() + "/languages/de.language", "[language]\nfile=Lorv_de.qm\nversion=3.5.1\n");
    writeFile(resources.path() + "/languages/flag.png", "png");
    writeFile(resources.path() + "/languages/de.old.language", "[language]\nversion=1\n");

    Updates updates(resources.path());
    // The injected reader makes installed language versions come from the files written above.
    updates.setLanguageVersionReader(&languageVersion);
    updates.pareseUpdateFile(QStringLiteral("#COMMON{") + entry(0, attributes) + QStringLiteral("}"));
    QCOMPARE(updates.getUpdatesCount(), 1);
    // The filtering happens in hasUpdates. The count is 1 after reading and drops to 0 for a row
    // that is not kept.
    QCOMPARE(updates.hasUpdates(), kept);
    QCOMPARE(updates.getUpdatesCount(), kept ? 1 : 0);
}

void TestUpdateFile::cancelledCheckReadsNothing()
{
    const QString text = QStringLiteral("#COMMON{") + entry(0, "installTo=\"this\" version=\"9.0\"") + "}";
    Updates updates(QStringLiteral("/r"));
    updates.pareseUpdateFile(text);
    // After cancel, hasUpdates reports false without filtering the list. Reading the same text
    // again still gives one entry, so a new read replaces the list rather than appending to it.
    updates.cancel();
    QVERIFY(!updates.hasUpdates());
    QCOMPARE(updates.getUpdatesCount(), 1); // the list is left alone
    updates.pareseUpdateFile(text);
    QCOMPARE(updates.getUpdatesCount(), 1);
}

void TestUpdateFile::installToStaysInsideResources_data()
{
    QTest::addColumn<QString>("installTo");
    QTest::addColumn<bool>("safe");

    // A leading slash is required and "." segments are accepted. Any ".." is refused even if it
    // would stay inside the folder, as are backslashes, a NUL, the root itself and an empty path.
    QTest::newRow("language file") << "/languages/de.language" << true;
    QTest::newRow("dot segment") << "/./languages/de.language" << true;
    QTest::newRow("parent segment") << "/languages/../de.language" << false;
    QTest::newRow("escape") << "/../../etc/passwd" << false;
    QTest::newRow("backslash") << "/languages\\de.language" << false;
    QTest::newRow("nul") << QStringLiteral("/languages/de.language") + QChar(0) << false;
    QTest::newRow("relative") << "de.language" << false;
    QTest::newRow("folder itself") << "/" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUpdateFile::installToStaysInsideResources()
{
    QFETCH(QString, installTo);
    QFETCH(bool, safe);
    // isSafeInstallTo is static and only checks the text, so the resources folder need not exist.
    QCOMPARE(Updates::isSafeInstallTo(QStringLiteral("/opt/quorvane/share"), installTo), safe);
}

QTEST_GUILESS_MAIN(TestUpdateFile)
#include "tst_updatefile.moc"
