#pragma once

#include <QString>
#include <QStringList>

// A command line written as one string, its arguments split at blanks.
inline QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
