/*
 * Runs the combine dialog. Combine checks both group boxes, then fills the results box with every
 * pairing of their non-empty lines. Add to Profile reads the results box back, asks for a profile
 * from the list set by setProfileItems, and asks for confirmation. Only then does it store the
 * profile and lines and accept. The two getters return those stored values, so they stay empty
 * unless the add path runs to its end.
 */
#include "dialogs/keywords/DialogKeywordsCombine.h"

#include "dialogs/keywords/TypedLines.h"
#include "gui/ModalSeam.h"

#include "ui_DialogKeywordsCombine.h"

#include <QLatin1Char>

DialogKeywordsCombine::DialogKeywordsCombine(QWidget* parent)
    : StoringDialog(parent), ui(std::make_unique<Ui_DialogKeywordsCombine>())
{
    ui->setupUi(this);
}

DialogKeywordsCombine::~DialogKeywordsCombine() = default;

void DialogKeywordsCombine::setProfileItems(const QStringList& profiles)
{
    profileItems = profiles;
}

QString DialogKeywordsCombine::profileToAdd() const
{
    return chosenProfile;
}

QStringList DialogKeywordsCombine::keywordsToAdd() const
{
    return combinedKeywords;
}

void DialogKeywordsCombine::on_pushButtonCombine_clicked()
{
    // A group of blanks or line breaks only is not empty: it combines to
    // nothing, or to phrases with the blanks kept.
    if (ui->textEditGroup1->toPlainText().isEmpty()) {
        refuseEmptyGroup(QT_TR_NOOP("Keywords group1 is still empty, please enter your keywords first!"));
        return;
    }
    if (ui->textEditGroup2->toPlainText().isEmpty()) {
        refuseEmptyGroup(QT_TR_NOOP("Keywords group2 is still empty, please enter your keywords first!"));
        return;
    }
    const QStringList firstWords = TypedLines::nonEmptyLines(ui->textEditGroup1);
    const QStringList secondWords = TypedLines::nonEmptyLines(ui->textEditGroup2);
    QStringList phrases;
    // The count is the product of the two line counts. With 3 lines in group 1 and 2 in group 2,
    // six phrases are appended, ordered by group 1 first: "red shoes", "red boots", "blue shoes"
    // and so on.
    phrases.reserve(firstWords.size() * secondWords.size());
    for (const QString& first : firstWords) {
        for (const QString& second : secondWords)
            phrases.append(first + QLatin1Char(' ') + second);
    }
    TypedLines::show(ui->textEditCombineResults, phrases);
}

// The text comes untranslated from the QT_TR_NOOP markers and is translated here, so both refusals
// share one title.
void DialogKeywordsCombine::refuseEmptyGroup(const char* text)
{
    ModalSeam::information(this, tr("Keywords Group Empty"), tr(text), QMessageBox::Ok);
}

void DialogKeywordsCombine::on_pushButtonClearAll_clicked()
{
    ui->textEditCombineResults->clear();
    ui->textEditGroup1->clear();
    ui->textEditGroup2->clear();
}

void DialogKeywordsCombine::on_pushButtonAddToProfile_clicked()
{
    if (ui->textEditCombineResults->toPlainText().isEmpty()) {
        ModalSeam::information(this, tr("Empty Combine Results"),
                               tr("Please make sure the combine results is not empty!"), QMessageBox::Ok);
        return;
    }
    const QString profile = askForProfile();
    // A cancel at either prompt returns with the results box untouched and nothing stored.
    if (profile.isEmpty() || !confirmAdding(profile))
        return;
    // The lines as they stand now: the user's own edits count.
    combinedKeywords = TypedLines::nonEmptyLines(ui->textEditCombineResults);
    chosenProfile = profile;
    accept();
}

QString DialogKeywordsCombine::askForProfile()
{
    bool chosen = false;
    const QString profile =
        ModalSeam::getItem(this, tr("Choose Profile"), tr("Choose a profile to add:"), profileItems, 0, false, &chosen);
    // The chosen flag decides, not the returned text, so a cancelled prompt gives the empty text
    // whatever was shown.
    return chosen ? profile : QString();
}

bool DialogKeywordsCombine::confirmAdding(const QString& profile)
{
    // The address is escaped so that a "<" or "&" in it shows as itself inside the <b> markup, and
    // No is the default answer.
    const QMessageBox::StandardButton answer = ModalSeam::information(
        this, tr("Add to Profile"),
        tr("Are you sure you want to add these keywords to profile: <b>%1</b>").arg(profile.toHtmlEscaped()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}
