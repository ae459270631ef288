/*
 * Holds a profile's keyword list and derives keyword groups from it. groupKeywords() maps each
 * keyword's first word to its name and records the titles, which keywordGroupTitles() then returns
 * without repeats.
 */
#include "core/model/KeywordProject.h"

#include "core/model/Keyword.h"

#include <QRegularExpression>

KeywordProject::KeywordProject(QObject* parent) : QObject(parent) {}

void KeywordProject::appendNewKeyword(Keyword* keyword)
{
    m_keywords.append(keyword);
}

QStringList KeywordProject::keywordList() const
{
    QStringList names;
    names.reserve(m_keywords.size());
    for (const Keyword* keyword : m_keywords)
        names.append(keyword->name());
    return names;
}

void KeywordProject::removeKeyword(int index)
{
    // removeAt requires a valid index.
    if (index >= 0 && index < m_keywords.size())
        m_keywords.removeAt(index);
}

void KeywordProject::removeKeyword(const QString& name)
{
    m_keywords.removeIf([&name](const Keyword* keyword) { return keyword->name() == name; });
}

void KeywordProject::removeKeywords(const QList<Keyword*>& keywords)
{
    for (Keyword* keyword : keywords)
        m_keywords.removeOne(keyword);
}

QStringList KeywordProject::keywordGroupTitles()
{
    // Before any groupKeywords() call, the list holds its one initial empty title.
    m_keywordGroupTitles.removeDuplicates();
    return m_keywordGroupTitles;
}

void KeywordProject::groupKeywords()
{
    // Unicode classes, so that "café" stays one word.
    static const QRegularExpression nonWord(QStringLiteral("\\W+"), QRegularExpression::UseUnicodePropertiesOption);
    m_keywordGroupTitles.clear();
    m_keywordsGroup.clear();
    for (const QString& name : keywordList()) {
        // "seo, tools" splits into "seo" and "tools"; SkipEmptyParts drops the empty part a
        // leading separator would give.
        const QStringList words = name.split(nonWord, Qt::SkipEmptyParts);
        // A name without any word character is its own title.
        const QString title = words.isEmpty() ? name : words.first();
        // Duplicate keyword names insert duplicate pairs and repeat titles until deduplicated.
        m_keywordsGroup.insert(title, name);
        m_keywordGroupTitles.append(title);
    }
}
