#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class KeywordProject;
class Ui_DialogRemoveKeywordByRankRange;

// Lists the keywords of one profile that rank badly on at least one engine
// variant: not found within the result depth, or, below the top setting,
// ranked worse than the chosen position. It reads only the profile it is
// given and changes nothing; the caller removes the listed keywords.
class DialogRemoveKeywordByRankRange : public QDialog
{
    Q_OBJECT

public:
    explicit DialogRemoveKeywordByRankRange(QWidget* parent = nullptr);
    ~DialogRemoveKeywordByRankRange() override;

    // The profile is borrowed and must outlive the dialog.
    void setKeywordProject(KeywordProject* project);
    // The names listed by the last filtering.
    QStringList keywordsToRemove() const;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void refreshKeywords(int rank);

private:
    std::unique_ptr<Ui_DialogRemoveKeywordByRankRange> ui;
    // A placeholder of the dialog's own until setKeywordProject.
    KeywordProject* keywordProject = nullptr;
    QStringList listedKeywords;
};
