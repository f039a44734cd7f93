/*
 * Checks the text that core::formatNumber gives for a double, one table row at a time: the sign
 * place holds a blank for zero and above, a minus for negatives.
 */
#include "core/numberformat.h"

#include <QTest>

class tst_NumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void leadingBlank_data();
    void leadingBlank();
};

void tst_NumberFormat::leadingBlank_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("thumbnail number") << 12.0 << " 12";
    QTest::newRow("serial") << 347.0 << " 347";
    QTest::newRow("zero") << 0.0 << " 0";
    // Negative zero carries a sign bit yet compares equal to 0, and gets the blank.
    QTest::newRow("negative zero") << -0.0 << " 0";
    QTest::newRow("negative") << -3.0 << "-3";
    QTest::newRow("fraction") << 1.5 << " 1.5";
    QTest::newRow("large whole number") << 32767.0 << " 32767";
}

void tst_NumberFormat::leadingBlank()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(core::formatNumber(value), expected);
}

QTEST_APPLESS_MAIN(tst_NumberFormat)
#include "tst_numberformat.moc"
