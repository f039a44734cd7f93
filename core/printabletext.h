#pragma once

#include <QByteArray>
#include <QString>

namespace core {

// Text from outside the program (a file name, an argument) as a message may
// show it: control characters and line or paragraph separators written as
// \xNN or \uNNNN, so that the message stays on one line and sends nothing
// to a terminal but the characters it shows.
QString printableText(const QString& text);

// The same for bytes that should be UTF-8: a byte that is no part of a valid
// character is shown as \xNN too, so that two different names never look
// alike.
QString printableBytes(const QByteArray& bytes);

// Whether the bytes are valid UTF-8, the encoding Qt reads names and
// arguments in: other bytes would be read as other characters.
bool isValidUtf8(const QByteArray& bytes);

} // namespace core
