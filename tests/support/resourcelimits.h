#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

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
// leaves, so it cannot be used there, nor where the limit does not hold.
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

    static bool usable() { return !qEnvironmentVariableIsSet("ASAN_OPTIONS") && limitHolds(); }
    bool active() const { return m_active; }

private:
    // A user-mode emulator (qemu) accepts a limit of the address space but,
    // since its own memory would count too, keeps it to itself: the limit it
    // reports stays as it was.
    static bool limitHolds()
    {
        rlimit saved {};
        if (getrlimit(RLIMIT_AS, &saved) != 0 || saved.rlim_cur == 0)
            return false;
        rlimit probe = saved;
        --probe.rlim_cur;
        rlimit reported {};
        const bool held = setrlimit(RLIMIT_AS, &probe) == 0 && getrlimit(RLIMIT_AS, &reported) == 0
            && reported.rlim_cur == probe.rlim_cur;
        setrlimit(RLIMIT_AS, &saved);
        return held;
    }

    rlimit m_saved {};
    bool m_active = false;
};

inline constexpr rlim_t mebibytes = rlim_t { 1024 } * 1024;

} // namespace testsupport
