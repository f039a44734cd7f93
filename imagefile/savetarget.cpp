#include "imagefile/savetarget.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace savetarget {

void OwnedDescriptor::reset(int descriptor)
{
    if (m_descriptor >= 0)
        close(m_descriptor);
    m_descriptor = descriptor;
}

namespace {

// As many as the kernel follows in one path.
constexpr int maximumSymlinks = 40;

// A picture's bytes on a terminal are no use to anyone, and may leave it in
// a strange state.
core::Failure terminalReason()
{
    return core::Failure(QStringLiteral("it is a terminal; send it to a file or a pipe."));
}

Target refused(core::Failure failure)
{
    Target target;
    target.refusal = std::move(failure);
    return target;
}

Target refused(const QString& reason)
{
    return refused(core::Failure(reason));
}

Target refusedWith(int error)
{
    return refused(core::Failure::fromError(error));
}

// A path as a folder and the last name in it; the name is empty for a path
// that ends in a slash.
struct Split
{
    QByteArray folder;
    QByteArray name;
};

Split split(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return { QByteArrayLiteral("."), path };
    return { slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1) };
}

// The kernel's own name for one of this process's descriptors.
QByteArray kernelName(int descriptor)
{
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    char name[PATH_MAX];
    const ssize_t length = readlink(link.constData(), name, sizeof name);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof name))
        return {};
    return QByteArray(name, length);
}

bool onProc(int folder)
{
    struct statfs system
    {
    };
    return fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

// The descriptor number when the folder is this process's descriptor
// folder (/proc/self/fd, or a thread's) and the name a number in it.
int ownDescriptor(int folder, const QByteArray& name)
{
    const QByteArray real = kernelName(folder);
    const QByteArray process = "/proc/" + QByteArray::number(getpid());
    const bool own
        = real == process + "/fd" || (real.startsWith(process + "/task/") && real.endsWith("/fd"));
    if (!own)
        return -1;
    bool number = false;
    const int descriptor = name.toInt(&number);
    return number && descriptor >= 0 ? descriptor : -1;
}

// The kind of what is at the end of the path, once no symlink is left.
Target ofKind(Target target)
{
    const mode_t mode = target.status.st_mode;
    if (S_ISREG(mode)) {
        // A file that has been deleted has no name to put a picture under,
        // and a picture written into it would be lost with its last reader.
        if (target.status.st_nlink == 0)
            return refused(QStringLiteral("it names a file that has been deleted, where the "
                                          "picture would be lost."));
        target.kind = Kind::RegularFile;
        return target;
    }
    if (S_ISDIR(mode))
        return refusedWith(EISDIR);
    if (S_ISFIFO(mode) || S_ISCHR(mode)) {
        target.kind = Kind::Stream;
        return target;
    }
    if (S_ISBLK(mode))
        return refused(QStringLiteral("it is a block device (a disk or a part of one), which a "
                                      "picture would overwrite."));
    if (S_ISSOCK(mode))
        return refused(QStringLiteral("it is a socket, which cannot be opened as a file."));
    return refused(QStringLiteral("it is neither a file nor a stream."));
}

// A link in /proc (a process's descriptor) leads where only the kernel can
// follow it: it is judged by what the kernel opens.
Target throughTheKernel(Target target)
{
    if (const int descriptor = ownDescriptor(target.folder.get(), target.name); descriptor >= 0) {
        target.kind = Kind::Descriptor;
        target.descriptor = descriptor;
        return target;
    }
    const OwnedDescriptor opened(
        openat(target.folder.get(), target.name.constData(), O_PATH | O_CLOEXEC));
    if (!opened.isOpen() || fstat(opened.get(), &target.status) != 0)
        return refusedWith(errno);
    target.replaceable = false;
    return ofKind(std::move(target));
}

// Why a new file must not be made through the dangling symlink: one that
// another user made in a folder where everyone may make names (a sticky
// one, such as /tmp) could make this user write where that user chose.
core::Outcome plantedLinkProblem(int folder, const struct stat& link)
{
    struct stat status
    {
    };
    if (fstat(folder, &status) != 0)
        return core::Failure::fromError(errno);
    if ((status.st_mode & S_ISVTX) != 0 && link.st_uid != geteuid())
        return core::Failure(QStringLiteral("it is a symlink to nothing that another user made "
                                            "in a shared folder; no new file is made where it "
                                            "points."));
    return std::nullopt;
}

// Opens the folder that the text names, from the folder that holds it.
OwnedDescriptor openFolder(int from, const QByteArray& text)
{
    return OwnedDescriptor(openat(from, text.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

bool isFolderName(const QByteArray& name)
{
    return name.isEmpty() || name == "." || name == "..";
}

} // namespace

Target classify(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    Split step = split(encoded);
    Target target;
    target.folder = openFolder(AT_FDCWD, step.folder);
    if (!target.folder.isOpen())
        return refusedWith(errno);
    // What the kernel opens when it follows the path's own symlink, to be
    // sure that the steps below end at the same file.
    OwnedDescriptor kernelsFile;
    for (int hop = 0;; ++hop) {
        if (isFolderName(step.name)) {
            const OwnedDescriptor folder
                = openFolder(target.folder.get(), step.name.isEmpty() ? "." : step.name);
            return refusedWith(folder.isOpen() ? EISDIR : errno);
        }
        target.name = step.name;
        if (fstatat(target.folder.get(), target.name.constData(), &target.status,
                AT_SYMLINK_NOFOLLOW)
            != 0) {
            if (errno != ENOENT)
                return refusedWith(errno);
            if (kernelsFile.isOpen())
                return refused(QStringLiteral("it was replaced while it was being saved."));
            target.kind = Kind::NewFile;
            return target;
        }
        if (!S_ISLNK(target.status.st_mode))
            break;
        if (hop == maximumSymlinks)
            return refusedWith(ELOOP);
        if (onProc(target.folder.get()))
            return throughTheKernel(std::move(target));
        // The kernel judges whether this symlink may be followed at all,
        // by its own rules; a link to nothing it can only reach.
        OwnedDescriptor followed(
            openat(target.folder.get(), target.name.constData(), O_PATH | O_CLOEXEC));
        if (!followed.isOpen()) {
            if (errno != ENOENT)
                return refusedWith(errno);
            if (auto problem = plantedLinkProblem(target.folder.get(), target.status))
                return refused(std::move(*problem));
        }
        if (hop == 0)
            kernelsFile = std::move(followed);
        char link[PATH_MAX];
        const ssize_t length
            = readlinkat(target.folder.get(), target.name.constData(), link, sizeof link);
        if (length < 0)
            return refusedWith(errno);
        if (length >= static_cast<ssize_t>(sizeof link))
            return refusedWith(ENAMETOOLONG);
        step = split(QByteArray(link, length));
        // The link's text is read from the folder that holds it, by the
        // kernel, never joined to a path of this program's.
        OwnedDescriptor next = openFolder(target.folder.get(), step.folder);
        if (!next.isOpen())
            return refusedWith(errno);
        target.folder = std::move(next);
    }
    if (kernelsFile.isOpen()) {
        struct stat opened
        {
        };
        if (fstat(kernelsFile.get(), &opened) != 0 || opened.st_dev != target.status.st_dev
            || opened.st_ino != target.status.st_ino)
            return refused(QStringLiteral("it was replaced while it was being saved."));
    }
    return ofKind(std::move(target));
}

core::Outcome descriptorProblem(int descriptor)
{
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0)
        return core::Failure::fromError(errno);
    // A descriptor held open as a path only stands for a closed one.
    if ((flags & O_PATH) != 0)
        return core::Failure::fromError(EBADF);
    if ((flags & O_ACCMODE) == O_RDONLY)
        return core::Failure(QStringLiteral("it is open only for reading."));
    if (isatty(descriptor) != 0)
        return terminalReason();
    return std::nullopt;
}

namespace {

// Why the stream just opened cannot take the picture, or nothing; a stream
// that can is made to block on its writes again.
core::Outcome openedStreamProblem(int descriptor)
{
    struct stat status
    {
    };
    if (fstat(descriptor, &status) != 0)
        return core::Failure::fromError(errno);
    if (!S_ISFIFO(status.st_mode) && !S_ISCHR(status.st_mode))
        return core::Failure(QStringLiteral("it was replaced while it was being saved."));
    if (isatty(descriptor) != 0)
        return terminalReason();
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return core::Failure::fromError(errno);
    return std::nullopt;
}

} // namespace

core::Expected<OwnedDescriptor> openStream(const Target& target, ReaderWait wait)
{
    // Without O_NONBLOCK a FIFO's open waits for a reader, and some devices'
    // opens wait too; neither O_CREAT nor O_TRUNC, so that nothing is made
    // or emptied.
    const int common = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    const bool fifo = S_ISFIFO(target.status.st_mode);
    const auto openIt = [&](int flags) {
        return OwnedDescriptor(openat(target.folder.get(), target.name.constData(), flags));
    };
    OwnedDescriptor stream = openIt(common | O_NONBLOCK);
    if (!stream.isOpen() && errno == ENXIO && fifo && wait == ReaderWait::Wait)
        stream = openIt(common);
    if (!stream.isOpen()) {
        // ENXIO from a FIFO is its missing reader; from a device, the
        // device's own answer (no driver, no terminal), told as it is.
        if (errno == ENXIO && fifo)
            return core::Failure(QStringLiteral("it is a FIFO that no program reads from."), ENXIO);
        return core::Failure::fromError(errno);
    }
    if (auto problem = openedStreamProblem(stream.get()))
        return std::move(*problem);
    return stream;
}

} // namespace savetarget
