#include "core/numerictext.h"

#include <QTest>

#include <clocale>
#include <cmath>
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
    QTest::newRow("octal stops at 8") << "&O178" << 15.0;
    QTest::newRow("ampersand alone") << "&" << 0.0;
    QTest::newRow("hex without digits") << "&H" << 0.0;
    QTest::newRow("blanks, sign, exponent") << "  -1.5e2" << -150.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks inside digits") << "1 2\t3\n4" << 1234.0;
    QTest::newRow("blank between sign and digits") << "- 7" << -7.0;
    QTest::newRow("plus sign") << "+12" << 12.0;
    QTest::newRow("two points") << "1.2.3" << 1.2;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("two signs") << "+-3" << 0.0;
    QTest::newRow("capital exponent") << "2E3" << 2000.0;
    QTest::newRow("negative exponent") << "25e-1" << 2.5;
    QTest::newRow("exponent without digits") << "7e" << 7.0;
    QTest::newRow("exponent sign without digits") << "7e+" << 7.0;
    QTest::newRow("D is no exponent") << "3d2" << 3.0;
    QTest::newRow("underflow") << "1e-400" << 0.0;
}

void tst_NumericText::value()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(core::numericValue(text), expected);
}

void tst_NumericText::beyondDoubleRange()
{
    QCOMPARE(core::numericValue(u"1e400"), std::numeric_limits<double>::infinity());
    QCOMPARE(core::numericValue(u"-1e400"), -std::numeric_limits<double>::infinity());
    QCOMPARE(core::numericValue(u"1e309"), std::numeric_limits<double>::infinity());
    const QString manyHexDigits = QStringLiteral("&H") + QString(400, QLatin1Char('F'));
    QVERIFY(std::isinf(core::numericValue(manyHexDigits)));
}

void tst_NumericText::ignoresTheLocaleDecimalComma()
{
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (previous == nullptr)
        previous = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    const double value = core::numericValue(u"640.5");
    const double comma = core::numericValue(u"1,5");
    std::setlocale(LC_NUMERIC, "C");
    QCOMPARE(value, 640.5);
    QCOMPARE(comma, 1.0);
}

QTEST_APPLESS_MAIN(tst_NumericText)
#include "tst_numerictext.moc"
