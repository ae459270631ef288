#pragma once

#include <QString>

// Which file lies at a path and whether its bytes may have changed: the
// device and inode name the file, the size and the time of its last change
// of contents tell a write. Copying another file over it (even one that
// keeps its date, as "cp -p" does) or moving one into its place changes
// these; reading it or changing its mode does not.
class FileIdentity
{
public:
    // The file a path leads to (links followed); invalid when there is none.
    static FileIdentity of(const QString& path);
    // An identity as a record stored it.
    static FileIdentity fromParts(quint64 device, quint64 inode, qint64 size, qint64 modifiedNs);

    bool isValid() const { return m_valid; }
    bool isSameFile(const FileIdentity& other) const;
    quint64 device() const { return m_device; }
    quint64 inode() const { return m_inode; }
    qint64 size() const { return m_size; }
    qint64 modifiedNs() const { return m_modifiedNs; }

    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }

private:
    bool m_valid = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_size = 0;
    qint64 m_modifiedNs = 0;
};
