#include "app/runtimefolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtimefolder {
namespace {

QString currentUserName()
{
    // getpwuid's entry lives until the next call; it is copied at once.
    const passwd* entry = getpwuid(geteuid()); // NOLINT(concurrency-mt-unsafe): before any thread
    if (entry != nullptr && entry->pw_name != nullptr)
        return QFile::decodeName(entry->pw_name);
    return QString::number(geteuid());
}

} // namespace

QString privateRuntimeFolder(const QString& temporaryFolder, const QString& userName)
{
    QString folder = temporaryFolder + QStringLiteral("/runtime-") + userName;
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {};
    // Made now or before: it is used only as a real folder, not a link, that
    // this user owns and no one else may enter.
    struct stat status
    {
    };
    if (lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != geteuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return {};
    return folder;
}

void provideRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString folder = privateRuntimeFolder(QDir::tempPath(), currentUserName());
    if (!folder.isEmpty())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

} // namespace runtimefolder
