#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/mount.h>

namespace testsupport {

// A small file system of its own, a tmpfs mounted on a temporary folder, to
// fill up as a disk does. Mounting needs the right to mount, as root has.
class SmallDevice
{
public:
    SmallDevice(const QString& size, int inodes)
    {
        if (!m_mountPoint.isValid())
            return;
        const QByteArray options
            = QStringLiteral("size=%1,nr_inodes=%2,mode=0755").arg(size).arg(inodes).toLatin1();
        m_mounted = mount("tmpfs", QFile::encodeName(m_mountPoint.path()).constData(), "tmpfs",
                        MS_NOSUID | MS_NODEV, options.constData())
            == 0;
        if (!m_mounted)
            m_problem = qt_error_string(errno);
    }
    ~SmallDevice()
    {
        if (m_mounted)
            umount2(QFile::encodeName(m_mountPoint.path()).constData(), MNT_DETACH);
    }
    SmallDevice(const SmallDevice&) = delete;
    SmallDevice& operator=(const SmallDevice&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_mountPoint.path(); }
    QString problem() const { return m_problem; }

private:
    QTemporaryDir m_mountPoint;
    bool m_mounted = false;
    QString m_problem = QStringLiteral("no mount point");
};

} // namespace testsupport
