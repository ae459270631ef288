#pragma once

#include <QList>
#include <QObject>
#include <QString>

class Language;

// Lists the ".language" description files of a languages folder and picks the
// language that matches the system locale. The manager owns its records.
class LanguageManager : public QObject
{
    Q_OBJECT

public:
    LanguageManager();
    ~LanguageManager() override;

    // Replaces the list with the description files of folder, sorted by name.
    void loadLangFiles(const QString& folder);
    // Appends the record of one description file when the file exists.
    void loadLangFile(const QString& path);

    int getLanguagesCount() const;
    bool isValidIndex(int i) const;
    // The record at i, owned by the manager; null for an invalid index.
    Language* getLanguage(int i) const;
    void clear();

    // The first record whose translation file is "Lorv_<code>.qm" for the
    // system locale's language code, or null.
    Language* getAutoLanguage() const;
    // getFile() of getAutoLanguage(), or the English fallback name.
    QString getAutoLanguageFileName() const;
    bool isLanguageInstalled(const QString& id) const;

    // Name (without folder) of the description file to use by default.
    static QString getDefaultUserLanguage(const QString& folder);
    // A new record for one description file, owned by the caller; null when
    // there is no file at path.
    static Language* getLanguageInfo(const QString& path);
    // Path of the translation file named by the description file at path,
    // or the text "null" when there is none to load. Never empty.
    static QString get_qm_languageFile(const QString& path);

    // Name of the fallback description file; it need not exist.
    static QString englishLanguageFile();
    // Text that names "no translation file".
    static QString noTranslation();

private:
    static void readInto(Language* language, const QString& path);

    QList<Language*> m_languages;
};
