#include "cli/exitstatus.h"
#include "cli/screens.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace cli {
namespace {

constexpr const char* helperName = "pellumara-render-screens";

// Where the program that does --screens lies: beside this one in a build
// tree, else where it is installed, relative to this program's folder.
QByteArray helperPath()
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return QByteArray(PELLUMARA_SCREENS_HELPER);
    const QByteArray program(self, length);
    const QByteArray folder = program.left(program.lastIndexOf('/') + 1);
    QByteArray beside = folder + helperName;
    if (access(beside.constData(), X_OK) == 0)
        return beside;
    return folder + PELLUMARA_SCREENS_HELPER_FROM_BINARY "/" + helperName;
}

} // namespace

int runScreens(int, char* argv[], const Command&)
{
    const QByteArray helper = helperPath();
    // The same arguments; the helper is this program with Qt Gui.
    execv(helper.constData(), argv);
    return complain(QStringLiteral("--screens needs %1, which cannot be started: %2")
                        .arg(QFile::decodeName(helper), qt_error_string(errno)),
        failed);
}

} // namespace cli
