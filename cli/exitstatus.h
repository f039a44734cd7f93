#pragma once

#include <QString>
#include <QTextStream>

namespace cli {

enum ExitStatus { done = 0, failed = 1, refused = 2 };

// Tells the message on standard error, after the program's name.
inline int complain(const QString& message, ExitStatus status)
{
    QTextStream(stderr) << "pellumara-render: " << message << '\n';
    return status;
}

} // namespace cli
