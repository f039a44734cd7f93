#include "imagefile/temporaryfiles.h"

#include <QFile>

#include <climits>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace temporaryfiles {
namespace {

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::multiset<QByteArray>& registry()
{
    static std::multiset<QByteArray> names;
    return names;
}

// The name under which the descriptor's file is linked, from the kernel's
// own record of it; empty for an unnamed or already removed file.
QByteArray linkedName(int descriptor)
{
    struct stat status
    {
    };
    if (fstat(descriptor, &status) != 0 || status.st_nlink == 0 || !S_ISREG(status.st_mode))
        return {};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    char target[PATH_MAX];
    const ssize_t length = readlink(link.constData(), target, sizeof target);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof target) || target[0] != '/')
        return {};
    return QByteArray(target, length);
}

} // namespace

Registration::Registration(int descriptor)
    : m_name(linkedName(descriptor))
{
    if (m_name.isEmpty())
        return;
    const std::lock_guard lock(registryMutex());
    registry().insert(m_name);
}

Registration::~Registration()
{
    if (m_name.isEmpty())
        return;
    const std::lock_guard lock(registryMutex());
    registry().erase(registry().find(m_name));
}

void removeAllForExit()
{
    // Never unlocked: the program ends with it held.
    registryMutex().lock();
    for (const QByteArray& name : registry())
        unlink(name.constData());
}

} // namespace temporaryfiles
