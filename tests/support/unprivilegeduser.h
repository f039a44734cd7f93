#pragma once

#include <QtGlobal>

#include <unistd.h>

namespace testsupport {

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

} // namespace testsupport
