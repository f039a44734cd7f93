/*
 * Checks rounding to the nearest whole number with ties going to the even neighbour, and the
 * conversion to a 32-bit integer built on the same rule. Values that do not fit, infinities and
 * NaN give an empty optional instead of a number.
 */
#include "core/rounding.h"

#include <QTest>

#include <limits>

class tst_Rounding : public QObject
{
    Q_OBJECT

private slots:
    void halvesGoToEven_data();
    void halvesGoToEven();
    void int32Range_data();
    void int32Range();
};

void tst_Rounding::halvesGoToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("12.5 -> 12") << 12.5 << 12.0;
    QTest::newRow("13.5 -> 14") << 13.5 << 14.0;
    QTest::newRow("127.5 -> 128") << 127.5 << 128.0;
    QTest::newRow("0.5 -> 0") << 0.5 << 0.0;
    QTest::newRow("1.5 -> 2") << 1.5 << 2.0;
    // Ties go to even below zero too: -2.5 rises to -2, while -3.5 falls to -4.
    QTest::newRow("-2.5 -> -2") << -2.5 << -2.0;
    QTest::newRow("-3.5 -> -4") << -3.5 << -4.0;
    QTest::newRow("640.5 -> 640") << 640.5 << 640.0;
    // Only an exact half is a tie; the slightest excess goes up to 9, though 8 is the even
    // neighbour.
    QTest::newRow("just above half") << 8.500001 << 9.0;
    QTest::newRow("just below half") << 8.499999 << 8.0;
    QTest::newRow("99.5 -> 100") << 99.5 << 100.0;
}

void tst_Rounding::halvesGoToEven()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(core::roundHalfEven(value), expected);
}

void tst_Rounding::int32Range_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << 800.0 << true << 800;
    QTest::newRow("largest") << 2147483647.0 << true << 2147483647;
    QTest::newRow("largest plus a fraction rounds down") << 2147483647.4 << true << 2147483647;
    // The range applies after rounding: this ties between 2147483647 and the even 2147483648, and
    // the latter no longer fits.
    QTest::newRow("rounds past the top") << 2147483647.5 << false << 0;
    QTest::newRow("smallest") << -2147483648.0 << true << std::numeric_limits<int>::min();
    QTest::newRow("below the bottom") << -2147483649.0 << false << 0;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false << 0;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << false << 0;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << false << 0;
}

void tst_Rounding::int32Range()
{
    QFETCH(double, value);
    QFETCH(bool, fits);
    QFETCH(int, expected);
    const auto result = core::roundToInt32(value);
    QCOMPARE(result.has_value(), fits);
    // Rows that do not fit carry 0 only as a filler, and an empty optional must not be
    // dereferenced.
    if (fits)
        QCOMPARE(*result, expected);
}

QTEST_APPLESS_MAIN(tst_Rounding)
#include "tst_rounding.moc"
