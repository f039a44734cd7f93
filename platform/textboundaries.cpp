#include "platform/textboundaries.h"

#include <QTextBoundaryFinder>

#include <vector>

namespace textboundaries {

namespace {

// The offsets that start the pieces, and the text's end. A line edit holds
// one line, so a line and a paragraph are the whole text.
std::vector<int> boundaries(const QString& text, QAccessible::TextBoundaryType type)
{
    const int length = static_cast<int>(text.size());
    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    switch (type) {
    case QAccessible::CharBoundary:
        finderType = QTextBoundaryFinder::Grapheme;
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        finderType = QTextBoundaryFinder::Sentence;
        break;
    default:
        return { 0, length };
    }
    std::vector<int> found { 0 };
    QTextBoundaryFinder finder(finderType, text);
    // Every step moves on by at least one character, and the finder ends at
    // the text's end.
    for (qsizetype next = finder.toNextBoundary(); next > 0 && next <= length;
         next = finder.toNextBoundary()) {
        found.push_back(static_cast<int>(next));
        if (next == length)
            break;
    }
    if (found.back() != length)
        found.push_back(length);
    return found;
}

} // namespace

Piece find(const QString& text, int offset, QAccessible::TextBoundaryType type, Side side)
{
    const int length = static_cast<int>(text.size());
    if (offset == -1)
        offset = length;
    if (text.isEmpty() || offset < 0 || offset > length)
        return {};
    // There is no character at the end of the text.
    if (type == QAccessible::CharBoundary && offset == length && side != Side::Before)
        return {};
    const std::vector<int> starts = boundaries(text, type);
    const int pieces = static_cast<int>(starts.size()) - 1;
    int at = 0;
    while (at + 1 < pieces && starts[static_cast<std::size_t>(at) + 1] <= offset)
        ++at;
    if (type == QAccessible::CharBoundary && offset == length)
        at = pieces;
    const int wanted = side == Side::Before ? at - 1 : side == Side::After ? at + 1 : at;
    if (wanted < 0 || wanted >= pieces)
        return {};
    return { starts[static_cast<std::size_t>(wanted)],
        starts[static_cast<std::size_t>(wanted) + 1] };
}

} // namespace textboundaries
