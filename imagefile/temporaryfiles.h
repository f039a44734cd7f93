#pragma once

#include <QByteArray>

// The named temporary files that saves have open, so that a program ended
// by a signal can remove them first (removeAll). Where the file system
// offers unnamed temporary files (O_TMPFILE) a save has none to register.
namespace temporaryfiles {

// Registers the file open on the descriptor while it exists, when it has a
// name; an unnamed file needs nothing.
class Registration
{
public:
    explicit Registration(int descriptor);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    // The file's name, or empty when it has none.
    QByteArray name() const { return m_name; }

private:
    QByteArray m_name;
};

// Removes every registered file. It holds the registry until the program
// ends, so that no save registers or renames another file meanwhile; call
// it only on the way out.
void removeAllForExit();

} // namespace temporaryfiles
