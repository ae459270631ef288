#include "core/options/Language.h"

namespace {

// Text of s after the first "from" up to the next "to"; the search for "to"
// starts one character past the end of "from", so "Lorv_.qm" has no code.
QString textBetween(const QString& s, const QString& from, const QString& to)
{
    const int start = s.indexOf(from);
    if (start < 0)
        return QString();
    const int begin = start + from.size();
    const int end = s.indexOf(to, begin + 1);
    if (end < 0)
        return QString();
    return s.mid(begin, end - begin);
}

} // namespace

QString Language::getFile() const
{
    return m_file;
}

void Language::setFile(const QString& value)
{
    m_file = value;
}

QString Language::getLangFile() const
{
    return m_langFile;
}

void Language::setLangFile(const QString& value)
{
    m_langFile = value;
}

QString Language::getId() const
{
    return m_id;
}

void Language::setId(const QString& value)
{
    m_id = value;
}

QString Language::getVersion() const
{
    return m_version;
}

void Language::setVersion(const QString& value)
{
    m_version = value;
}

QString Language::getAuthor() const
{
    return m_author;
}

void Language::setAuthor(const QString& value)
{
    m_author = value;
}

QString Language::getContact() const
{
    return m_contact;
}

void Language::setContact(const QString& value)
{
    m_contact = value;
}

QString Language::getDescription() const
{
    return m_description;
}

void Language::setDescription(const QString& value)
{
    m_description = value;
}

QString Language::getLangLocale() const
{
    return textBetween(getLangFile(), QStringLiteral("Lorv_"), QStringLiteral(".qm"));
}
