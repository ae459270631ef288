#pragma once

// Shared set-up of the command objects' tests: a fresh data file with two
// profiles, a session over it, a selection the test points where it likes,
// the shared guard and a strict modal seam. No main window is built.

#include "app/commands/CommandGuard.h"
#include "app/commands/ProfileSelection.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTest>
#include <QWidget>

#include <memory>

namespace commandtests {

inline const QString shop = QStringLiteral("widgets-shop.com");
inline const QString net = QStringLiteral("bluewidget.net");
inline const QString google = QStringLiteral("Google_USA_English");
inline const QString bing = QStringLiteral("Bing_Canada_French");
// The keywords of widgets-shop.com.
inline const QString blue = QStringLiteral("blue widgets");
inline const QString red = QStringLiteral("red widgets");

using Kind = ProfileSelection::ItemKind;
using Item = ProfileSelection::Item;

// A selection set by the test: what the tree would show as current and
// selected, and the moves the commands asked of it.
class FakeSelection : public ProfileSelection
{
public:
    explicit FakeSelection(const ProfileSession* session) : m_session(session) {}

    Kind kind = Kind::None;
    QString name;
    int childCount = 0;
    int profileRow = -1;
    QString group;
    QList<Item> selected;
    bool groupView = false;
    QString category = QStringLiteral("All Profiles");
    QList<int> shownProfiles;
    QStringList shownGroups;

    void pointAtProfile(int row)
    {
        const KeywordProject* profile = m_session->profileAt(row);
        kind = Kind::Profile;
        name = profile->url();
        childCount = int(profile->keywords().size());
        profileRow = row;
        group.clear();
        selected = {{Kind::Profile, name, row, false}};
    }
    void pointAtKeyword(int row, const QString& keyword, const QString& inGroup = QString())
    {
        kind = Kind::Keyword;
        name = keyword;
        childCount = 0;
        profileRow = row;
        group = inGroup;
        selected = {{Kind::Keyword, keyword, row, !inGroup.isEmpty()}};
    }
    void pointAtGroup(int row, const QString& groupName, int keywords)
    {
        kind = Kind::Group;
        name = groupName;
        childCount = keywords;
        profileRow = row;
        group = groupName;
        selected = {{Kind::Group, groupName, row, false}};
    }

    bool hasCurrentItem() const override { return kind != Kind::None && m_session->profileCount() > 0; }
    ItemKind currentKind() const override { return kind; }
    QString currentName() const override { return name; }
    int currentChildCount() const override { return childCount; }
    int currentProfileRow() const override { return profileRow; }
    KeywordProject* currentProfile() const override { return m_session->profileAt(profileRow); }
    QString currentGroup() const override { return group; }
    Keyword* currentKeyword() const override
    {
        const KeywordProject* profile = currentProfile();
        return kind == Kind::Keyword && profile ? m_session->keyword(profile->url(), name) : nullptr;
    }
    QList<Item> selectedItems(Order) const override { return selected; }
    bool isGroupView() const override { return groupView; }
    QString shownCategory() const override { return category; }
    void showProfile(int row) override { shownProfiles.append(row); }
    void showGroup(int row, const QString& groupName) override
    {
        shownGroups.append(QStringLiteral("%1|%2").arg(row).arg(groupName));
    }

private:
    const ProfileSession* m_session;
};

// A fresh data file for every case: widgets-shop.com with "blue widgets" and
// "red widgets" on Google and Bing, bluewidget.net with "widgets" on Google.
struct CommandBench
{
    std::unique_ptr<StoreFixture> fixture;
    // Holds the data file when the bench started on a small disk.
    std::unique_ptr<SmallDisk> disk;
    QString dataFile;
    SqlDb* store = nullptr;
    std::unique_ptr<ProfileSession> session;
    std::unique_ptr<QWidget> parent;
    std::unique_ptr<FakeSelection> selection;
    std::unique_ptr<CommandGuard> guard;
    bool checkRunning = false;
    QStringList statusNotes;

    // With onSmallDisk the data file lies on a small disk of its own (disk),
    // which a test can fill; false also when no such disk can be mounted
    // here (disk is then not mounted).
    bool start(bool onSmallDisk = false)
    {
        // The session's signals carry the loaded objects.
        qRegisterMetaType<KeywordProject*>();
        qRegisterMetaType<EngineItem*>();
        checkRunning = false;
        statusNotes.clear();
        fixture = std::make_unique<StoreFixture>();
        dataFile = fixture->defaultDataFile();
        if (onSmallDisk) {
            const QString folder = fixture->homePath() + QStringLiteral("/small");
            disk = std::make_unique<SmallDisk>(folder, 4096);
            if (!disk->isMounted())
                return false;
            dataFile = folder + QStringLiteral("/data.db");
        }
        // The store and the reports log every step.
        QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
        store = fixture->openStore(dataFile);
        ProgramOptions* options = ProgramOptions::instance();
        options->setIsProxyMode(false);
        options->setSortProfileListBy(0);
        if (!store || !store->duplicateProfiles({shop}, {blue, red},
                                                {google, bing}) ||
            !store->duplicateProfiles({net}, {QStringLiteral("widgets")}, {google}))
            return false;
        session = std::make_unique<ProfileSession>(store);
        session->loadProfiles();
        while (!session->resultsLoaded())
            session->loadResultsSlice(50);
        parent = std::make_unique<QWidget>();
        selection = std::make_unique<FakeSelection>(session.get());
        guard = std::make_unique<CommandGuard>(session.get(), options, parent.get(), [this] { return checkRunning; });
        QObject::connect(guard.get(), &CommandGuard::statusMessage,
                         [this](const QString& text, int) { statusNotes.append(text); });
        ModalSeam::reset();
        ModalSeam::setStrict(true);
        return true;
    }

    // Starts anew with the data file on a small disk of its own.
    bool restartOnSmallDisk() { return finish().isEmpty() && start(true); }

    // The sentence a refusal box ends with when another program holds the
    // data file, or when its disk is full.
    QString troubleText(bool diskFull) const
    {
        if (diskFull)
            return QStringLiteral("The disk that holds the folder %1 is full.")
                .arg(QDir::toNativeSeparators(QFileInfo(dataFile).absolutePath()));
        return QStringLiteral("The file %1 is in use by another program.").arg(QDir::toNativeSeparators(dataFile));
    }

    // The boxes that came unexpectedly and the answers left over.
    QString finish()
    {
        QStringList problems = ModalSeam::errors();
        if (ModalSeam::pendingAnswers() > 0)
            problems.append(QStringLiteral("%1 queued answers were not used").arg(ModalSeam::pendingAnswers()));
        ModalSeam::reset();
        guard.reset();
        selection.reset();
        parent.reset();
        session.reset();
        // Unmounted lazily: the store closes its files on the detached disk,
        // and the temporary home then goes without a mount inside it.
        disk.reset();
        fixture.reset();
        return problems.join(QLatin1Char('\n'));
    }

    // The titles of the boxes asked so far, in order.
    static QStringList titles()
    {
        QStringList texts;
        for (const ModalSeam::Call& call : ModalSeam::calls())
            texts.append(call.title);
        return texts;
    }

    // The first value of each row, read through a connection of the test's own.
    QStringList column(const QString& sql, const QVariantList& values = {}) const
    {
        QStringList texts;
        for (const QVariantList& row : StoreFixture::rows(dataFile, sql, values))
            texts.append(row.value(0).toString());
        return texts;
    }

    QStringList storedKeywordsOf(const QString& url) const
    {
        return column(QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? ORDER BY id"), {url});
    }
};

// A column "diskFull" with a row for each trouble of the data file: another
// program holds it, or its disk is full.
inline void addTroubleRows()
{
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("held by another program") << false;
    QTest::newRow("disk full") << true;
}

// "profile|keyword|engine" of each item, in order.
inline QStringList describe(const QList<EngineItem*>& items)
{
    QStringList texts;
    for (const EngineItem* item : items)
        texts.append(QStringLiteral("%1|%2|%3").arg(item->proUrl, item->keywordId, item->engineName));
    return texts;
}

} // namespace commandtests

#define START_BENCH(bench) QVERIFY((bench).start())
// Starts the bench anew on a small disk; skips where none can be mounted.
#define RESTART_BENCH_ON_SMALL_DISK(bench)                                                                             \
    do {                                                                                                               \
        if (!(bench).restartOnSmallDisk()) {                                                                           \
            if ((bench).disk && !(bench).disk->isMounted())                                                            \
                QSKIP("no right to mount a small file system here");                                                   \
            QFAIL("the bench did not start on a small disk");                                                          \
        }                                                                                                              \
    } while (false)
#define FINISH_BENCH(bench)                                                                                            \
    do {                                                                                                               \
        const QString problems = (bench).finish();                                                                     \
        QVERIFY2(problems.isEmpty(), qPrintable(problems));                                                            \
    } while (false)
