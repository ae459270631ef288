#pragma once

#include <QObject>
#include <QString>

// One language that can be installed: the contents of a ".language"
// description file. Records are read once and never changed afterwards.
class Language : public QObject
{
    Q_OBJECT

public:
    Language() = default;

    QString getFile() const;
    void setFile(const QString& value);

    QString getLangFile() const;
    void setLangFile(const QString& value);

    QString getId() const;
    void setId(const QString& value);

    QString getVersion() const;
    void setVersion(const QString& value);

    QString getAuthor() const;
    void setAuthor(const QString& value);

    QString getContact() const;
    void setContact(const QString& value);

    QString getDescription() const;
    void setDescription(const QString& value);

    // Language code inside the translation file name: "pt" for "Lorv_pt.qm",
    // empty when the name does not follow that pattern.
    QString getLangLocale() const;

private:
    QString m_file;
    QString m_langFile;
    QString m_id;
    QString m_version;
    QString m_author;
    QString m_contact;
    QString m_description;
};
