#pragma once

#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QString>
#include <QStringList>

class Keyword;

// One profile, that is one watched web site, with its keywords. The keyword
// list holds pointers it does not own; removing an entry never deletes it.
class KeywordProject : public QObject
{
    Q_OBJECT

public:
    explicit KeywordProject(QObject* parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    QString createTime() const { return m_createTime; }
    void setCreateTime(const QString& time) { m_createTime = time; }
    int keywordCount() const { return m_keywordCount; }
    void setKeywordCount(int count) { m_keywordCount = count; }
    QList<Keyword*> keywords() const { return m_keywords; }
    void setKeywordsForNewProject(const QList<Keyword*>& keywords) { m_keywords = keywords; }
    // First word of each keyword mapped to the keyword's name; filled by
    // groupKeywords(). A later insertion is found first.
    QMultiHash<QString, QString> keywordsGroup() const { return m_keywordsGroup; }

    // Appends the keyword, even when it is in the list already.
    void appendNewKeyword(Keyword* keyword);
    // The name of every keyword, in list order.
    QStringList keywordList() const;
    // Removes the entry at index; an index out of range changes nothing.
    void removeKeyword(int index);
    // Removes every keyword of exactly this name.
    void removeKeyword(const QString& name);
    // Removes the first occurrence of each given keyword.
    void removeKeywords(const QList<Keyword*>& keywords);
    // The first words of the keywords, each once (in first-seen order).
    QStringList keywordGroupTitles();
    // Rebuilds keywordsGroup() and the group titles from the keyword names.
    void groupKeywords();

private:
    QMultiHash<QString, QString> m_keywordsGroup;
    QStringList m_keywordGroupTitles{QStringLiteral("")};
    QString m_url;
    QString m_createTime;
    int m_keywordCount = 0;
    QList<Keyword*> m_keywords;
};
