/*
 * Checks textboundaries::find with a table of exact pieces and with a sweep over offsets that
 * tests how neighbouring pieces fit together, then checks what a QLineEdit answers through Qt's
 * accessibility interface. A piece is a half-open range, so { 3, 4 } is the one character at 3,
 * and a start of -1 means there is no piece. The table slots fill the rows that the slot of the
 * same name reads with QFETCH. The line edit test depends on accessibility::install() running
 * first; the other two call find directly.
 */
#include "platform/textboundaries.h"

#include "platform/accessibility.h"

#include <QLineEdit>
#include <QTest>

using textboundaries::Piece;
using textboundaries::Side;

// The tables hold their cells by metatype, so a column of either enum relies on it being known
// there.
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)
Q_DECLARE_METATYPE(textboundaries::Side)

// What a screen reader reads of a text field: the character, word, sentence
// or line at, before and after an offset, the end of the text included.
class tst_TextBoundaries : public QObject
{
    Q_OBJECT

private slots:
    void pieces_data();
    void pieces();
    void everyOffsetGivesAPieceWithinTheText_data();
    void everyOffsetGivesAPieceWithinTheText();
    void lineEditReadsWholeRunsAndEveryPiece();
};

void tst_TextBoundaries::pieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QAccessible::TextBoundaryType>("type");
    QTest::addColumn<Side>("side");
    QTest::addColumn<Piece>("expected");
    const QString size = QStringLiteral("1280");
    const QString name = QStringLiteral("217.bmp");
    const QString words = QStringLiteral("one two");
    // Offset 4 lies behind the last of the four digits, yet it still finds the word that ends
    // there.
    QTest::newRow("word at the end of a number")
        << size << 4 << QAccessible::WordBoundary << Side::At << Piece { 0, 4 };
    QTest::newRow("word at -1, the end")
        << size << -1 << QAccessible::WordBoundary << Side::At << Piece { 0, 4 };
    QTest::newRow("sentence at the end")
        << size << 4 << QAccessible::SentenceBoundary << Side::At << Piece { 0, 4 };
    QTest::newRow("word after the end")
        << size << 4 << QAccessible::WordBoundary << Side::After << Piece {};
    QTest::newRow("word before the only word")
        << size << 4 << QAccessible::WordBoundary << Side::Before << Piece {};
    // No character starts at offset 4, so unlike a word this gives no piece.
    QTest::newRow("character at the end")
        << size << 4 << QAccessible::CharBoundary << Side::At << Piece {};
    QTest::newRow("character before the end")
        << size << 4 << QAccessible::CharBoundary << Side::Before << Piece { 3, 4 };
    QTest::newRow("first character")
        << size << 0 << QAccessible::CharBoundary << Side::At << Piece { 0, 1 };
    QTest::newRow("character after the first")
        << size << 0 << QAccessible::CharBoundary << Side::After << Piece { 1, 2 };
    QTest::newRow("line of a file name")
        << name << 3 << QAccessible::LineBoundary << Side::At << Piece { 0, 7 };
    QTest::newRow("whole text") << name << 7 << QAccessible::NoBoundary << Side::At
                                << Piece { 0, 7 };
    QTest::newRow("no line after a line edit's")
        << name << 2 << QAccessible::LineBoundary << Side::After << Piece {};
    QTest::newRow("second word") << words << 5 << QAccessible::WordBoundary << Side::At
                                 << Piece { 4, 7 };
    // The blank is a piece of its own, so a step back from "two" lands on { 3, 4 } and not on
    // "one".
    QTest::newRow("blank between words")
        << words << 3 << QAccessible::WordBoundary << Side::At << Piece { 3, 4 };
    QTest::newRow("before the second word")
        << words << 5 << QAccessible::WordBoundary << Side::Before << Piece { 3, 4 };
    QTest::newRow("after the first word")
        << words << 1 << QAccessible::WordBoundary << Side::After << Piece { 3, 4 };
    // The length is the last offset that counts: 4 finds the word in "1280", 5 finds nothing.
    QTest::newRow("beyond the end")
        << size << 5 << QAccessible::WordBoundary << Side::At << Piece {};
    // Although -1 stands for the end, -3 does not count back from it.
    QTest::newRow("before the start")
        << size << -3 << QAccessible::CharBoundary << Side::At << Piece {};
    QTest::newRow("empty text") << QString() << 0 << QAccessible::WordBoundary << Side::At
                                << Piece {};
}

void tst_TextBoundaries::pieces()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QAccessible::TextBoundaryType, type);
    QFETCH(Side, side);
    QFETCH(Piece, expected);
    const Piece found = textboundaries::find(text, offset, type, side);
    QCOMPARE(found.start, expected.start);
    QCOMPARE(found.end, expected.end);
}

void tst_TextBoundaries::everyOffsetGivesAPieceWithinTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("size") << QStringLiteral("1280");
    QTest::newRow("large size") << QStringLiteral("40000");
    QTest::newRow("file name") << QStringLiteral("217.bmp");
    QTest::newRow("path") << QStringLiteral("/home/user/Pictures/My picture. Two.png");
    QTest::newRow("blanks") << QStringLiteral("  ");
    QTest::newRow("one character") << QStringLiteral("7");
}

// Pieces at an offset hold it, and the pieces before and after it touch
// the piece at it: a screen reader that walks word by word meets every word.
void tst_TextBoundaries::everyOffsetGivesAPieceWithinTheText()
{
    QFETCH(QString, text);
    const int length = static_cast<int>(text.size());
    for (const auto type :
        { QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
            QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary }) {
        // Both ends of the loop are valid offsets: "1280" is asked at -1 to 4, six times for each
        // type.
        for (int offset = -1; offset <= length; ++offset) {
            // QVERIFY2 prints no values, so the message carries the type's number and the offset;
            // the row's tag tells the text.
            const QByteArray where
                = QByteArray::number(static_cast<int>(type)) + " at " + QByteArray::number(offset);
            const Piece at = textboundaries::find(text, offset, type, Side::At);
            const Piece before = textboundaries::find(text, offset, type, Side::Before);
            const Piece after = textboundaries::find(text, offset, type, Side::After);
            for (const Piece& piece : { at, before, after }) {
                // A missing piece must have -1 at both ends. It skips the range check below, which
                // would reject it.
                if (piece.start == -1) {
                    QCOMPARE(piece.end, -1);
                    continue;
                }
                QVERIFY2(0 <= piece.start && piece.start < piece.end && piece.end <= length,
                    where.constData());
            }
            // -1 means the end, so it is turned into the length before it is compared with real
            // positions.
            const int place = offset == -1 ? length : offset;
            // Neighbours are compared only around a piece that exists: at 4 in "1280" there is no
            // character, though the one before is { 3, 4 }.
            if (at.start != -1) {
                // The end of the text is let through because the word found at 4 in "1280" is { 0,
                // 4 }, which does not reach beyond 4.
                QVERIFY2(at.start <= place && (place < at.end || place == length),
                    where.constData());
                if (before.start != -1)
                    QVERIFY2(before.end == at.start, where.constData());
                if (after.start != -1)
                    QVERIFY2(after.start == at.end, where.constData());
            }
        }
    }
}

// The program's line edits answer through the pieces above, and their text
// is one run of attributes.
void tst_TextBoundaries::lineEditReadsWholeRunsAndEveryPiece()
{
    // This comes before the query because Qt keeps the interface it first makes for an object and
    // hands it out again.
    accessibility::install();
    QLineEdit edit(QStringLiteral("217.bmp"));
    // Qt's cache owns the interface, so the test does not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&edit);
    QVERIFY(accessible != nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text != nullptr);
    int start = 0;
    int end = 0;
    for (int offset = 0; offset < 7; ++offset) {
        text->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, 7);
    }
    // Offset 7 is the end of the text, and the word there starts after the dot, at 4.
    QCOMPARE(text->textAtOffset(7, QAccessible::WordBoundary, &start, &end), QStringLiteral("bmp"));
    QCOMPARE(start, 4);
    QCOMPARE(end, 7);
    // An offset of -2 asks at the cursor, so with the cursor at 1 the character read is the "1" of
    // "217".
    edit.setCursorPosition(1);
    QCOMPARE(text->textAtOffset(-2, QAccessible::CharBoundary, &start, &end), QStringLiteral("1"));
    // In password mode the pieces must give nothing away, while the value still shows one asterisk
    // for each of the seven characters.
    edit.setEchoMode(QLineEdit::Password);
    QCOMPARE(text->textAtOffset(0, QAccessible::WordBoundary, &start, &end), QString());
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("*******"));
}

QTEST_MAIN(tst_TextBoundaries)
#include "tst_textboundaries.moc"
