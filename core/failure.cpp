/*
 * Joins a path and a failure's words into one message.
 */
#include "core/failure.h"

#include "core/printabletext.h"

#include <QDir>

namespace core {

QString saveFailure(const QString& path, const Failure& failure)
{
    // One arg call fills both places, so a "%2" within the path stays literal.
    return QStringLiteral("Cannot save %1: %2")
        .arg(printableText(QDir::toNativeSeparators(path)), failure.words());
}

} // namespace core
