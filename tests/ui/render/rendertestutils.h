#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace rendertest {

namespace detail {

// A wait of onNextModal: what it waits for, and the test it belongs to.
struct ModalWait
{
    QString what;
    QString test;
    const char* file = nullptr;
    int line = 0;
    QPointer<QTimer> timer;
};

inline QList<std::shared_ptr<ModalWait>>& modalWaits()
{
    static QList<std::shared_ptr<ModalWait>> waits;
    return waits;
}

inline QString currentTest()
{
    const char* function = QTest::currentTestFunction();
    const char* tag = QTest::currentDataTag();
    return QString::fromLatin1(function ? function : "") + QLatin1Char('(')
        + QString::fromLatin1(tag ? tag : "") + QLatin1Char(')');
}

inline void endWait(const std::shared_ptr<ModalWait>& wait)
{
    modalWaits().removeAll(wait);
    if (wait->timer) {
        wait->timer->stop();
        wait->timer->deleteLater();
    }
}

// Closes the modal widgets left open in test, one per turn of the event
// loop, so that a test blocked in one of them goes on to its end. A fresh
// timer per step also reaches a box that a closing window opens in its own
// loop; the steps end with the test.
inline void closeModalWidgets(const QString& test, int steps = 50)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || steps == 0 || currentTest() != test)
        return;
    QTimer::singleShot(10, qApp, [test, steps] { closeModalWidgets(test, steps - 1); });
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

// Time the event loop may turn without the dialog showing. A stretch in
// which long work holds the loop up counts as a tenth of a second at most,
// so that a slow machine does not fail a dialog that comes after the work.
constexpr qint64 modalWaitMilliseconds = 5000;
constexpr qint64 modalPollMilliseconds = 10;

} // namespace detail

// Hands the next modal widget of kind Widget to action once it shows, for
// dialogs that block the test while they are open. what names the dialog in
// the failure message; it defaults to the widget's class. Failures point at
// the line that set up the wait.
//
// If the dialog does not show within five seconds, the test fails with a
// message naming it, and whatever modal widget is open instead is closed so
// that the test does not hang. The action never runs after its test: call
// verifyModalsShown() in the test's cleanup(), which fails the test for every
// dialog that never came and drops the waits; a wait that still finds
// itself in a later test is dropped there with a warning.
template<typename Widget, typename Action>
void onNextModal(Action action, const QString& what = QString(),
    const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    auto wait = std::make_shared<detail::ModalWait>();
    wait->what = what.isEmpty() ? QString::fromLatin1(Widget::staticMetaObject.className()) : what;
    wait->test = detail::currentTest();
    wait->file = file;
    wait->line = line;
    auto* timer = new QTimer(qApp);
    wait->timer = timer;
    detail::modalWaits().append(wait);
    timer->setInterval(static_cast<int>(detail::modalPollMilliseconds));
    auto sinceLastPoll = std::make_shared<QElapsedTimer>();
    auto waited = std::make_shared<qint64>(0);
    sinceLastPoll->start();
    QObject::connect(timer, &QTimer::timeout, timer, [wait, sinceLastPoll, waited, action] {
        if (detail::currentTest() != wait->test) {
            qWarning("onNextModal: the wait for %s from %s outlived its test and is dropped",
                qPrintable(wait->what), qPrintable(wait->test));
            detail::endWait(wait);
            return;
        }
        if (auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget())) {
            detail::endWait(wait);
            action(widget);
            return;
        }
        *waited += std::min(sinceLastPoll->restart(), 10 * detail::modalPollMilliseconds);
        if (*waited < detail::modalWaitMilliseconds)
            return;
        detail::endWait(wait);
        const QWidget* other = QApplication::activeModalWidget();
        const QString failure
            = QStringLiteral("%1 did not open within %2 s%3")
                  .arg(wait->what)
                  .arg(detail::modalWaitMilliseconds / 1000)
                  .arg(other ? QStringLiteral("; %1 \"%2\" was open instead")
                                   .arg(QString::fromLatin1(other->metaObject()->className()))
                                   .arg(other->windowTitle())
                             : QString());
        QTest::qFail(qPrintable(failure), wait->file, wait->line);
        detail::closeModalWidgets(wait->test);
    });
    timer->start();
}

// For a test's cleanup(): fails the test for every dialog that onNextModal
// still waits for, and drops those waits, so that no action outlives the
// test whose variables it uses.
inline void verifyModalsShown()
{
    const auto waits = detail::modalWaits();
    for (const auto& wait : waits) {
        detail::endWait(wait);
        const QString failure = QStringLiteral("%1 never opened in %2").arg(wait->what, wait->test);
        QTest::qFail(qPrintable(failure), wait->file, wait->line);
    }
}

// A plain window, shown, in the place of the catalog window that owns the
// render window.
inline QWidget* shownCatalogWindow()
{
    auto* catalog = new QWidget;
    catalog->setWindowTitle(QStringLiteral("catalog"));
    catalog->resize(400, 300);
    catalog->show();
    return catalog;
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

// The address space the process takes now, from /proc, or 0.
inline rlim_t addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("VmSize:\\s+(\\d+) kB"))
                                             .match(QString::fromLatin1(status.readAll()));
    return size.hasMatch() ? size.captured(1).toULongLong() * 1024 : 0;
}

// Limits the process's address space, while it exists, to what it takes
// now and `headroom` bytes more, as on a machine with little memory.
// AddressSanitizer reserves far more address space than any such limit
// leaves, so it cannot be used there.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(rlim_t headroom)
    {
        const rlim_t inUse = addressSpaceInUse();
        if (usable() && inUse > 0 && getrlimit(RLIMIT_AS, &m_saved) == 0) {
            rlimit limited = m_saved;
            limited.rlim_cur = inUse + headroom;
            m_active = setrlimit(RLIMIT_AS, &limited) == 0;
        }
    }
    ~AddressSpaceLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_AS, &m_saved);
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    static bool usable() { return !qEnvironmentVariableIsSet("ASAN_OPTIONS"); }
    bool active() const { return m_active; }

private:
    rlimit m_saved {};
    bool m_active = false;
};

inline constexpr rlim_t mebibytes = rlim_t { 1024 } * 1024;

} // namespace rendertest
