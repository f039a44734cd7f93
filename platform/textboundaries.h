#pragma once

#include <QAccessible>
#include <QString>

// The pieces of a single line of text that assistive technology asks for: a
// character, a word, a sentence or the whole line, at an offset or just
// before or after it. Every offset, the end of the text included, gives an
// answer after a bounded search.
namespace textboundaries {

enum class Side { Before, At, After };

// A piece from start to end, the end excluded; both are -1 where there is
// none.
struct Piece
{
    int start = -1;
    int end = -1;

    bool operator==(const Piece&) const = default;
};

// The piece of the given type at, before or after offset in text. An offset
// of -1 stands for the end of the text; at the end the last piece is the one
// at the offset.
Piece find(const QString& text, int offset, QAccessible::TextBoundaryType type, Side side);

} // namespace textboundaries
