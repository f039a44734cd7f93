#include "imagefile/savetarget.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace savetarget {
namespace {

constexpr int maximumSymlinks = 40;

// A picture's bytes on a terminal are no use to anyone, and may leave it in
// a strange state.
QString terminalReason()
{
    return QCoreApplication::translate("imagefile",
        "it is a terminal; send it to a file or a pipe.");
}

// The folder's real path, with every symlink resolved (/proc/self becomes
// /proc/<pid>), or an empty text.
QByteArray realFolder(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArrayLiteral(".")
        : slash == 0                    ? QByteArrayLiteral("/")
                                        : path.left(slash);
    char resolved[PATH_MAX];
    if (realpath(folder.constData(), resolved) == nullptr)
        return {};
    return QByteArray(resolved);
}

// The descriptor number when folder is this process's descriptor folder
// and name a number in it.
int descriptorIn(const QByteArray& folder, const QByteArray& name)
{
    const QByteArray own = "/proc/" + QByteArray::number(getpid()) + "/fd";
    const bool ownFolder = folder == own
        || (folder.startsWith("/proc/" + QByteArray::number(getpid()) + "/task/")
            && folder.endsWith("/fd"));
    if (!ownFolder)
        return -1;
    bool number = false;
    const int descriptor = name.toInt(&number);
    return number && descriptor >= 0 ? descriptor : -1;
}

// Why the stream just opened cannot take the picture, or an empty text; a
// stream that can is made to block on its writes again.
QString openedStreamProblem(int descriptor)
{
    struct stat status
    {
    };
    if (fstat(descriptor, &status) != 0)
        return qt_error_string(errno);
    if (!S_ISFIFO(status.st_mode) && !S_ISCHR(status.st_mode))
        return QCoreApplication::translate("imagefile",
            "it was replaced while it was being saved.");
    if (isatty(descriptor) != 0)
        return terminalReason();
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return qt_error_string(errno);
    return {};
}

} // namespace

int descriptorBehind(const QString& path)
{
    QByteArray current = QFile::encodeName(path);
    for (int hop = 0; hop < maximumSymlinks; ++hop) {
        struct stat status
        {
        };
        if (lstat(current.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return -1;
        const QByteArray folder = realFolder(current);
        if (folder.isEmpty())
            return -1;
        const QByteArray name = current.mid(current.lastIndexOf('/') + 1);
        if (const int descriptor = descriptorIn(folder, name); descriptor >= 0)
            return descriptor;
        char link[PATH_MAX];
        const ssize_t length = readlink(current.constData(), link, sizeof link);
        if (length <= 0 || length >= static_cast<ssize_t>(sizeof link))
            return -1;
        const QByteArray target(link, length);
        current = target.startsWith('/') ? target : folder + '/' + target;
    }
    return -1;
}

Target classify(const QString& path)
{
    // Qt reads bytes that are not UTF-8 as U+FFFD; a name holding it most
    // likely came from such bytes, and would be written as other bytes.
    if (path.contains(QChar::ReplacementCharacter))
        return { Kind::Refused, -1,
            QCoreApplication::translate("imagefile",
                "the name holds bytes that are not valid UTF-8 (shown as %1).")
                .arg(QChar(QChar::ReplacementCharacter)) };
    if (const int descriptor = descriptorBehind(path); descriptor >= 0)
        return { Kind::Descriptor, descriptor, {} };
    struct stat status
    {
    };
    if (stat(QFile::encodeName(path).constData(), &status) != 0) {
        // A missing file, or a folder on its way that is missing, is made or
        // told by the atomic save, as before; what cannot be followed at all
        // is refused with the system's reason.
        if (errno == ELOOP || errno == ENAMETOOLONG)
            return { Kind::Refused, -1, qt_error_string(errno) };
        return { Kind::NewFile, -1, {} };
    }
    if (S_ISREG(status.st_mode))
        return { Kind::RegularFile, -1, {} };
    if (S_ISDIR(status.st_mode))
        return { Kind::Refused, -1, qt_error_string(EISDIR) };
    if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))
        return { Kind::Stream, -1, {} };
    if (S_ISBLK(status.st_mode))
        return { Kind::Refused, -1,
            QCoreApplication::translate("imagefile",
                "it is a block device (a disk or a part of one), which a picture "
                "would overwrite.") };
    if (S_ISSOCK(status.st_mode))
        return { Kind::Refused, -1,
            QCoreApplication::translate("imagefile",
                "it is a socket, which cannot be opened as a file.") };
    return { Kind::Refused, -1,
        QCoreApplication::translate("imagefile", "it is neither a file nor a stream.") };
}

QString descriptorProblem(int descriptor)
{
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0)
        return qt_error_string(errno);
    if ((flags & O_ACCMODE) == O_RDONLY)
        return QCoreApplication::translate("imagefile", "it is open only for reading.");
    if (isatty(descriptor) != 0)
        return terminalReason();
    return {};
}

int openStream(const QString& path, ReaderWait wait, QString* reason)
{
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK a FIFO's open waits for a reader, and some devices'
    // opens wait too; neither O_CREAT nor O_TRUNC, so that nothing is made
    // or emptied.
    const int common = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    int descriptor = open(name.constData(), common | O_NONBLOCK);
    if (descriptor < 0 && errno == ENXIO && wait == ReaderWait::Wait)
        descriptor = open(name.constData(), common);
    if (descriptor < 0) {
        *reason = errno == ENXIO
            ? QCoreApplication::translate("imagefile", "it is a FIFO that no program reads from.")
            : qt_error_string(errno);
        return -1;
    }
    const QString problem = openedStreamProblem(descriptor);
    if (!problem.isEmpty()) {
        close(descriptor);
        *reason = problem;
        return -1;
    }
    return descriptor;
}

} // namespace savetarget
