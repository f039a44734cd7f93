#include "cli/standardstreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace cli {

void holdClosedStandardDescriptors()
{
    for (const int descriptor : { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO }) {
        // The lowest free number is the closed one, as they are held in turn.
        if (fcntl(descriptor, F_GETFD) < 0 && errno == EBADF)
            open("/dev/null", O_PATH | O_CLOEXEC);
    }
}

std::optional<QString> writeStandardOutput(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.constData() + done,
            static_cast<size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return qt_error_string(errno);
        done += written;
    }
    return std::nullopt;
}

} // namespace cli
