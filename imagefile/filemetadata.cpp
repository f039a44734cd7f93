#include "imagefile/filemetadata.h"

#include <QByteArray>
#include <QList>

#include <sys/xattr.h>
#include <unistd.h>

namespace filemetadata {
namespace {

// The attributes are read through the kernel's name for the descriptor,
// which reaches a file opened as a path only.
QByteArray procName(int descriptor)
{
    return "/proc/self/fd/" + QByteArray::number(descriptor);
}

QList<QByteArray> attributeNames(const QByteArray& file)
{
    const ssize_t size = listxattr(file.constData(), nullptr, 0);
    if (size <= 0)
        return {};
    QByteArray names(size, '\0');
    const ssize_t got = listxattr(file.constData(), names.data(), static_cast<size_t>(size));
    if (got <= 0)
        return {};
    names.truncate(got);
    QList<QByteArray> list = names.split('\0');
    list.removeAll(QByteArray());
    return list;
}

void copyAttributes(int oldFile, int newFile)
{
    const QByteArray file = procName(oldFile);
    for (const QByteArray& name : attributeNames(file)) {
        const ssize_t size = getxattr(file.constData(), name.constData(), nullptr, 0);
        if (size < 0)
            continue;
        QByteArray value(size, '\0');
        const ssize_t got
            = getxattr(file.constData(), name.constData(), value.data(), static_cast<size_t>(size));
        if (got < 0)
            continue;
        fsetxattr(newFile, name.constData(), value.constData(), static_cast<size_t>(got), 0);
    }
}

} // namespace

void keep(int oldFile, const struct stat& old, int newFile)
{
    // The owner first: a change of owner clears the set-ID bits, which the
    // mode then sets again. Where the owner cannot be kept, the group may.
    if (fchown(newFile, old.st_uid, old.st_gid) != 0)
        fchown(newFile, static_cast<uid_t>(-1), old.st_gid);
    fchmod(newFile, old.st_mode & 07777);
    copyAttributes(oldFile, newFile);
}

} // namespace filemetadata
