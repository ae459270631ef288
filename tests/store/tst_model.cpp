// The profile, keyword, result and proxy objects: defaults (null versus
// empty texts decide NULL versus '' in the data file) and list keeping.
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/model/ProxyItem.h"

#include <QDateTime>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

// The parent owns the heap item, so the test's QObject deletes it at scope end.
EngineItem* makeItem(QObject* parent, const QString& engineName, const QString& language)
{
    auto* item = new EngineItem(parent);
    item->engineName = engineName;
    item->language = language;
    return item;
}

Keyword* makeKeyword(QObject* parent, const QString& name)
{
    auto* keyword = new Keyword(parent);
    keyword->setName(name);
    return keyword;
}

} // namespace

class TestModel : public QObject
{
    Q_OBJECT

private slots:
    void newObjectsCarryTheirDefaults();
    void engineItemHasNoTimeBeforeItsFirstCheck();
    void proxyFailureFlagIsSharedAcrossThreads();
    void keywordEngineListKeeping();
    void fullEnginesListGroupsByEngine();
    void projectKeywordListKeeping();
    void removeKeywordIgnoresIndexOutOfRange_data();
    void removeKeywordIgnoresIndexOutOfRange();
    void groupKeywordsByFirstWord();
};

void TestModel::newObjectsCarryTheirDefaults()
{
    QObject owner;
    const EngineItem item(&owner);
    QCOMPARE(item.parent(), &owner);
    QVERIFY(item.compe.isEmpty());
    QCOMPARE(item.projectIndex, 0);
    QCOMPARE(item.keywordIndex, 0);
    QCOMPARE(item.engineIndex, 0);
    QCOMPARE(item.lupRank, 0);
    QCOMPARE(item.nupRank, 0);
    // These six texts must be null, not merely empty.
    for (const QString* nullText :
         {&item.language, &item.engineName, &item.lupUrl, &item.nupUrl, &item.keywordId, &item.proUrl})
        QVERIFY(nullText->isNull());
    // By contrast, pageSource and note start as empty but non-null strings.
    for (const QString* emptyText : {&item.pageSource, &item.note}) {
        QVERIFY(!emptyText->isNull());
        QVERIFY(emptyText->isEmpty());
    }

    const KeywordProject project;
    QVERIFY(project.url().isNull());
    QVERIFY(project.createTime().isNull());
    QCOMPARE(project.keywordCount(), 0);
    QVERIFY(project.keywords().isEmpty());
    QVERIFY(project.keywordsGroup().isEmpty());
    // A project that was never grouped still reports one title, a null string, not an empty list.
    KeywordProject titled;
    QCOMPARE(titled.keywordGroupTitles(), QStringList{QString()});

    const Keyword keyword;
    for (const QString& emptyText : {keyword.name(), keyword.projectUrl(), keyword.createTime(), keyword.group()}) {
        QVERIFY(!emptyText.isNull());
        QVERIFY(emptyText.isEmpty());
    }
    QVERIFY(keyword.enginesList().isEmpty());

    const ProxyItem proxy;
    for (const QString* emptyText : {&proxy.address, &proxy.type, &proxy.country, &proxy.status, &proxy.username,
                                     &proxy.password, &proxy.method}) {
        QVERIFY(!emptyText->isNull());
        QVERIFY(emptyText->isEmpty());
    }
    // engines is the one proxy text that starts null; every other proxy text starts empty.
    QVERIFY(proxy.engines.isNull());
    QCOMPARE(proxy.port, 0);
    QVERIFY(!proxy.isFailed);

    // Each class reports its own name, so it carries its own meta-object rather than QObject's.
    QCOMPARE(QString::fromLatin1(item.metaObject()->className()), QStringLiteral("EngineItem"));
    QCOMPARE(QString::fromLatin1(proxy.metaObject()->className()), QStringLiteral("ProxyItem"));
}

// A fresh item has not been checked: no time (empty, since the time column
// takes no NULL), so its rank 0 is no "not found".
void TestModel::engineItemHasNoTimeBeforeItsFirstCheck()
{
    const EngineItem item;
    for (const QString* time : {&item.lupTime, &item.nupTime}) {
        QVERIFY(!time->isNull());
        QVERIFY(time->isEmpty());
    }
}

void TestModel::proxyFailureFlagIsSharedAcrossThreads()
{
    ProxyItem proxy;
    std::atomic<bool> seen{false};
    // The reader spins until the writer's store becomes visible through load(); it is started
    // first so that it is already waiting.
    QThread* reader = QThread::create([&] {
        while (!proxy.isFailed.load())
            QThread::yieldCurrentThread();
        seen = true;
    });
    reader->start();
    QThread* writer = QThread::create([&] { proxy.isFailed = true; });
    writer->start();
    // The five-second waits bound the test: if the flag never became visible, the reader would
    // keep spinning and this check would fail instead of hanging.
    QVERIFY(writer->wait(5000));
    QVERIFY(reader->wait(5000));
    QVERIFY(seen);
    delete writer;
    delete reader;
}

void TestModel::keywordEngineListKeeping()
{
    QObject owner;
    Keyword keyword;
    EngineItem* google = makeItem(&owner, QStringLiteral("Google"), QStringLiteral("USA_English"));
    EngineItem* bing = makeItem(&owner, QStringLiteral("Bing"), QStringLiteral("Canada_French"));

    keyword.appendEngine(google);
    keyword.appendEngine(bing);
    // Appending a pointer already held adds nothing, so the list stays at two entries.
    keyword.appendEngine(google);
    QCOMPARE(keyword.enginesList(), (QStringList{"Google", "Bing"}));

    // An empty list is ignored and leaves the current engines in place.
    keyword.setEngines({});
    QCOMPARE(keyword.enginesList(), (QStringList{"Google", "Bing"}));
    // A non-empty list replaces the engines as given, duplicates included.
    keyword.setEngines({bing, bing});
    QCOMPARE(keyword.enginesList(), (QStringList{"Bing", "Bing"}));
    // Removal takes out a single occurrence: {Bing, Bing} becomes {Bing}.
    keyword.removeEngine(bing);
    QCOMPARE(keyword.enginesList(), (QStringList{"Bing"}));
    // Removing an item that is not held changes nothing.
    keyword.removeEngine(google);
    QCOMPARE(keyword.enginesList(), (QStringList{"Bing"}));
    keyword.clearEngines();
    QVERIFY(keyword.enginesList().isEmpty());
    // Taking items out of the list never deletes them.
    QCOMPARE(bing->parent(), &owner);
    QCOMPARE(owner.children().size(), 2);
}

void TestModel::fullEnginesListGroupsByEngine()
{
    QObject owner;
    Keyword keyword;
    keyword.appendEngine(makeItem(&owner, QStringLiteral("Yahoo"), QStringLiteral("USA_English")));
    keyword.appendEngine(makeItem(&owner, QStringLiteral("Caffeine"), QStringLiteral("USA_English")));
    keyword.appendEngine(makeItem(&owner, QStringLiteral("AOL"), QStringLiteral("United Kingdom_English")));
    keyword.appendEngine(makeItem(&owner, QStringLiteral("Google"), QStringLiteral("Canada_French")));
    keyword.appendEngine(makeItem(&owner, QStringLiteral("Google"), QString()));
    keyword.appendEngine(makeItem(&owner, QStringLiteral("Bing"), QStringLiteral("")));
    keyword.appendEngine(makeItem(&owner, QStringLiteral("google"), QStringLiteral("USA_English")));
    // Seven items go in and five entries come out, each as engine_language. They are grouped in
    // the order Google, Yahoo, Bing, AOL whatever the insertion order, and Caffeine appears
    // nowhere.
    QCOMPARE(keyword.fullEnginesList(), (QStringList{"Google_Canada_French", "Google_USA_English", "Yahoo_USA_English",
                                                     "Bing_USA_English", "AOL_United Kingdom_English"}));
}

void TestModel::projectKeywordListKeeping()
{
    QObject owner;
    KeywordProject project;
    Keyword* alpha = makeKeyword(&owner, QStringLiteral("alpha"));
    Keyword* beta = makeKeyword(&owner, QStringLiteral("beta"));
    Keyword* alphaAgain = makeKeyword(&owner, QStringLiteral("alpha"));
    Keyword* upperAlpha = makeKeyword(&owner, QStringLiteral("Alpha"));

    project.appendNewKeyword(alpha);
    project.appendNewKeyword(beta);
    // Unlike a keyword's engines, a project keeps a repeated pointer, so alpha is listed twice.
    project.appendNewKeyword(alpha);
    QCOMPARE(project.keywordList(), (QStringList{"alpha", "beta", "alpha"}));

    // Removing by pointer drops only the first alpha; upperAlpha is not held and is ignored, which
    // leaves {beta, alpha}.
    project.removeKeywords({alpha, upperAlpha});
    QCOMPARE(project.keywords(), (QList<Keyword*>{beta, alpha}));

    project.setKeywordsForNewProject({alpha, upperAlpha, beta, alphaAgain});
    // Removing by name drops every keyword whose name matches exactly: alpha and alphaAgain go,
    // "Alpha" stays.
    project.removeKeyword(QStringLiteral("alpha"));
    QCOMPARE(project.keywords(), (QList<Keyword*>{upperAlpha, beta}));
    // Removing by index drops the keyword at that position, here upperAlpha.
    project.removeKeyword(0);
    QCOMPARE(project.keywords(), (QList<Keyword*>{beta}));
    QCOMPARE(alpha->parent(), &owner);
}

void TestModel::removeKeywordIgnoresIndexOutOfRange_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("left");
    // Indexes -1 and 2, equal to the count, fall outside 0..1 and leave both keywords; index 1
    // removes "b".
    QTest::newRow("negative") << -1 << QStringList{"a", "b"};
    QTest::newRow("count") << 2 << QStringList{"a", "b"};
    QTest::newRow("last") << 1 << QStringList{"a"};
}

void TestModel::removeKeywordIgnoresIndexOutOfRange()
{
    QFETCH(int, index);
    QFETCH(QStringList, left);
    QObject owner;
    KeywordProject project;
    project.appendNewKeyword(makeKeyword(&owner, QStringLiteral("a")));
    project.appendNewKeyword(makeKeyword(&owner, QStringLiteral("b")));
    project.removeKeyword(index);
    QCOMPARE(project.keywordList(), left);
}

void TestModel::groupKeywordsByFirstWord()
{
    QObject owner;
    KeywordProject project;
    for (const char* name : {"red shoes", "red-hat linux", "blue", "café crème", "!!"})
        project.appendNewKeyword(makeKeyword(&owner, QString::fromUtf8(name)));
    project.groupKeywords();
    // A keyword's title is its text before a space or hyphen, so "red-hat linux" joins "red". "!!"
    // has neither and stands whole. Titles follow first appearance, and "café" keeps its accent.
    QCOMPARE(project.keywordGroupTitles(), (QStringList{"red", "blue", QString::fromUtf8("café"), "!!"}));
    const QMultiHash<QString, QString> groups = project.keywordsGroup();
    // The later insertion comes first.
    QCOMPARE(groups.values(QStringLiteral("red")), (QStringList{"red-hat linux", "red shoes"}));
    QCOMPARE(groups.values(QString::fromUtf8("café")), QStringList{QString::fromUtf8("café crème")});
    QCOMPARE(groups.values(QStringLiteral("!!")), QStringList{"!!"});
}

QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
