#pragma once

#include "support/folderwitholderfile.h"
#include "support/smalldevice.h"
#include "support/unprivilegeduser.h"

#include <QString>
#include <QTest>

#include <cerrno>
#include <functional>
#include <memory>

namespace testsupport {

// What a save goes to: a folder on a full device, or on one without room
// for another file, and a folder or older file that the user may not write.
enum class SaveDevice { Disk, Full, FullWithoutInodes, WithoutInodes };

// A folder with an older file "existing.bmp" for the current row of a save
// table (see saveTableColumns).
class SaveTarget
{
public:
    SaveTarget()
    {
        QFETCH(QString, relativePath);
        QFETCH(SaveDevice, device);
        QFETCH(bool, folderWritable);
        QFETCH(bool, fileWritable);
        QFETCH(QString, reason);
        m_relativePath = relativePath;
        m_reason = reason;
        m_folderWritable = folderWritable;
        // The mount's own folder, the row's folder and the older file: a
        // device without inodes takes no temporary file beside them.
        const int inodes = device == SaveDevice::Full ? 64 : 3;
        const QString size
            = device == SaveDevice::WithoutInodes ? QStringLiteral("4m") : QStringLiteral("64k");
        if (device != SaveDevice::Disk) {
            m_device = std::make_unique<SmallDevice>(size, inodes);
            if (!m_device->isMounted()) {
                m_skipReason
                    = QStringLiteral("cannot mount a small tmpfs: %1").arg(m_device->problem());
                return;
            }
        }
        m_folder = std::make_unique<FolderWithOlderFile>(QStringLiteral("existing.bmp"),
            m_device ? m_device->path() : QString());
        // A device without inodes has none for another folder.
        m_valid = m_folder->isValid()
            && (device != SaveDevice::Disk || m_folder->addFolder(QStringLiteral("folder.bmp")))
            && m_folder->setWritable(folderWritable, fileWritable);
    }

    bool isValid() const { return m_valid; }
    QString skipReason() const { return m_skipReason; }
    FolderWithOlderFile& folder() { return *m_folder; }
    QString relativePath() const { return m_relativePath; }
    QString path() const { return m_folder->filePath(m_relativePath); }
    bool fails() const { return !m_reason.isEmpty(); }
    QString expectedProblem() const
    {
        return QStringLiteral("Cannot save %1: %2").arg(path(), m_reason);
    }
    QString expectedReason() const { return m_reason; }

    static const char* noUserReason()
    {
        return "running as root, and cannot act as the user nobody (seteuid refused)";
    }

    // Runs save as a user whom the folder's permissions bind; false when
    // there is no such user to act as.
    [[nodiscard]] bool runAsUser(const std::function<void()>& save) const
    {
        if (m_folderWritable) {
            save();
            return true;
        }
        const UnprivilegedUser user;
        if (!user.isUnprivileged())
            return false;
        save();
        return true;
    }

private:
    std::unique_ptr<SmallDevice> m_device;
    std::unique_ptr<FolderWithOlderFile> m_folder;
    QString m_relativePath;
    QString m_reason;
    QString m_skipReason;
    bool m_folderWritable = true;
    bool m_valid = false;
};

// The columns of a save table: the path chosen in the folder, where the
// folder is and whether the user may write it and its older file, and the
// system's reason for the failure (empty when the save succeeds).
inline void saveTableColumns()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<SaveDevice>("device");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<QString>("reason");
}

// Saves that fail, each with the reason that the system gives.
inline void failingSaveRows()
{
    const QString noSpace = qt_error_string(ENOSPC);
    const QString denied = qt_error_string(EACCES);
    QTest::newRow("folder that does not exist")
        << "missing/217.bmp" << SaveDevice::Disk << true << true << qt_error_string(ENOENT);
    QTest::newRow("parent is a regular file")
        << "existing.bmp/217.bmp" << SaveDevice::Disk << true << true << qt_error_string(ENOTDIR);
    QTest::newRow("path is a folder")
        << "folder.bmp" << SaveDevice::Disk << true << true << qt_error_string(EISDIR);
    QTest::newRow("full device, new file")
        << "217.bmp" << SaveDevice::Full << true << true << noSpace;
    QTest::newRow("full device, over an existing file")
        << "existing.bmp" << SaveDevice::Full << true << true << noSpace;
    QTest::newRow("full device without room for a temporary file")
        << "existing.bmp" << SaveDevice::FullWithoutInodes << true << true << noSpace;
    QTest::newRow("folder without write permission")
        << "217.bmp" << SaveDevice::Disk << false << true << denied;
    QTest::newRow("folder without write permission, read-only file")
        << "existing.bmp" << SaveDevice::Disk << false << false << denied;
    QTest::newRow("folder without write permission, writable file, full device")
        << "existing.bmp" << SaveDevice::Full << false << true << noSpace;
}

} // namespace testsupport
