#include "core/catalog/EngineHosts.h"
#include "core/catalog/EngineLabels.h"
#include "core/catalog/EngineList.h"
#include "core/catalog/GoogleCodes.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

#include <thread>
#include <vector>

namespace {

// Stands in for a language file: rewrites the parenthesis of one text.
class BracketTranslator : public QTranslator
{
public:
    // Only the pointer is stored, so the text must outlive the translator; the tests pass string
    // literals.
    explicit BracketTranslator(const char* source) : m_source(source) {}
    bool isEmpty() const override { return false; }
    // Returning a null string means "no translation", so every other text keeps its source form.
    // The match needs the "QObject" context and the exact source text, compared by content.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "QObject") != 0 || qstrcmp(sourceText, m_source) != 0)
            return QString();
        return QString::fromLatin1(sourceText)
            .replace(QLatin1Char('('), QLatin1Char('['))
            .replace(QLatin1Char(')'), QLatin1Char(']'));
    }

private:
    const char* m_source;
};

} // namespace

class TestEngineLabels : public QObject
{
    Q_OBJECT

private slots:
    void labels_data();
    void labels();
    void everyVariantHasAHostLabel();
    void translationOfTheLanguagePart();
    void sameAnswersOnWorkerThreads();
    void tabIndex_data();
    void tabIndex();
};

void TestEngineLabels::labels_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    QTest::newRow("Google USA") << "Google_USA_English"
                                << "google.com (en)";
    QTest::newRow("Google UK") << "Google_United Kingdom_English"
                               << "google.co.uk (en)";
    QTest::newRow("Google Japan") << "Google_Japan_Japanese"
                                  << "google.co.jp (ja)";
    QTest::newRow("Google traditional Chinese") << "Google_Hong Kong_Chinese (Traditional)"
                                                << "google.com.hk (zh-TW)";
    // A bare engine name and a key without a language take the defaults: the USA host and "en".
    QTest::newRow("Google bare name") << "Google"
                                      << "google.com (en)";
    QTest::newRow("Google no language") << "Google_Japan"
                                        << "google.co.jp (en)";
    QTest::newRow("Bing USA") << "Bing_USA_English"
                              << "bing.com (en)";
    QTest::newRow("Bing UK") << "Bing_United Kingdom_English"
                             << "uk.bing.com (en)";
    QTest::newRow("Bing Canada French") << "Bing_Canada_French"
                                        << "ca.bing.com (fr)";
    QTest::newRow("Bing Canada English") << "Bing_Canada_English"
                                         << "ca.bing.com (en)";
    QTest::newRow("Yahoo USA") << "Yahoo_USA_English"
                               << "yahoo.com (en)";
    QTest::newRow("Yahoo UK") << "Yahoo_United Kingdom_English"
                              << "uk.yahoo.com (en)";
    QTest::newRow("Yahoo Ireland") << "Yahoo_Ireland_English"
                                   << "uk.yahoo.com (en)";
    QTest::newRow("Yahoo Canada French") << "Yahoo_Canada_French"
                                         << "qc.yahoo.com (fr)";
    // Yahoo has no fallback host, so an unknown area leaves only the language part with its
    // leading blank. AOL falls back to its USA host instead.
    QTest::newRow("Yahoo unknown area") << "Yahoo_Austria_English"
                                        << " (en)";
    QTest::newRow("Ask USA") << "Ask_USA_English"
                             << "ask.com (en)";
    QTest::newRow("Ask UK") << "Ask_United Kingdom_English"
                            << "uk.ask.com (en)";
    QTest::newRow("AOL USA") << "AOL_USA_English"
                             << "aol.com (en)";
    QTest::newRow("AOL unknown area") << "AOL_Brazil_English"
                                      << "aol.com (en)";
    // The engine part must match exactly, so unknown, lower-case and padded engine names give an
    // empty label.
    QTest::newRow("unknown engine") << "Caffeine_USA_English"
                                    << "";
    QTest::newRow("lower-case engine") << "google_USA_English"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("padded engine") << " Google_USA_English"
                                   << "";
}

void TestEngineLabels::labels()
{
    QFETCH(QString, key);
    QFETCH(QString, label);
    QCOMPARE(simpleTextForEngine(key), label);
}

void TestEngineLabels::everyVariantHasAHostLabel()
{
    for (const QString& key : allEngineList) {
        const QStringList parts = key.split(QLatin1Char('_'));
        const QString label = simpleTextForEngine(key);
        // Column 2 of the key is its language. For example, "Google_Japan_Japanese" must end in "
        // (ja)", and the host is whatever comes before that suffix.
        const QString suffix = QStringLiteral(" (%1)").arg(googleHlForLang(parts.at(2)));
        QVERIFY2(label.endsWith(suffix), qPrintable(key));
        const QString host = label.chopped(suffix.size());
        QVERIFY2(!host.isEmpty() && !host.contains(QLatin1Char(' ')), qPrintable(key));
        QVERIFY2(!host.contains(QLatin1String("search.")) && !host.contains(QLatin1String("www.")), qPrintable(key));
        const QString engine = parts.at(0).toLower();
        // The host must contain the lower-case engine name, and for Google "google." with its dot.
        QVERIFY2(host.contains(engine == QLatin1String("google") ? QStringLiteral("google.") : engine),
                 qPrintable(key));
    }
}

void TestEngineLabels::translationOfTheLanguagePart()
{
    {
        // Google and AOL build their language part from the " (%1)" source text, so their brackets
        // change. Bing USA does not use that text. The translation is applied before %1 is filled,
        // which is why "en" ends up inside the brackets.
        BracketTranslator translator(" (%1)");
        QCoreApplication::installTranslator(&translator);
        QCOMPARE(simpleTextForEngine(QStringLiteral("Google_USA_English")), QStringLiteral("google.com [en]"));
        QCOMPARE(simpleTextForEngine(QStringLiteral("AOL_USA_English")), QStringLiteral("aol.com [en]"));
        QCOMPARE(simpleTextForEngine(QStringLiteral("Bing_USA_English")), QStringLiteral("bing.com (en)"));
        // Each translator is removed before it goes out of scope, so the application never holds a
        // pointer to a destroyed object.
        QCoreApplication::removeTranslator(&translator);
    }
    // Bing areas other than USA use their own ".bing.com (%1)" text, with the area label put in
    // front: "uk" + ".bing.com [en]".
    BracketTranslator bing(".bing.com (%1)");
    QCoreApplication::installTranslator(&bing);
    QCOMPARE(simpleTextForEngine(QStringLiteral("Bing_United Kingdom_English")), QStringLiteral("uk.bing.com [en]"));
    QCOMPARE(simpleTextForEngine(QStringLiteral("Google_USA_English")), QStringLiteral("google.com (en)"));
    QCoreApplication::removeTranslator(&bing);
}

void TestEngineLabels::sameAnswersOnWorkerThreads()
{
    // The checkers build labels and hosts on pool threads while the windows do
    // the same on the GUI thread.
    QStringList expected;
    for (const QString& key : allEngineList)
        expected.append(simpleTextForEngine(key) + domainForYahoo(key.section('_', 1, 1), key.section('_', 2)));
    // The vector is sized before any thread starts and never resized, so each worker's reference
    // to its own list stays valid. No two threads write the same list.
    std::vector<QStringList> answers(4);
    std::vector<std::thread> workers;
    for (QStringList& answer : answers) {
        workers.emplace_back([&answer] {
            // Twenty rounds per thread make it more likely that calls overlap with the other
            // workers.
            for (int round = 0; round < 20; ++round) {
                answer.clear();
                for (const QString& key : allEngineList)
                    answer.append(simpleTextForEngine(key) +
                                  domainForYahoo(key.section('_', 1, 1), key.section('_', 2)));
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    // The comparisons run only after every thread is joined, on the test thread.
    for (const QStringList& answer : answers)
        QCOMPARE(answer, expected);
}

void TestEngineLabels::tabIndex_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("index");
    // Indexes follow the order Google, Yahoo, Bing, Ask, AOL. Any other text, including wrong
    // case, padding or a whole key, gives 0, the same as Google.
    QTest::newRow("Google") << "Google" << 0;
    QTest::newRow("Yahoo") << "Yahoo" << 1;
    QTest::newRow("Bing") << "Bing" << 2;
    QTest::newRow("Ask") << "Ask" << 3;
    QTest::newRow("AOL") << "AOL" << 4;
    QTest::newRow("Caffeine") << "Caffeine" << 0;
    QTest::newRow("lower case") << "aol" << 0;
    QTest::newRow("padded") << "AOL " << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("whole key") << "AOL_USA_English" << 0;
}

void TestEngineLabels::tabIndex()
{
    QFETCH(QString, engine);
    QFETCH(int, index);
    QCOMPARE(tabIndexForEngine(engine), index);
}

QTEST_GUILESS_MAIN(TestEngineLabels)
#include "tst_enginelabels.moc"
