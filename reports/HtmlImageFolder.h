#pragma once

#include <QString>
#include <QStringList>

// The image folder of an HTML report being written: which of its pictures,
// and whether the folder itself, this report adds, so that a report that
// could not be written takes back what it added and leaves the folder as it
// found it (an earlier report's pictures stay).
class HtmlImageFolder
{
public:
    // Notes whether the folder is there before the report writes into it.
    void setFolder(const QString& folder);
    // Called before a picture is written to path: a new one is noted.
    void noteTarget(const QString& path);
    // Removes the pictures the report added, and the folder when it made it.
    void removeMade() const;

private:
    QString m_folder;
    bool m_folderExisted = true;
    QStringList m_madeFiles;
};
