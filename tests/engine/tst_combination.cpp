/*
 * Tests the conversions between three style numbers and their three-character serial. The lenient
 * stylesOf() yields three numbers for each tested string, with 0 for a missing character or a
 * letter, while exactStyles() yields a value only for three digits from 1 to 7. The rows hold the
 * two apart on the same input: "2179" gives 2, 1, 7 from the first and nothing from the second.
 * The last test feeds the list of all serials to the strict parser, which has to accept each of
 * them.
 */
#include "engine/combination.h"

#include <QTest>

using combination::Styles;
// Both types pass through the data tables, whose columns hold their values by registered
// meta-type.
Q_DECLARE_METATYPE(Styles)
Q_DECLARE_METATYPE(std::optional<Styles>)

class tst_Combination : public QObject
{
    Q_OBJECT

private slots:
    void serial_data();
    void serial();
    void stylesOf_data();
    void stylesOf();
    void exactStyles_data();
    void exactStyles();
    void allSerialsInCountingOrder();
};

void tst_Combination::serial_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QString>("expected");
    QTest::newRow("111") << 1 << 1 << 1 << "111";
    QTest::newRow("347") << 3 << 4 << 7 << "347";
    QTest::newRow("777") << 7 << 7 << 7 << "777";
}

void tst_Combination::serial()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QString, expected);
    QCOMPARE(combination::serial(red, green, blue), expected);
}

void tst_Combination::stylesOf_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<Styles>("expected");
    QTest::newRow("217") << "217" << Styles { 2, 1, 7 };
    QTest::newRow("347") << "347" << Styles { 3, 4, 7 };
    QTest::newRow("777") << "777" << Styles { 7, 7, 7 };
    QTest::newRow("empty") << "" << Styles { 0, 0, 0 };
    QTest::newRow("two digits") << "23" << Styles { 2, 3, 0 };
    QTest::newRow("a letter is 0") << "2x7" << Styles { 2, 0, 7 };
    QTest::newRow("fourth character ignored") << "2179" << Styles { 2, 1, 7 };
}

void tst_Combination::stylesOf()
{
    QFETCH(QString, serial);
    QFETCH(Styles, expected);
    QCOMPARE(combination::stylesOf(serial), expected);
}

void tst_Combination::exactStyles_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<std::optional<Styles>>("expected");
    QTest::newRow("217") << "217" << std::optional(Styles { 2, 1, 7 });
    QTest::newRow("111") << "111" << std::optional(Styles { 1, 1, 1 });
    QTest::newRow("777") << "777" << std::optional(Styles { 7, 7, 7 });
    QTest::newRow("style 0") << "107" << std::optional<Styles>();
    QTest::newRow("style 8") << "187" << std::optional<Styles>();
    QTest::newRow("two digits") << "21" << std::optional<Styles>();
    QTest::newRow("four digits") << "2179" << std::optional<Styles>();
    // The middle character is an Arabic-Indic one, which QChar::isDigit() accepts, so that test
    // alone would not be strict enough for the parser.
    QTest::newRow("other digits") << QString::fromUtf8("2١7") << std::optional<Styles>();
}

void tst_Combination::exactStyles()
{
    QFETCH(QString, serial);
    QFETCH(std::optional<Styles>, expected);
    QCOMPARE(combination::exactStyles(serial), expected);
}

void tst_Combination::allSerialsInCountingOrder()
{
    const QStringList serials = combination::allSerials();
    QCOMPARE(serials.size(), 343);
    QCOMPARE(serials.first(), QStringLiteral("111"));
    QCOMPARE(serials[1], QStringLiteral("112"));
    // Blue counts fastest, so serial r-g-b sits at index 49 (r - 1) + 7 (g - 1) + (b - 1): 121 at
    // 7 and 211 at 49.
    QCOMPARE(serials[7], QStringLiteral("121"));
    QCOMPARE(serials[49], QStringLiteral("211"));
    QCOMPARE(serials.last(), QStringLiteral("777"));
    for (const QString& serial : serials)
        QVERIFY2(combination::exactStyles(serial).has_value(), qPrintable(serial));
}

QTEST_APPLESS_MAIN(tst_Combination)
#include "tst_combination.moc"
