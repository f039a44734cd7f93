#pragma once

#include "cli/commandline.h"
#include "cli/picturefile.h"
#include "cli/progressline.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The work of pellumara-render's three forms. Each returns the reason for a
// failure, with the file's name, or nothing when everything was written.
namespace cli {

// One picture to a file (BMP, or PNG by its name) or, for "-", to standard
// output.
std::optional<QString> renderOne(const Combination& combination, QSize size, const QString& target,
    ProgressLine& progress);

// How many pictures are painted at once: one a core, at least one. Each
// holds only a few of its bands in memory, whatever its size.
int workerCount(int cores);

// Every combination as folder/<serial> with the kind's extension, painted
// and written by up to `workers` threads, fewer where the address space the
// program may take holds fewer or the system starts no more. The folder is made when it is missing.
// The first failure stops the pictures not yet begun; every failure is told, each naming its file.
QStringList renderAll(const QString& folder, QSize size, FileKind kind, int workers,
    ProgressLine& progress);

// The file for a screen: prefix, a dash, the screen's name with every
// character other than letters, digits, dots, dashes and underscores
// replaced by an underscore, and the kind's extension.
QString screenFileName(const QString& prefix, const QString& screenName, FileKind kind);

// One picture to a file or "-", recording dotsPerMeter as its resolution,
// on as many threads as suit it; progress, when given, is told how far it is.
std::optional<QString> renderPicture(const Combination& combination, QSize size,
    const QString& path, FileKind kind, int dotsPerMeter, ProgressLine* progress);

// Makes the folder and the folders above it where they are missing; the
// reason when it cannot.
std::optional<QString> makeFolder(const QString& folder);

} // namespace cli
