/*
 * Builds Language records from ".language" description files, which are INI files read through
 * QSettings under the group "language". loadLangFiles clears the list and passes each matching
 * file of a folder to loadLangFile, which reads it with readInto and appends the record. The
 * manager owns every record and deletes them in clear() and in its destructor. getAutoLanguage
 * compares each record's translation file name with the one built from the system locale. The
 * static helpers read one file without keeping a list, and get_qm_languageFile finds a translation
 * file beside its description file.
 */
#include "core/options/LanguageManager.h"

#include "core/options/Language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>

namespace {

const QString kGroup = QStringLiteral("language");
const QString kDescriptionSuffix = QStringLiteral(".language");
const QString kTranslationPattern = QStringLiteral("Lorv_%1.qm");

// Keys are read as "language/<key>"; a missing key gives fallback, and any stored value is turned
// into text.
QString readText(const QSettings& settings, const QString& key, const QString& fallback = QString())
{
    return settings.value(kGroup + QLatin1Char('/') + key, fallback).toString();
}

// Characters of s before the first "_" ("de" of "de_DE"); empty when there is none.
QString languageCode(const QString& localeName)
{
    const int underscore = localeName.indexOf(QLatin1Char('_'));
    // An underscore at position 0 also gives empty text, so "_DE" has no code.
    if (underscore <= 0)
        return QString();
    return localeName.left(underscore);
}

// The translation file must lie beside its description file: a value that
// names another folder (or no file at all) would let a downloaded description
// file point the translator anywhere on the disk.
bool isPlainFileName(const QString& name)
{
    // "." and ".." hold no separator but still name folders, so they are refused by name.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

LanguageManager::LanguageManager() = default;

LanguageManager::~LanguageManager()
{
    // Records returned by getLanguage are deleted here, so callers must not keep them after the
    // manager is gone.
    clear();
}

QString LanguageManager::englishLanguageFile()
{
    return QStringLiteral("english_uk.language");
}

QString LanguageManager::noTranslation()
{
    return QStringLiteral("null");
}

void LanguageManager::loadLangFiles(const QString& folder)
{
    // Clearing first makes a second call replace the list rather than append to it.
    clear();
    // Folders are skipped and names are sorted, so the list follows file-name order; a missing
    // folder yields no names and an empty list.
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // The suffix check is case sensitive: "pt.LANGUAGE" is not loaded.
        if (name.endsWith(kDescriptionSuffix, Qt::CaseSensitive))
            loadLangFile(QDir::toNativeSeparators(folder + QLatin1Char('/') + name));
    }
}

void LanguageManager::loadLangFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    auto* language = new Language();
    readInto(language, path);
    m_languages.append(language);
}

void LanguageManager::readInto(Language* language, const QString& path)
{
    language->setFile(QFileInfo(path).fileName());
    const QSettings settings(path, QSettings::IniFormat);
    language->setLangFile(readText(settings, QStringLiteral("file")));
    language->setId(readText(settings, QStringLiteral("id")));
    language->setVersion(readText(settings, QStringLiteral("version")));
    language->setAuthor(readText(settings, QStringLiteral("author")));
    language->setContact(readText(settings, QStringLiteral("contact")));
    language->setDescription(readText(settings, QStringLiteral("description")));
}

int LanguageManager::getLanguagesCount() const
{
    return m_languages.size();
}

bool LanguageManager::isValidIndex(int i) const
{
    return i >= 0 && i < getLanguagesCount();
}

Language* LanguageManager::getLanguage(int i) const
{
    return isValidIndex(i) ? m_languages.at(i) : nullptr;
}

void LanguageManager::clear()
{
    while (!m_languages.isEmpty())
        delete m_languages.takeFirst();
}

Language* LanguageManager::getAutoLanguage() const
{
    // A locale named "pt_BR" gives "pt" and the expected name "Lorv_pt.qm"; a name without "_"
    // gives "Lorv_.qm". The match below is exact and case sensitive.
    const QString expected = kTranslationPattern.arg(languageCode(QLocale().name()));
    // Records are in file-name order, so when two files name the same translation the first one
    // wins.
    for (Language* language : m_languages) {
        if (language->getLangFile() == expected)
            return language;
    }
    return nullptr;
}

QString LanguageManager::getAutoLanguageFileName() const
{
    const Language* language = getAutoLanguage();
    return language ? language->getFile() : englishLanguageFile();
}

bool LanguageManager::isLanguageInstalled(const QString& id) const
{
    for (const Language* language : m_languages) {
        if (language->getId() == id)
            return true;
    }
    return false;
}

QString LanguageManager::getDefaultUserLanguage(const QString& folder)
{
    // The temporary manager deletes its records on return; only the copied name survives.
    LanguageManager manager;
    manager.loadLangFiles(folder);
    return manager.getAutoLanguageFileName();
}

Language* LanguageManager::getLanguageInfo(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return nullptr;
    auto* language = new Language();
    readInto(language, path);
    return language;
}

QString LanguageManager::get_qm_languageFile(const QString& path)
{
    const QSettings settings(path, QSettings::IniFormat);
    const QString translation = readText(settings, QStringLiteral("file"), noTranslation());
    // A missing "file" key has already become "null"; the lower-case compare makes "NULL" mean no
    // translation too.
    if (translation.toLower() == noTranslation() || !isPlainFileName(translation))
        return noTranslation();
    // The translation lies beside its description file: "langs/pt.language" naming "Lorv_pt.qm"
    // gives "langs/Lorv_pt.qm".
    const QString joined = QFileInfo(path).path() + QLatin1Char('/') + translation;
    // A named file that is missing also gives "null", so the result is either an existing path or
    // "null".
    return QFile::exists(joined) ? joined : noTranslation();
}
