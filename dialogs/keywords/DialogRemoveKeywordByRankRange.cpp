/*
 * Filters one profile's keywords for removal by rank. Each change of the spin box reruns
 * refreshKeywords with the new threshold. That method keeps a keyword when any of its engine items
 * ranks badly under ranksBadly. setKeywordProject replaces the dialog's own placeholder project
 * with the caller's and runs the first filtering. keywordsToRemove returns the names from the last
 * run.
 */
#include "dialogs/keywords/DialogRemoveKeywordByRankRange.h"

#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"

#include "ui_DialogRemoveKeywordByRankRange.h"

#include <QEvent>

#include <algorithm>

namespace {

// The top setting of the spin box lists only keywords not found at all.
constexpr int kTopSetting = 100;

bool ranksBadly(int latestRank, int rank)
{
    // 0 is "not found within the depth"; -1, a failed check, says nothing.
    if (latestRank == 0)
        return true;
    // With a threshold of 10, a rank of 15 keeps the keyword and 7 does not. A rank of -1 never
    // keeps it, and at 100 only a rank of 0 does.
    return rank != kTopSetting && latestRank > rank;
}

bool hasBadRank(const Keyword* keyword, int rank)
{
    const QList<EngineItem*> items = keyword->engines();
    return std::any_of(items.cbegin(), items.cend(),
                       [rank](const EngineItem* item) { return ranksBadly(item->nupRank, rank); });
}

} // namespace

DialogRemoveKeywordByRankRange::DialogRemoveKeywordByRankRange(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_DialogRemoveKeywordByRankRange>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The placeholder gives refreshKeywords a project to read if the spin box changes before
    // setKeywordProject.
    keywordProject = new KeywordProject(this);
    connect(ui->spinBoxRank, &QSpinBox::valueChanged, this, &DialogRemoveKeywordByRankRange::refreshKeywords);
}

DialogRemoveKeywordByRankRange::~DialogRemoveKeywordByRankRange() = default;

void DialogRemoveKeywordByRankRange::setKeywordProject(KeywordProject* project)
{
    if (!project)
        return;
    keywordProject = project;
    ui->listWidgetKeywords->addItems(project->keywordList());
    ui->labelIntro->setTextOf(tr("Remove keywords for profile: <b>%1</b>"), {project->url()});
    refreshKeywords(ui->spinBoxRank->value());
}

QStringList DialogRemoveKeywordByRankRange::keywordsToRemove() const
{
    return listedKeywords;
}

void DialogRemoveKeywordByRankRange::refreshKeywords(int rank)
{
    const QList<Keyword*> keywords = keywordProject->keywords();
    if (keywords.isEmpty())
        return;
    QStringList names;
    for (const Keyword* keyword : keywords) {
        if (hasBadRank(keyword, rank))
            names.append(keyword->name());
    }
    // Each keyword adds its name at most once, so repeats come only from separate keywords that
    // share a name.
    names.removeDuplicates();
    listedKeywords = names;
    ui->listWidgetKeywords->clear();
    ui->listWidgetKeywords->addItems(listedKeywords);
}

void DialogRemoveKeywordByRankRange::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The form's own texts, so the introduction loses the profile's address.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
