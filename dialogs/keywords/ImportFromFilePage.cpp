/*
 * Builds the file-import page in code: an editable keyword box, the extra-info check box the
 * wizard watches, and an Import button. Import asks for a .txt file and loads it through
 * KeywordTextFile. It then either fills the box with the loaded lines or warns why the file was
 * not read. Leaving the page needs a box with more than blanks. The page then emits the box's
 * entries and always leads to the last page.
 */
#include "dialogs/keywords/ImportFromFilePage.h"

#include "core/model/KeywordTextFile.h"
#include "dialogs/keywords/TypedLines.h"
#include "dialogs/keywords/WizardAddKeywords.h"
#include "gui/ModalSeam.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QPushButton>
#include <QTextEdit>

ImportFromFilePage::ImportFromFilePage(QWidget* parent) : QWizardPage(parent)
{
    setTitle(tr("Import keywords from a Text file:"));
    setSubTitle(tr("Please select the Text file which contains your keywords. Please note that the keywords should "
                   "be listed each per line.<br><b>Note: If the keywords you added already exist in the profile, "
                   "they will be ignored."));

    m_keywordsEdit = TypedLines::newBox(this);
    m_keywordsEdit->setObjectName(QStringLiteral("textEditKeywords"));
    m_extraInfoCheckBox = new QCheckBox(tr("Also import extra info for keywords."), this);
    m_extraInfoCheckBox->setObjectName(QStringLiteral("checkBoxExtraInfo"));
    auto* importButton = new QPushButton(tr("Import"), this);
    importButton->setObjectName(QStringLiteral("pushButtonImport"));
    connect(importButton, &QPushButton::clicked, this, &ImportFromFilePage::importKeywords);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_keywordsEdit, 0, 0);
    layout->addWidget(m_extraInfoCheckBox, 1, 0);
    layout->addWidget(importButton, 0, 1, Qt::AlignTop);
}

void ImportFromFilePage::importKeywords()
{
    const QString path =
        ModalSeam::getOpenFileName(this, tr("Import Keywords From File"), QDir::homePath(), tr("Text Files (*.txt)"));
    // An empty path is a cancelled file dialog, and the box keeps its text.
    if (path.isEmpty())
        return;
    const KeywordTextFile::Loaded loaded = KeywordTextFile::load(path);
    if (loaded.status != BoundedTextFile::Status::Read) {
        // Any status but Read, such as a file larger than KeywordTextFile::maxBytes, leaves the
        // box as it was and names the reason.
        tellFileNotRead(path, BoundedTextFile::reasonNotRead(loaded.status, KeywordTextFile::maxBytes));
        return;
    }
    // Plain text: a line that looks like markup is still a keyword.
    m_keywordsEdit->setPlainText(loaded.lines.join(QLatin1Char('\n')));
}

void ImportFromFilePage::tellFileNotRead(const QString& path, const QString& reason)
{
    // The path is shown with native separators and escaped for the rich-text message; the reason
    // is inserted as given.
    ModalSeam::warning(this, tr("Import Keywords From File"),
                       tr("The keywords of <b>%1</b> were not imported.<br>%2")
                           .arg(QDir::toNativeSeparators(path).toHtmlEscaped(), reason));
}

bool ImportFromFilePage::validatePage()
{
    if (m_keywordsEdit->toPlainText().trimmed().isEmpty()) {
        ModalSeam::information(this, tr("Empty Keywords"), tr("Please import the keywords first!"));
        return false;
    }
    emit keywordsChanged(TypedLines::entries(m_keywordsEdit));
    return true;
}

int ImportFromFilePage::nextId() const
{
    return WizardAddKeywords::FinishedPageId;
}
