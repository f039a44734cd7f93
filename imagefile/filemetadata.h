#pragma once

#include <sys/stat.h>

// What a file that replaces another keeps of it, as an editor that saves
// through a new file does.
namespace filemetadata {

// Gives the new file (open for writing) the old file's owner and group
// where this user may, its mode, and its extended attributes, its access
// ACL (system.posix_acl_access) among them, read from the old file through
// its descriptor (open as a path only). What this user may not set (another
// owner, a security.* attribute) or the file system cannot hold stays as
// the new file has it, as it does after cp -p.
void keep(int oldFile, const struct stat& old, int newFile);

} // namespace filemetadata
