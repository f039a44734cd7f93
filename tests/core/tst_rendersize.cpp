/*
 * Checks the path a render size takes from typed text to a decision. typedSize turns text into a
 * 32-bit number, problem refuses sides or pixel counts out of range, imageBytes works out the
 * storage, and memoryProblem tells whether that much can be reserved. The last is tried under an
 * address space limit, with headroom chosen on both sides of what one and two images need.
 */
#include "support/resourcelimits.h"

#include "core/rendersize.h"

#include <QTest>

#include <limits>

class tst_RenderSize : public QObject
{
    Q_OBJECT

private slots:
    void typedSize_data();
    void typedSize();
    void problem_data();
    void problem();
    void allocationProblemNamesTheRange();
    void imageBytes_data();
    void imageBytes();
    void memoryProblem_data();
    void memoryProblem();
};

void tst_RenderSize::typedSize_data()
{
    QTest::addColumn<QString>("text");
    // An empty optional means the number does not fit 32 bits. Text without a number is not that
    // case: it gives 0, which problem then refuses as too small.
    QTest::addColumn<std::optional<std::int32_t>>("expected");
    QTest::newRow("plain") << "800" << std::optional<std::int32_t>(800);
    QTest::newRow("trailing letter") << "800x" << std::optional<std::int32_t>(800);
    QTest::newRow("no number") << "abc" << std::optional<std::int32_t>(0);
    QTest::newRow("empty") << "" << std::optional<std::int32_t>(0);
    // A tie goes to the even neighbour, so 640.5 gives 640 and 641.5 gives 642.
    QTest::newRow("half to even down") << "640.5" << std::optional<std::int32_t>(640);
    QTest::newRow("half to even up") << "641.5" << std::optional<std::int32_t>(642);
    QTest::newRow("negative") << "-5" << std::optional<std::int32_t>(-5);
    QTest::newRow("blanks skipped") << " 1 024" << std::optional<std::int32_t>(1024);
    QTest::newRow("comma ends the number") << "1,5" << std::optional<std::int32_t>(1);
    QTest::newRow("hexadecimal") << "&H400" << std::optional<std::int32_t>(1024);
    QTest::newRow("largest 32-bit") << "2147483647" << std::optional<std::int32_t>(2147483647);
    QTest::newRow("beyond 32 bits") << "99999999999" << std::optional<std::int32_t>();
    QTest::newRow("below 32 bits") << "-2147483649" << std::optional<std::int32_t>();
    QTest::newRow("beyond double") << "1e309" << std::optional<std::int32_t>();
}

void tst_RenderSize::typedSize()
{
    QFETCH(QString, text);
    QFETCH(std::optional<std::int32_t>, expected);
    QCOMPARE(rendersize::typedSize(text), expected);
}

void tst_RenderSize::problem_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("cause");
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("screen size") << 1920.0 << 1080.0 << false << "";
    QTest::newRow("one pixel") << 1.0 << 1.0 << false << "";
    // 32767 * 8192 = 268427264 pixels, just below the limit of 268435456, so both the side and the
    // area pass.
    QTest::newRow("widest") << 32767.0 << 8192.0 << false << "";
    // 16384 * 16384 = 268435456, exactly the limit, which is still allowed.
    QTest::newRow("largest square") << 16384.0 << 16384.0 << false << "";
    QTest::newRow("half rounds up to 2") << 1.5 << 1.0 << false << "";
    QTest::newRow("zero width") << 0.0 << 600.0 << true << "width of 0 pixels is too small";
    // The check works on the rounded value: 0.5 ties to the even 0, and the message names 0 rather
    // than 0.5.
    QTest::newRow("half rounds to 0") << 0.5 << 600.0 << true << "width of 0 pixels";
    QTest::newRow("negative height") << 800.0 << -5.0 << true << "height of -5 pixels is too small";
    QTest::newRow("100000 wide") << 100000.0 << 600.0 << true
                                 << "width of 100000 pixels is too large";
    QTest::newRow("one past the side") << 32768.0 << 1.0 << true << "width of 32768 pixels";
    QTest::newRow("beyond 32 bits")
        << 99999999999.0 << 600.0 << true << "width of 99999999999 pixels";
    // Infinity has no digits to print, so the message describes it in words.
    QTest::newRow("1e309") << infinity << 600.0 << true << "width is far too large";
    QTest::newRow("minus infinity") << 800.0 << -infinity << true << "height is far below";
    QTest::newRow("not a number") << std::nan("") << 600.0 << true << "width is not a number";
    // Each side is within range alone, but the product 268451840 is over the pixel limit by one
    // column of 16384.
    QTest::newRow("too many pixels")
        << 16385.0 << 16384.0 << true << "16385 x 16384 pixels is too large";
    QTest::newRow("widest and too tall") << 32767.0 << 8193.0 << true << "32767 x 8193";
}

void tst_RenderSize::problem()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, refused);
    QFETCH(QString, cause);
    const auto problem = rendersize::problem(width, height);
    QCOMPARE(problem.has_value(), refused);
    // Whatever the cause, a refusal also states both limits, so the reader learns which sizes
    // would work.
    if (refused) {
        QVERIFY2(problem->contains(cause), qPrintable(*problem));
        QVERIFY2(problem->contains(QLatin1String("1 to 32767 pixels")), qPrintable(*problem));
        QVERIFY2(problem->contains(QLatin1String("268435456 pixels")), qPrintable(*problem));
    }
}

void tst_RenderSize::allocationProblemNamesTheRange()
{
    const QString text = rendersize::allocationProblem(16384, 16384);
    QVERIFY(text.contains(QLatin1String("16384 x 16384")));
    QVERIFY(text.contains(QLatin1String("1 to 32767 pixels")));
}

void tst_RenderSize::imageBytes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("images");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("one pixel") << 1 << 1 << 1 << qint64 { 4 };
    // 640 * 480 pixels at 4 bytes are 1228800 bytes; the expected 2457600 is twice that, so a
    // render counts two images.
    QTest::newRow("640 x 480, a render")
        << 640 << 480 << rendersize::imagesPerRender << qint64 { 2457600 };
    // 2^28 pixels * 4 bytes * 2 images = 2^31, one more than a signed 32-bit integer holds.
    QTest::newRow("largest picture, a render")
        << 16384 << 16384 << rendersize::imagesPerRender << qint64 { 2147483648 };
    // These sides exceed the pixel limit, but imageBytes only multiplies and leaves refusing to
    // problem.
    QTest::newRow("largest sides, beyond 32 bits") << 32767 << 32767 << 2 << qint64 { 8589410312 };
}

void tst_RenderSize::imageBytes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, images);
    QFETCH(qint64, bytes);
    QCOMPARE(rendersize::imageBytes(width, height, images), bytes);
}

void tst_RenderSize::memoryProblem_data()
{
    // One 16384 x 16384 image takes 1024 MiB and two take 2048 MiB; the rows place the headroom
    // around these amounts. A headroom of 0 sets no limit.
    QTest::addColumn<int>("headroomMiB");
    QTest::addColumn<int>("images");
    QTest::addColumn<bool>("refused");
    QTest::newRow("no limit") << 0 << 2 << false;
    QTest::newRow("room for both images") << 2560 << 2 << false;
    // 1536 MiB holds the first image but not the second, so the answer must depend on both being
    // reserved at once.
    QTest::newRow("room for the picture only") << 1536 << 2 << true;
    QTest::newRow("room for the picture, one image asked") << 1536 << 1 << false;
    QTest::newRow("room for neither") << 512 << 1 << true;
}

// A 16384 x 16384 render under an address space limit. Asked twice, the
// check answers the same: the first reservation was given back.
void tst_RenderSize::memoryProblem()
{
    QFETCH(int, headroomMiB);
    QFETCH(int, images);
    QFETCH(bool, refused);
    // Declared outside the if so that the limit object lives through both asks below.
    std::optional<testsupport::AddressSpaceLimit> limit;
    if (headroomMiB > 0) {
        if (!testsupport::AddressSpaceLimit::usable())
            QSKIP("The address space cannot be limited here (AddressSanitizer, an emulator)");
        // The cast comes first so that the product is worked out in rlim_t: 2560 MiB is 2684354560
        // bytes, too many for an int.
        limit.emplace(rlim_t(headroomMiB) * testsupport::mebibytes);
        // Without a limit in force, the rows that expect a refusal would be testing the machine's
        // own memory.
        QVERIFY(limit->active());
    }
    for (int ask = 0; ask < 2; ++ask) {
        const std::optional<QString> problem = rendersize::memoryProblem(16384, 16384, images);
        QCOMPARE(problem.has_value(), refused);
        if (problem)
            QCOMPARE(*problem, rendersize::allocationProblem(16384, 16384));
    }
}

QTEST_MAIN(tst_RenderSize)
#include "tst_rendersize.moc"
