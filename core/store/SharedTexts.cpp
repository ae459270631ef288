#include "core/store/SharedTexts.h"

SharedTexts::SharedTexts(qsizetype maxTexts) : m_maxTexts(maxTexts) {}

QString SharedTexts::shared(const QString& text)
{
    // Null and empty texts hold no data of their own.
    if (text.isEmpty())
        return text;
    const auto found = m_texts.constFind(text);
    if (found != m_texts.cend())
        return *found;
    if (m_texts.size() >= m_maxTexts)
        m_texts.clear();
    m_texts.insert(text);
    return text;
}

void SharedTexts::clear()
{
    m_texts.clear();
}
