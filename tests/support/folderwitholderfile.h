#pragma once

#include "support/filecontents.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A temporary folder with an older file in it, to show that a failed save
// leaves the folder and the file as they were. Made in parent when given.
class FolderWithOlderFile
{
public:
    explicit FolderWithOlderFile(const QString& name = QStringLiteral("existing.bmp"),
        const QString& parent = {})
        : m_dir(parent.isEmpty() ? QDir::tempPath() + QStringLiteral("/render-XXXXXX")
                                 : parent + QStringLiteral("/XXXXXX"))
        , m_olderFile(m_dir.filePath(name))
    {
        m_valid = m_dir.isValid() && writeFile(m_olderFile, olderContents());
        m_entries = entries();
    }
    ~FolderWithOlderFile()
    {
        // The folder can be removed again by a user who may not write it.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    FolderWithOlderFile(const FolderWithOlderFile&) = delete;
    FolderWithOlderFile& operator=(const FolderWithOlderFile&) = delete;

    static QByteArray olderContents() { return QByteArrayLiteral("an older picture"); }

    bool isValid() const { return m_valid; }
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }
    QString olderFile() const { return m_olderFile; }

    bool addFolder(const QString& name)
    {
        const bool made = QDir(m_dir.path()).mkdir(name);
        m_entries = entries();
        return made;
    }

    // Opens the folder and the older file to every user, each for reading
    // and, where asked, writing.
    bool setWritable(bool folder, bool olderFile)
    {
        const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        const auto searchable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        return QFile::setPermissions(m_olderFile, olderFile ? readable | writable : readable)
            && QFile::setPermissions(m_dir.path(),
                folder ? readable | writable | searchable : readable | searchable);
    }

    QStringList entries() const
    {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    bool untouched() const
    {
        return entries() == m_entries && fileContents(m_olderFile) == olderContents();
    }

private:
    QTemporaryDir m_dir;
    QString m_olderFile;
    QStringList m_entries;
    bool m_valid = false;
};

} // namespace testsupport
