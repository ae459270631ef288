#pragma once

#include <QObject>
#include <QString>

// One item of the update file: the program itself ("this") or a language
// description file below the resources folder. Plain data; the update list
// (Updates) owns its entries.
class Update : public QObject
{
    Q_OBJECT

public:
    Update() = default;

    QString getCaption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    QString getVersion() const { return m_version; }
    void setVersion(const QString& version) { m_version = version; }
    int getSize() const { return m_size; }
    void setSize(int size) { m_size = size; }
    QString getInstallTo() const { return m_installTo; }
    // installTo and whether it hangs below the resources folder go together.
    void setInstallTo(const QString& installTo, bool relativePath)
    {
        m_installTo = installTo;
        m_relativePath = relativePath;
    }
    bool hasRelativePath() const { return m_relativePath; }
    QString getUrl() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    bool isPacked() const { return m_packed; }
    void setPacked(bool packed) { m_packed = packed; }
    bool isObligatory() const { return m_obligatory; }
    void setObligatory(bool obligatory) { m_obligatory = obligatory; }
    QString getMinVersion() const { return m_minVersion; }
    void setMinVersion(const QString& minVersion) { m_minVersion = minVersion; }
    QString getMinVersionUrl() const { return m_minVersionUrl; }
    void setMinVersionUrl(const QString& minVersionUrl) { m_minVersionUrl = minVersionUrl; }
    // SHA-256 of the download as lower-case hex, as the update file gives it;
    // a download without one is never used.
    QString getSha256() const { return m_sha256; }
    void setSha256(const QString& sha256) { m_sha256 = sha256; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    bool hasErrors() const { return m_error; }
    void setError(bool error) { m_error = error; }

    // installTo names the program itself ("this" in any letter case).
    bool isProgram() const;

private:
    QString m_caption;
    QString m_version;
    int m_size = 0;
    QString m_installTo;
    QString m_url;
    QString m_minVersion;
    QString m_minVersionUrl;
    QString m_sha256;
    bool m_packed = false;
    bool m_obligatory = false;
    bool m_checked = true;
    bool m_error = false;
    bool m_relativePath = true;
};
