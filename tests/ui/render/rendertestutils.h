#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace rendertest {

// Hands the next modal widget of kind Widget to action once it shows, for
// dialogs that block the test while they are open. Gives up after five
// seconds, so that a dialog that never comes leaves no timer behind.
template<typename Widget, typename Action>
void onNextModal(Action action)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, polls, action] {
        if (auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(widget);
        } else if (++*polls > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Bits per pixel of BMP data: the info header's biBitCount.
inline int bmpBitCount(const QByteArray& data)
{
    if (data.size() < 30 || !data.startsWith("BM"))
        return 0;
    return qFromLittleEndian<quint16>(data.constData() + 28);
}

inline QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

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

// Acts as the user nobody while it exists when the test runs as root, who
// may write everywhere; a test run by any other user is unprivileged already.
class UnprivilegedUser
{
public:
    UnprivilegedUser()
    {
        if (geteuid() != 0)
            return;
        constexpr uid_t nobody = 65534;
        m_dropped = setegid(nobody) == 0 && seteuid(nobody) == 0;
    }
    ~UnprivilegedUser()
    {
        if (m_dropped && (seteuid(0) != 0 || setegid(0) != 0))
            qFatal("cannot become root again");
    }
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

    bool isUnprivileged() const { return geteuid() != 0; }

private:
    bool m_dropped = false;
};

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

// A gradient whose every pixel differs from its neighbours.
inline QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) % 256));
    return image;
}

// Limits the size of any file the process writes while it exists, so that
// a write fails part-way as on a full disk. SIGXFSZ is ignored meanwhile,
// which turns the signal into an ordinary write error.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return m_active; }

private:
    rlimit m_saved {};
    void (*m_savedHandler)(int) = nullptr;
    bool m_active = false;
};

} // namespace rendertest
