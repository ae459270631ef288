// The removal-by-rank-range dialog over an in-memory profile whose engine
// keys sit in a temporary data file: which keywords it lists for each value
// of the spin box (a latest rank of 0, or one worse than the value below the
// top setting; failed checks never count), what it hands to its caller, and
// its introduction before and after a language change.

#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "dialogs/keywords/DialogRemoveKeywordByRankRange.h"
#include "tests/analysisdialogs/AnalysisFixture.h"
#include "tests/keyworddialogs/DialogDriver.h"
#include "tests/profiledialogs/StrictSeam.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

// The profile address carries an apostrophe, and the introduction test expects it to come back
// unchanged between bold tags.
const QString kProfile = QStringLiteral("o'neil.example");
// These are the engine keys the fixture registers for the profile. onProfileKeys pairs ranks with
// them by position, so it can take at most three ranks.
const QStringList kProfileKeys{"Google_USA_English", "Yahoo_USA_English", "Bing_USA_English"};

// Latest ranks of one keyword by engine key.
struct KeywordRanks
{
    // This is the keyword name that the dialog lists and hands back. The test data repeats one
    // name on purpose.
    QString name;
    // Each pair is an engine key of the form "Engine_Rest" and the latest rank on it. makeProfile
    // splits the key at its first underscore.
    QList<QPair<QString, int>> ranks;
};

// Pairs the i-th rank with the i-th profile key. For example, {95, 2, -1} gives Google 95, Yahoo 2
// and Bing -1, and {0} gives a Google item only.
QList<QPair<QString, int>> onProfileKeys(const QList<int>& ranks)
{
    QList<QPair<QString, int>> byKey;
    for (int i = 0; i < ranks.size(); ++i)
        byKey.append({kProfileKeys.at(i), ranks.at(i)});
    return byKey;
}

} // namespace

// Each test opens a fresh dialog over a profile built in memory, while the fixture holds the
// profile's engine keys on disk.
class DialogRemoveKeywordByRankRangeTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsTheKeywordsRankingBadlyAtEachValue_data();
    void listsTheKeywordsRankingBadlyAtEachValue();
    void opensAtTheTopSettingWithTheProfileNamed();
    void acceptedDialogHandsOverTheListedNames();
    void profileWithoutKeywordsListsNothing();
    void languageChangeDropsTheAddressFromTheIntroduction();
    void hundredsOfKeywordsFollowTheSpinBox();

private:
    // Returns a project owned by m_owner, so cleanup frees it together with its keywords and
    // items.
    KeywordProject* makeProfile(const QList<KeywordRanks>& keywords);
    // Returns null when the window is never exposed, and every caller turns that into a failed
    // QVERIFY.
    std::unique_ptr<DialogRemoveKeywordByRankRange> open(KeywordProject* project);
    // Replaces the whole text of the spin box by typing, so the dialog reacts as it would to a
    // user.
    static void typeValue(QSpinBox* spin, int value);

    // The fixture provides the temporary data file with the profile's engine keys, and it is
    // rebuilt for every test function.
    std::unique_ptr<AnalysisFixture> m_fixture;
    std::unique_ptr<QObject> m_owner; // parent of the in-memory profiles
};

// The fixture and the profile are made before the seam starts, so their setup is not checked by
// it.
void DialogRemoveKeywordByRankRangeTest::init()
{
    m_fixture = std::make_unique<AnalysisFixture>();
    m_fixture->addProfile(kProfile, kProfileKeys);
    m_owner = std::make_unique<QObject>();
    // Opens the strict window of the seam for this test. cleanup closes it and reports what it
    // collected.
    StrictSeam::begin();
}

void DialogRemoveKeywordByRankRangeTest::cleanup()
{
    // The report is taken first. It is checked only after both resets, because a failing QVERIFY2
    // returns at once and would otherwise skip them.
    const QString seamProblems = StrictSeam::end();
    m_owner.reset();
    m_fixture.reset();
    QVERIFY2(seamProblems.isEmpty(), qPrintable(seamProblems));
}

// Builds the project, keywords and engine items as a parent chain: m_owner owns the project, which
// owns the keywords, which own the items.
KeywordProject* DialogRemoveKeywordByRankRangeTest::makeProfile(const QList<KeywordRanks>& keywords)
{
    auto* project = new KeywordProject(m_owner.get());
    project->setUrl(kProfile);
    for (const KeywordRanks& entry : keywords) {
        auto* keyword = new Keyword(project);
        keyword->setName(entry.name);
        keyword->setProjectUrl(kProfile);
        for (const auto& [key, rank] : entry.ranks) {
            auto* item = new EngineItem(keyword);
            // "Google_USA_English" gives engine name "Google".
            item->engineName = key.section(QLatin1Char('_'), 0, 0);
            // section(…, 1) runs to the end, so the language is "USA_English", with its own
            // underscore kept.
            item->language = key.section(QLatin1Char('_'), 1);
            item->proUrl = kProfile;
            // The keyword id is simply the name. Duplicate names therefore also share an id.
            item->keywordId = entry.name;
            item->nupRank = rank;
            keyword->appendEngine(item);
        }
        // Keywords are appended in list order, duplicates included, and this order is the one the
        // expected lists follow.
        project->appendNewKeyword(keyword);
    }
    return project;
}

// The dialog is built without a parent, and the returned pointer alone owns it.
std::unique_ptr<DialogRemoveKeywordByRankRange> DialogRemoveKeywordByRankRangeTest::open(KeywordProject* project)
{
    auto dialog = std::make_unique<DialogRemoveKeywordByRankRange>();
    // A null project leaves the dialog with no profile set.
    if (project)
        dialog->setKeywordProject(project);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    return dialog;
}

// Ctrl+A selects the box's whole text first, so the digits replace the old value instead of being
// added to it.
void DialogRemoveKeywordByRankRangeTest::typeValue(QSpinBox* spin, int value)
{
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QString::number(value));
}

void DialogRemoveKeywordByRankRangeTest::listsTheKeywordsRankingBadlyAtEachValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("listed");

    const QStringList notFound{"not found", "O'Brien's shop"};
    // At 100 only a latest rank of 0 counts: "not found" has Yahoo 0 and "O'Brien's shop" has
    // Google 0.
    QTest::newRow("100 lists not found only") << 100 << notFound;
    // At 95, "rank 100" joins, because 100 > 95.
    QTest::newRow("95 lists 96 and worse") << 95 << (notFound + QStringList{"rank 100"});
    // At 90, "ninety five" joins through Google 95. Its failed Bing check (-1) plays no part.
    QTest::newRow("90") << 90 << QStringList{"not found", "ninety five", "O'Brien's shop", "rank 100"};
    QTest::newRow("50") << 50 << QStringList{"not found", "ninety five", "O'Brien's shop", "rank 100"};
    // At 5, "top ten" joins through Yahoo 7 > 5, while "failed only" and "no items" stay out.
    QTest::newRow("5") << 5 << QStringList{"not found", "top ten", "ninety five", "O'Brien's shop", "rank 100"};
    // At 0, every positive rank counts, which adds "variant not shown" through Google 2.
    QTest::newRow("0 lists every position")
        << 0 << QStringList{"not found", "top ten", "ninety five", "O'Brien's shop", "rank 100", "variant not shown"};
}

void DialogRemoveKeywordByRankRangeTest::listsTheKeywordsRankingBadlyAtEachValue()
{
    QFETCH(int, value);
    QFETCH(QStringList, listed);
    // The last entry repeats a name: it is listed once, at its first place.
    KeywordProject* project = makeProfile({
        {"not found", onProfileKeys({5, 0, 3})},
        {"top ten", onProfileKeys({3, 7, 1})},
        {"failed only", onProfileKeys({-1, -1, -1})},
        {"ninety five", onProfileKeys({95, 2, -1})},
        {"no items", {}},
        {"O'Brien's shop", onProfileKeys({0})},
        {"rank 100", onProfileKeys({100})},
        // The Ask variant is not one of the profile's: its 0 does not count.
        {"variant not shown", {{"Google_USA_English", 2}, {"Ask_USA_English", 0}}},
        {"not found", onProfileKeys({0, 0, 0})},
    });
    const auto dialog = open(project);
    QVERIFY(dialog);
    auto* spin = DialogDriver::child<QSpinBox>(dialog.get(), "spinBoxRank");
    auto* list = DialogDriver::child<QListWidget>(dialog.get(), "listWidgetKeywords");
    // Away from the value first, so that typing it always changes the box.
    typeValue(spin, value == 100 ? 0 : 100);

    typeValue(spin, value);

    // The box must accept every value from 0 to 100 that the rows type.
    QCOMPARE(spin->value(), value);
    // The list widget and keywordsToRemove() must agree name for name and in the same order.
    QCOMPARE(DialogDriver::texts(list), listed);
    QCOMPARE(dialog->keywordsToRemove(), listed);
}

void DialogRemoveKeywordByRankRangeTest::opensAtTheTopSettingWithTheProfileNamed()
{
    // "lost" has a Yahoo rank of 0 and "kept" only has Google 4, so at the opening value of 100
    // only "lost" is listed.
    KeywordProject* project = makeProfile({{"kept", onProfileKeys({4})}, {"lost", onProfileKeys({4, 0})}});
    const auto dialog = open(project);
    QVERIFY(dialog);

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Remove Keywords by Rank Range"));
    QCOMPARE(DialogDriver::child<QSpinBox>(dialog.get(), "spinBoxRank")->value(), 100);
    // The address is shown in bold after the fixed text.
    QCOMPARE(DialogDriver::child<QLabel>(dialog.get(), "labelIntro")->text(),
             QStringLiteral("Remove keywords for profile: <b>o'neil.example</b>"));
    QCOMPARE(DialogDriver::texts(DialogDriver::child<QListWidget>(dialog.get(), "listWidgetKeywords")),
             QStringList{"lost"});
    QCOMPARE(dialog->keywordsToRemove(), QStringList{"lost"});
}

void DialogRemoveKeywordByRankRangeTest::acceptedDialogHandsOverTheListedNames()
{
    // At 50, "lost" counts through its 0 and "low" through 60 > 50, while "kept" at 4 stays.
    KeywordProject* project =
        makeProfile({{"kept", onProfileKeys({4})}, {"lost", onProfileKeys({0})}, {"low", onProfileKeys({60})}});
    const auto dialog = open(project);
    QVERIFY(dialog);
    typeValue(DialogDriver::child<QSpinBox>(dialog.get(), "spinBoxRank"), 50);

    auto* buttons = DialogDriver::child<QDialogButtonBox>(dialog.get(), "buttonBox");
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);

    // The OK button accepts the dialog, and the list is still read afterwards.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->keywordsToRemove(), (QStringList{"lost", "low"}));
    // The profile itself is left as it was: the caller removes.
    QCOMPARE(project->keywordList(), (QStringList{"kept", "lost", "low"}));
}

void DialogRemoveKeywordByRankRangeTest::profileWithoutKeywordsListsNothing()
{
    // With no keywords, every value has to give an empty list and an empty result.
    const auto dialog = open(makeProfile({}));
    QVERIFY(dialog);
    auto* spin = DialogDriver::child<QSpinBox>(dialog.get(), "spinBoxRank");
    auto* list = DialogDriver::child<QListWidget>(dialog.get(), "listWidgetKeywords");

    for (int value : {100, 50, 0}) {
        typeValue(spin, value);
        QCOMPARE(list->count(), 0);
        QVERIFY(dialog->keywordsToRemove().isEmpty());
    }
}

void DialogRemoveKeywordByRankRangeTest::languageChangeDropsTheAddressFromTheIntroduction()
{
    const auto dialog = open(makeProfile({{"lost", onProfileKeys({0})}}));
    QVERIFY(dialog);

    // The event is sent straight to the dialog, without installing a translator.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(dialog.get(), &change);

    // After the change the text reads "from" instead of "for" and no longer names the address.
    QCOMPARE(DialogDriver::child<QLabel>(dialog.get(), "labelIntro")->text(),
             QStringLiteral("Remove keywords from profile:"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Remove Keywords by Rank Range"));
    QCOMPARE(dialog->keywordsToRemove(), QStringList{"lost"});
}

void DialogRemoveKeywordByRankRangeTest::hundredsOfKeywordsFollowTheSpinBox()
{
    // Keyword i ranks i % 101 on Google and 1 elsewhere: at value v the
    // listed ones are those with 0 or more than v.
    QList<KeywordRanks> keywords;
    // 600 keywords cycle through ranks 0–100, so keywords 0, 101, 202, 303, 404 and 505 rank 0 on
    // Google.
    for (int i = 0; i < 600; ++i)
        keywords.append({QStringLiteral("keyword %1").arg(i), onProfileKeys({i % 101, 1, 1})});
    KeywordProject* project = makeProfile(keywords);
    // The timer starts before the dialog opens, so the logged time covers opening plus the three
    // values.
    QElapsedTimer timer;
    timer.start();
    const auto dialog = open(project);
    QVERIFY(dialog);
    auto* spin = DialogDriver::child<QSpinBox>(dialog.get(), "spinBoxRank");

    for (int value : {90, 50, 10}) {
        typeValue(spin, value);
        QStringList expected;
        for (int i = 0; i < 600; ++i) {
            const int rank = i % 101;
            // For example, at 90, keyword 95 (rank 95) and keyword 0 (rank 0) are listed, but
            // keyword 90 is not.
            if (rank == 0 || rank > value)
                expected.append(QStringLiteral("keyword %1").arg(i));
        }
        QCOMPARE(dialog->keywordsToRemove(), expected);
    }
    // The time is only logged, and no limit is checked.
    qInfo("opening and three values over 600 keywords took %lld ms", timer.elapsed());
}

QTEST_MAIN(DialogRemoveKeywordByRankRangeTest)
#include "tst_dialogremovekeywordbyrankrange.moc"
