#pragma once

#include "core/failure.h"
#include "imagefile/atomicsave.h"
#include "imagefile/savetarget.h"

#include <QString>

#include <optional>

// Writing over an existing file itself, where no new file can take its
// place: the folder may not be written, has no room for another file, or
// refuses the rename (a bind-mounted file, another user's file in a sticky
// folder).
namespace imagefile {

// Writes what `write` gives (at most `size` bytes) over the regular file
// of the target. Nothing of the old file changes before the room for the
// new one is known to be there: the file size limit (RLIMIT_FSIZE) and the
// free space are checked and the room reserved first. Another save of the
// same file in place waits for this one (an advisory lock held meanwhile),
// so that the two never mix.
core::Outcome writeInPlace(const savetarget::Target& target, qint64 size, const FileWriter& write);

} // namespace imagefile
