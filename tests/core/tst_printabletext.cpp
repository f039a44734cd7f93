/*
 * Checks how names are made fit to show: harmless characters pass through, while control
 * characters, line separators and bytes that are not UTF-8 become visible escapes. One table feeds
 * printableText with strings; the other feeds printableBytes and isValidUtf8 with the same raw
 * bytes, so the shown form and the verdict are tested together.
 */
#include "core/printabletext.h"

#include <QTest>

class tst_PrintableText : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void bytes_data();
    void bytes();
};

void tst_PrintableText::text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "pictures/217.bmp"
                           << "pictures/217.bmp";
    QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Bilder/Sonnenuntergang–ü.bmp")
                                          << QString::fromUtf8("Bilder/Sonnenuntergang–ü.bmp");
    QTest::newRow("line feed and tab") << "a\nb\tc"
                                       << "a\\x0ab\\x09c";
    // Only the escape and bell characters are replaced; the printable rest of each sequence stays,
    // now without effect on a terminal.
    QTest::newRow("title and clear sequences") << "\x1b]0;owned\a\x1b[2J.bmp"
                                               << "\\x1b]0;owned\\x07\\x1b[2J.bmp";
    // The escape names the code point, 9b, and not the two bytes c2 9b that encode it in UTF-8.
    QTest::newRow("C1 control") << QString::fromUtf8("a\u009bb") << "a\\x9bb";
    QTest::newRow("delete") << "a\x7f"
                            << "a\\x7f";
    QTest::newRow("line separator") << QString::fromUtf8("a\u2028b\u2029c") << "a\\u2028b\\u2029c";
    // QString holds this as two surrogates, which must pass through together as one character.
    QTest::newRow("character beyond 16 bits")
        << QString::fromUtf8("\U0001F600.bmp") << QString::fromUtf8("\U0001F600.bmp");
}

void tst_PrintableText::text()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(core::printableText(text), shown);
}

void tst_PrintableText::bytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ASCII") << QByteArray("217.bmp") << "217.bmp" << true;
    QTest::newRow("UTF-8") << QByteArray("\xc3\xbc.bmp") << QString::fromUtf8("ü.bmp") << true;
    // Correctly encoded U+FFFD is valid, so finding that character after decoding is no proof of
    // bad input.
    QTest::newRow("replacement character itself")
        << QByteArray("\xef\xbf\xbd") << QString::fromUtf8("\uFFFD") << true;
    QTest::newRow("Latin-1 bytes") << QByteArray("\xff\xfe.bmp") << "\\xff\\xfe.bmp" << false;
    // The byte e2 opens a three-byte sequence, but only one more byte follows.
    QTest::newRow("cut-off character") << QByteArray("a\xe2\x82") << "a\\xe2\\x82" << false;
    // These two bytes would decode to 2f, a slash, which UTF-8 allows only as a single byte.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << "\\xc0\\xaf" << false;
    // Decodes to D800, a surrogate, which is not a character of its own in UTF-8.
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << "\\xed\\xa0\\x80" << false;
    QTest::newRow("invalid byte among control characters")
        << QByteArray("\x1b[2J\xff") << "\\x1b[2J\\xff" << false;
}

// Two different byte names never look alike, and the valid ones are those
// that Qt reads back as they were.
void tst_PrintableText::bytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(bool, valid);
    QCOMPARE(core::printableBytes(bytes), shown);
    QCOMPARE(core::isValidUtf8(bytes), valid);
    QCOMPARE(QString::fromUtf8(bytes).toUtf8() == bytes, valid);
}

QTEST_APPLESS_MAIN(tst_PrintableText)
#include "tst_printabletext.moc"
