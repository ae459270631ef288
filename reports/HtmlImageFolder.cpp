#include "reports/HtmlImageFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void HtmlImageFolder::setFolder(const QString& folder)
{
    m_folder = folder;
    m_folderExisted = QFileInfo(folder).isDir();
    m_madeFiles.clear();
}

void HtmlImageFolder::noteTarget(const QString& path)
{
    if (!QFileInfo::exists(path))
        m_madeFiles.append(path);
}

void HtmlImageFolder::removeMade() const
{
    for (const QString& path : m_madeFiles)
        QFile::remove(path);
    // Only when empty: whatever else is in it is not this report's.
    if (!m_folderExisted && !m_folder.isEmpty())
        QDir().rmdir(m_folder);
}
