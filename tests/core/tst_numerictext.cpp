/*
 * Pins down how core::numericValue reads a number from the start of a text. The table rows cover
 * decimal, &H and &O forms, and text that stops being a number part way, which yields the value
 * read so far, or 0 if there is none. Two further tests cover results too large for a double and a
 * C locale whose decimal point is the comma.
 */
#include "core/numerictext.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

class tst_NumericText : public QObject
{
    Q_OBJECT

private slots:
    void value_data();
    void value();
    void beyondDoubleRange();
    void ignoresTheLocaleDecimalComma();
};

void tst_NumericText::value_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("trailing letter") << "800x" << 800.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("fraction") << "640.5" << 640.5;
    QTest::newRow("comma is not a decimal point") << "1,5" << 1.0;
    QTest::newRow("hex") << "&HFF" << 255.0;
    QTest::newRow("hex lower case") << "&hff" << 255.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    // The digit 8 is not octal, so reading ends before it: 1 * 8 + 7 = 15.
    QTest::newRow("octal stops at 8") << "&O178" << 15.0;
    QTest::newRow("octal of many digits") << "&O1234567" << 342391.0;
    // 2^57 + 24 lies between 2^57 + 0 and + 32 and rounds up; rounding at
    // every digit would have lost the 16 that the next to last digit adds.
    QTest::newRow("hex beyond 53 bits rounds once") << "&H200000000000018" << 144115188075855904.0;
    QTest::newRow("ampersand alone") << "&" << 0.0;
    QTest::newRow("hex without digits") << "&H" << 0.0;
    QTest::newRow("blanks, sign, exponent") << "  -1.5e2" << -150.0;
    QTest::newRow("empty") << "" << 0.0;
    // Spaces, tabs and line feeds between digits are skipped, so four separated digits still make
    // 1234.
    QTest::newRow("blanks inside digits") << "1 2\t3\n4" << 1234.0;
    QTest::newRow("blank between sign and digits") << "- 7" << -7.0;
    QTest::newRow("plus sign") << "+12" << 12.0;
    QTest::newRow("two points") << "1.2.3" << 1.2;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    // A second sign is not a digit, so the number ends before it began and the result is 0.
    QTest::newRow("two signs") << "+-3" << 0.0;
    QTest::newRow("capital exponent") << "2E3" << 2000.0;
    QTest::newRow("negative exponent") << "25e-1" << 2.5;
    QTest::newRow("exponent without digits") << "7e" << 7.0;
    QTest::newRow("exponent sign without digits") << "7e+" << 7.0;
    QTest::newRow("D is no exponent") << "3d2" << 3.0;
    // Too small even for a denormal double, so it becomes 0, while a value that is too large
    // becomes infinity.
    QTest::newRow("underflow") << "1e-400" << 0.0;
}

void tst_NumericText::value()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // Exactly: QCOMPARE takes doubles that are merely close as equal.
    const double actual = core::numericValue(text);
    QVERIFY2(actual == expected,
        qPrintable(
            QStringLiteral("%1, expected %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void tst_NumericText::beyondDoubleRange()
{
    QCOMPARE(core::numericValue(u"1e400"), std::numeric_limits<double>::infinity());
    QCOMPARE(core::numericValue(u"-1e400"), -std::numeric_limits<double>::infinity());
    QCOMPARE(core::numericValue(u"1e309"), std::numeric_limits<double>::infinity());
    // 400 hex digits are 1600 bits, well past the 1024 or so that a double's exponent can span.
    const QString manyHexDigits = QStringLiteral("&H") + QString(400, QLatin1Char('F'));
    QVERIFY(std::isinf(core::numericValue(manyHexDigits)));
}

void tst_NumericText::ignoresTheLocaleDecimalComma()
{
    // The test needs a locale whose decimal point is the comma. Machines
    // often have none installed, so then one is built from the system's
    // locale sources into a temporary folder.
    const QByteArray previousLocPath = qgetenv("LOCPATH");
    // The locale and LOCPATH belong to the whole process, so they are put back on every way out,
    // including a skip or a failed check. A null array means the variable was not set, which
    // differs from set but empty.
    const auto restore = qScopeGuard([&previousLocPath] {
        std::setlocale(LC_NUMERIC, "C");
        if (previousLocPath.isNull())
            qunsetenv("LOCPATH");
        else
            qputenv("LOCPATH", previousLocPath);
    });
    QTemporaryDir localeDir;
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        QVERIFY(localeDir.isValid());
        const int built = QProcess::execute(QStringLiteral("localedef"),
            { QStringLiteral("--no-archive"), QStringLiteral("-i"), QStringLiteral("de_DE"),
                QStringLiteral("-f"), QStringLiteral("UTF-8"),
                localeDir.filePath(QStringLiteral("de_DE.UTF-8")) });
        // QProcess::execute also returns a nonzero value, a negative one, when localedef cannot be
        // started or crashes.
        if (built != 0)
            QSKIP("no locale with a decimal comma is installed, and localedef cannot build one");
        qputenv("LOCPATH", QFile::encodeName(localeDir.path()));
        QVERIFY(std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr);
    }
    // The C library now reads the comma as the decimal point.
    QCOMPARE(std::strtod("1,5", nullptr), 1.5);

    // A reader that followed the locale would stop at the point and give 640 here, and 1.5 for the
    // next text.
    QCOMPARE(core::numericValue(u"640.5"), 640.5);
    QCOMPARE(core::numericValue(u"1,5"), 1.0);
}

QTEST_GUILESS_MAIN(tst_NumericText)
#include "tst_numerictext.moc"
