#pragma once

#include <QByteArray>

#include <initializer_list>

// The named temporary files that saves have made, so that a program ended
// by a signal can remove them first. Where the file system offers unnamed
// temporary files (O_TMPFILE) a save has a name only for the moment between
// linking its file into the folder and renaming it over the old one.
namespace temporaryfiles {

// Registers the file of that name in the folder (a descriptor the caller
// keeps open) while the registration exists.
class Registration
{
public:
    Registration(int folder, const QByteArray& name);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    int m_slot = -1;
};

// From the first registration on, each of these signals, where it would
// end the program, removes every registered file before it does. Nothing
// is set up before a temporary file exists, so that a program that makes
// none changes no signal's handling at all.
void removeOnSignals(std::initializer_list<int> endingOnes);

} // namespace temporaryfiles
