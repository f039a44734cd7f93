#include "imagefile/imagesave.h"
#include "support/bmpheader.h"
#include "support/filecontents.h"
#include "support/folderwitholderfile.h"
#include "support/resourcelimits.h"
#include "support/savetable.h"
#include "support/smalldevice.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;

Q_DECLARE_METATYPE(imagefile::Format)

namespace {

// The words of a failure, or an empty text for none.
QString said(const core::Outcome& outcome)
{
    return outcome ? outcome->words() : QString();
}

// A gradient whose every pixel differs from its neighbours.
inline QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) % 256));
    return image;
}

// Pixels that no encoder can compress, the same in every run.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = 2463534242U;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            row[x] = 0xFF000000U | (state & 0xFFFFFFU);
        }
    }
    return image;
}

} // namespace

class tst_ImageFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void sameBytesAsQtsWriter_data();
    void sameBytesAsQtsWriter();
    void bandsOnThreads_data();
    void bandsOnThreads();
    void paintedRowsAreAskedForInPieces();
    void failingDevice_data();
    void failingDevice();
    void nothingToWrite();
    void saveFile_data();
    void saveFile();
    void savePngFile_data();
    void savePngFile();
    void pngRoundTrip_data();
    void pngRoundTrip();
    void pngNames_data();
    void pngNames();
    void failedWriteKeepsTheExistingFile();
    void inPlaceSaveOverALargerFile();
    void progressFollowsTheBytesWritten();
    void failedLargeSaveLeavesNothing();
    void pngProgressEndsWithTheFile();
    void inPlaceSaveIsNeverAWholeLookingMix_data();
    void inPlaceSaveIsNeverAWholeLookingMix();
    void fifoWithoutReader();
    void nameHoldingTheReplacementCharacter();
    void readerThatGoesAway();

private:
    void checkSave(bool png);
};

namespace {

// A device that takes the first capacity bytes and refuses the rest, as a
// disk that fills up during the write: the write that reaches the end takes
// what fits without an error, the next one fails with the reason.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 capacity)
        : m_capacity(capacity)
    {
        open(QIODevice::WriteOnly);
    }

    qint64 accepted() const { return m_accepted; }
    static QString reason() { return qt_error_string(ENOSPC); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        const qint64 taken = std::min(length, m_capacity - m_accepted);
        if (taken == 0) {
            setErrorString(reason());
            return -1;
        }
        m_accepted += taken;
        return taken;
    }

private:
    qint64 m_capacity;
    qint64 m_accepted = 0;
};

constexpr qint64 bmpHeaderSize = 54;

qint64 bmpSize(int width, int height)
{
    const qint64 rowBytes = (qint64 { width } * 3 + 3) / 4 * 4;
    return bmpHeaderSize + rowBytes * height;
}

} // namespace

void tst_ImageFile::roundTrip_data()
{
    QTest::addColumn<QImage>("image");
    // Odd widths need row padding to four bytes.
    for (const QSize size :
        { QSize(1, 1), QSize(3, 2), QSize(4, 4), QSize(641, 3), QSize(640, 480) })
        QTest::addRow("RGB32 %dx%d", size.width(), size.height())
            << gradient(size.width(), size.height());
    QTest::newRow("ARGB32 opaque") << gradient(5, 3).convertToFormat(QImage::Format_ARGB32);
    QTest::newRow("RGB888") << gradient(7, 2).convertToFormat(QImage::Format_RGB888);
}

void tst_ImageFile::roundTrip()
{
    QFETCH(QImage, image);
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QCOMPARE(imagefile::writeBmp(image, buffer), std::nullopt);
    const QByteArray data = buffer.data();
    QCOMPARE(bmpBitCount(data), 24);
    QCOMPARE(data.size(), bmpSize(image.width(), image.height()));
    const QImage back = QImage::fromData(data, "BMP").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(back.size(), image.size());
    const QImage expected = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(back.pixel(x, y), expected.pixel(x, y));
}

void tst_ImageFile::sameBytesAsQtsWriter_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dotsPerMeter");
    QTest::newRow("1x1 at 96 dpi") << QSize(1, 1) << 3780;
    QTest::newRow("3x2, padded rows") << QSize(3, 2) << 3780;
    QTest::newRow("53x45 at 100 dpi") << QSize(53, 45) << 3937;
    QTest::newRow("1500x1000, several bands") << QSize(1500, 1000) << 3780;
    QTest::newRow("4097x7, rows wider than a piece") << QSize(4097, 7) << 5669;
    QTest::newRow("2x1500, one byte of padding") << QSize(2, 1500) << 3780;
}

// The band writer writes, byte for byte, the file that Qt's BMP writer
// makes of the same image: the files of every earlier version of the
// program stay what they were.
void tst_ImageFile::sameBytesAsQtsWriter()
{
    QFETCH(QSize, size);
    QFETCH(int, dotsPerMeter);
    QImage image = gradient(size.width(), size.height());
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QBuffer qts;
    QVERIFY(qts.open(QIODevice::WriteOnly));
    QVERIFY(QImageWriter(&qts, "bmp").write(image));
    QBuffer ours;
    QVERIFY(ours.open(QIODevice::WriteOnly));
    QCOMPARE(imagefile::writeBmp(image, ours), std::nullopt);
    QVERIFY(ours.data() == qts.data());
}

void tst_ImageFile::bandsOnThreads_data()
{
    QTest::addColumn<imagefile::Format>("format");
    QTest::addColumn<int>("threads");
    for (const int threads : { 2, 3, 16 }) {
        QTest::addRow("BMP on %d threads", threads) << imagefile::Format::Bmp << threads;
        QTest::addRow("PNG on %d threads", threads) << imagefile::Format::Png << threads;
    }
}

// Bands made on several threads at once give the file that one thread
// gives, and a PNG of many bands decodes to the picture.
void tst_ImageFile::bandsOnThreads()
{
    QFETCH(imagefile::Format, format);
    QFETCH(int, threads);
    const QImage image = noise(700, 3001);
    imagefile::Picture picture = imagefile::pictureOf(image);
    const auto written = [&](int threadCount) {
        picture.threads = threadCount;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const auto problem = imagefile::writePicture(picture, format, buffer);
        return problem ? QByteArray() : buffer.data();
    };
    const QByteArray inTurn = written(1);
    QVERIFY(!inTurn.isEmpty());
    QVERIFY(written(threads) == inTurn);
    QCOMPARE(QImage::fromData(inTurn).convertToFormat(QImage::Format_RGB32), image);
}

// A painter's rows are asked for a few at a time, into the scratch memory
// the writer offers, never the whole picture: what the file needs of its
// picture stays small at any size.
void tst_ImageFile::paintedRowsAreAskedForInPieces()
{
    const QImage image = gradient(3000, 400);
    for (const auto format : { imagefile::Format::Bmp, imagefile::Format::Png }) {
        std::atomic<int> mostRows = 0;
        imagefile::Picture picture;
        picture.width = image.width();
        picture.height = image.height();
        picture.threads = 3;
        picture.rows = [&](std::int32_t top, std::int32_t count, std::uint32_t* scratch) {
            int most = mostRows.load();
            while (count > most && !mostRows.compare_exchange_weak(most, count)) { }
            for (std::int32_t row = 0; row < count; ++row)
                std::copy_n(reinterpret_cast<const std::uint32_t*>(image.constScanLine(top + row)),
                    image.width(), scratch + std::ptrdiff_t { row } * image.width());
            return imagefile::PixelRows { scratch, image.width() };
        };
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QCOMPARE(imagefile::writePicture(picture, format, buffer), std::nullopt);
        QCOMPARE(QImage::fromData(buffer.data()).convertToFormat(QImage::Format_RGB32), image);
        QVERIFY(mostRows.load() >= 1);
        QVERIFY2(mostRows.load() * image.width() * 4 <= 256 * 1024,
            qPrintable(QString::number(mostRows.load())));
    }
}

void tst_ImageFile::pngRoundTrip_data()
{
    roundTrip_data();
}

// Every pixel comes back, and the file holds 8-bit RGB without alpha, also
// from an image that has an alpha channel.
void tst_ImageFile::pngRoundTrip()
{
    QFETCH(QImage, image);
    FolderWithOlderFile folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("217.png"));
    QCOMPARE(imagefile::savePngFile(image, path), std::nullopt);
    const QByteArray data = fileContents(path);
    QCOMPARE(pngBitDepth(data), 8);
    QCOMPARE(pngColourType(data), pngRgb);
    QCOMPARE(QImage::fromData(data, "PNG").convertToFormat(QImage::Format_RGB32),
        image.convertToFormat(QImage::Format_RGB32));
}

void tst_ImageFile::pngNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("png");
    QTest::newRow("png") << "/tmp/217.png" << true;
    QTest::newRow("upper case") << "/tmp/217.PNG" << true;
    QTest::newRow("bmp") << "/tmp/217.bmp" << false;
    QTest::newRow("no extension") << "/tmp/png" << false;
    QTest::newRow("png in the folder only") << "/tmp/a.png/217" << false;
    QTest::newRow("png before another extension") << "/tmp/217.png.bmp" << false;
}

void tst_ImageFile::pngNames()
{
    QFETCH(QString, path);
    QFETCH(bool, png);
    QCOMPARE(imagefile::isPngName(path), png);
}

void tst_ImageFile::failingDevice_data()
{
    QTest::addColumn<qint64>("capacity");
    const qint64 whole = bmpSize(64, 48);
    QTest::newRow("nothing fits") << qint64 { 0 };
    QTest::newRow("inside the file header") << qint64 { 10 };
    QTest::newRow("after the headers") << bmpHeaderSize;
    QTest::newRow("half the pixels") << whole / 2;
    QTest::newRow("one byte short") << whole - 1;
}

void tst_ImageFile::failingDevice()
{
    QFETCH(qint64, capacity);
    FailingDevice device(capacity);
    const auto problem = imagefile::writeBmp(gradient(64, 48), device);
    QCOMPARE(said(problem), FailingDevice::reason());
    QCOMPARE(device.accepted(), capacity);
}

void tst_ImageFile::nothingToWrite()
{
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(imagefile::writeBmp(QImage(), buffer).has_value());
    QVERIFY(buffer.data().isEmpty());

    QBuffer readOnly;
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    QVERIFY(imagefile::writeBmp(gradient(2, 2), readOnly).has_value());
    QVERIFY(readOnly.data().isEmpty());
}

void tst_ImageFile::saveFile_data()
{
    saveTableColumns();
    QTest::newRow("new file") << "217.bmp" << SaveDevice::Disk << true << true << "";
    QTest::newRow("other extension") << "sunset.png" << SaveDevice::Disk << true << true << "";
    QTest::newRow("no extension") << "sunset" << SaveDevice::Disk << true << true << "";
    QTest::newRow("over an existing file")
        << "existing.bmp" << SaveDevice::Disk << true << true << "";
    // Where no temporary file can be made the file is written in place.
    QTest::newRow("folder without write permission, writable file")
        << "existing.bmp" << SaveDevice::Disk << false << true << "";
    QTest::newRow("device without room for a temporary file")
        << "existing.bmp" << SaveDevice::WithoutInodes << true << true << "";
    failingSaveRows();
}

void tst_ImageFile::saveFile()
{
    checkSave(false);
}

void tst_ImageFile::savePngFile_data()
{
    saveFile_data();
}

// The PNG goes through the same atomic save, whatever the name.
void tst_ImageFile::savePngFile()
{
    checkSave(true);
}

void tst_ImageFile::checkSave(bool png)
{
    SaveTarget target;
    if (!target.skipReason().isEmpty())
        QSKIP(qPrintable(target.skipReason()));
    QVERIFY(target.isValid());
    FolderWithOlderFile& folder = target.folder();
    QStringList expectedEntries = folder.entries();

    // Noise, whose PNG is as large as its BMP: a gradient's would fit on the
    // full device.
    const QImage image = png ? noise(640, 480) : gradient(640, 480);
    core::Outcome problem;
    if (!target.runAsUser([&] {
            problem = png ? imagefile::savePngFile(image, target.path())
                          : imagefile::saveBmpFile(image, target.path());
        }))
        QSKIP(SaveTarget::noUserReason());

    if (target.fails()) {
        QCOMPARE(said(problem), target.expectedReason());
        QVERIFY(folder.untouched());
        return;
    }
    QCOMPARE(problem, std::nullopt);
    const QByteArray data = fileContents(target.path());
    if (png) {
        QVERIFY(data.startsWith("\x89PNG"));
    } else {
        QCOMPARE(data.size(), imagefile::bmpFileSize(image.size()));
        QCOMPARE(bmpBitCount(data), 24);
    }
    QCOMPARE(QImage::fromData(data, png ? "PNG" : "BMP").convertToFormat(QImage::Format_RGB32),
        image);
    // No temporary file is left beside the picture.
    if (!expectedEntries.contains(target.relativePath()))
        expectedEntries << target.relativePath();
    expectedEntries.sort();
    QCOMPARE(folder.entries(), expectedEntries);
}

// A disk that fills up during the write leaves the file that was there and
// no partial one beside it, and the system says why.
void tst_ImageFile::failedWriteKeepsTheExistingFile()
{
    FolderWithOlderFile folder(QStringLiteral("217.bmp"));
    QVERIFY(folder.isValid());
    core::Outcome problem;
    {
        FileSizeLimit limit(100000);
        QVERIFY(limit.active());
        problem = imagefile::saveBmpFile(gradient(640, 480), folder.olderFile());
    }
    QCOMPARE(said(problem), qt_error_string(EFBIG));
    QVERIFY(folder.untouched());
}

// A file written in place ends where the picture ends, however long the
// file was before.
void tst_ImageFile::inPlaceSaveOverALargerFile()
{
    SmallDevice device(QStringLiteral("4m"), 3);
    if (!device.isMounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs: %1").arg(device.problem())));
    FolderWithOlderFile folder(QStringLiteral("217.bmp"), device.path());
    QVERIFY(folder.isValid());
    QVERIFY(writeFile(folder.olderFile(), QByteArray(2 << 20, 'x')));

    const QImage image = gradient(64, 48);
    QCOMPARE(imagefile::saveBmpFile(image, folder.olderFile()), std::nullopt);
    const QByteArray data = fileContents(folder.olderFile());
    QCOMPARE(data.size(), imagefile::bmpFileSize(image.size()));
    QCOMPARE(QImage::fromData(data, "BMP").convertToFormat(QImage::Format_RGB32), image);
    QCOMPARE(folder.entries(), QStringList { QStringLiteral("217.bmp") });
}

// Each fraction reported is the part of the file that the device has
// received, rising to 1 as the last rows go out.
void tst_ImageFile::progressFollowsTheBytesWritten()
{
    const QImage image = gradient(1500, 1000);
    const qint64 total = imagefile::bmpFileSize(image.size());
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QList<float> fractions;
    const auto problem = imagefile::writeBmp(image, buffer, [&](float done) {
        fractions << done;
        QCOMPARE(done, static_cast<float>(buffer.size()) / static_cast<float>(total));
    });
    QCOMPARE(problem, std::nullopt);
    QCOMPARE(buffer.size(), total);
    // A 4.5 MB file goes out in chunks of a mebibyte.
    QCOMPARE(fractions.size(), 5);
    QVERIFY(std::is_sorted(fractions.cbegin(), fractions.cend(), std::less_equal<float>()));
    QCOMPARE(fractions.last(), 1.0F);

    FolderWithOlderFile folder;
    QVERIFY(folder.isValid());
    fractions.clear();
    QCOMPARE(imagefile::saveBmpFile(image, folder.filePath(QStringLiteral("217.bmp")),
                 [&](float done) { fractions << done; }),
        std::nullopt);
    QCOMPARE(fractions.size(), 5);
    QCOMPARE(fractions.last(), 1.0F);
}

void tst_ImageFile::failedLargeSaveLeavesNothing()
{
    FolderWithOlderFile folder(QStringLiteral("217.bmp"));
    QVERIFY(folder.isValid());
    QList<float> fractions;
    core::Outcome problem;
    {
        FileSizeLimit limit(3 << 20);
        QVERIFY(limit.active());
        problem = imagefile::saveBmpFile(gradient(2048, 1024), folder.olderFile(),
            [&](float done) { fractions << done; });
    }
    QVERIFY(problem.has_value());
    QVERIFY(!fractions.isEmpty());
    QVERIFY(fractions.last() < 0.5F);
    QVERIFY(folder.untouched());
}

void tst_ImageFile::pngProgressEndsWithTheFile()
{
    FolderWithOlderFile folder(QStringLiteral("217.png"));
    QVERIFY(folder.isValid());
    QList<float> fractions;
    QCOMPARE(imagefile::savePngFile(gradient(1500, 1000),
                 folder.filePath(QStringLiteral("new.png")),
                 [&](float done) { fractions << done; }),
        std::nullopt);
    QVERIFY(!fractions.isEmpty());
    QVERIFY(std::is_sorted(fractions.cbegin(), fractions.cend(), std::less_equal<float>()));
    QCOMPARE(fractions.last(), 1.0F);

    // A failed PNG save keeps the older file, as the BMP's does.
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("new.png"))));
    core::Outcome problem;
    {
        FileSizeLimit limit(1000);
        QVERIFY(limit.active());
        problem = imagefile::savePngFile(gradient(640, 480), folder.olderFile());
    }
    QCOMPARE(said(problem), qt_error_string(EFBIG));
    QVERIFY(folder.untouched());
}

void tst_ImageFile::inPlaceSaveIsNeverAWholeLookingMix_data()
{
    QTest::addColumn<QSize>("oldSize");
    QTest::addColumn<QSize>("newSize");
    QTest::newRow("over a larger picture") << QSize(1200, 1000) << QSize(1000, 900);
    QTest::newRow("over a smaller picture") << QSize(600, 500) << QSize(1000, 900);
}

// Wherever an in-place save is cut off, what is on the disk is either the
// old picture, whole, or no picture to a reader: the old header goes first
// and the new one comes last. Each step of the write is looked at as it
// happens.
void tst_ImageFile::inPlaceSaveIsNeverAWholeLookingMix()
{
    QFETCH(QSize, oldSize);
    QFETCH(QSize, newSize);
    // No inode for a temporary file beside the older one.
    SmallDevice device(QStringLiteral("16m"), 3);
    if (!device.isMounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs: %1").arg(device.problem())));
    FolderWithOlderFile folder(QStringLiteral("217.bmp"), device.path());
    QVERIFY(folder.isValid());
    const QImage older = gradient(oldSize.width(), oldSize.height()).mirrored();
    QCOMPARE(imagefile::saveBmpFile(older, folder.olderFile()), std::nullopt);

    const QImage image = gradient(newSize.width(), newSize.height());
    int looks = 0;
    const auto problem = imagefile::saveBmpFile(image, folder.olderFile(), [&](float done) {
        if (done >= 1.0F)
            return;
        ++looks;
        const QByteArray data = fileContents(folder.olderFile());
        QVERIFY2(!data.startsWith("BM"), qPrintable(QString::number(done)));
        QVERIFY(QImage::fromData(data).isNull());
        QVERIFY(QImage::fromData(data, "BMP").isNull());
    });
    QCOMPARE(problem, std::nullopt);
    QVERIFY(looks >= 2);
    QCOMPARE(QImage(folder.olderFile()).convertToFormat(QImage::Format_RGB32), image);
    QCOMPARE(folder.entries(), QStringList { QStringLiteral("217.bmp") });
}

// A FIFO that nobody reads would keep the window waiting for ever; the save
// says so instead, and the FIFO stays a FIFO.
void tst_ImageFile::fifoWithoutReader()
{
    FolderWithOlderFile folder;
    QVERIFY(folder.isValid());
    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(said(imagefile::saveBmpFile(gradient(4, 4), fifo)),
        QStringLiteral("it is a FIFO that no program reads from."));
    struct stat status
    {
    };
    QCOMPARE(lstat(QFile::encodeName(fifo).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
}

// A name is written as the UTF-8 it is, whatever characters it holds: one
// with U+FFFD in it is as valid as any other.
void tst_ImageFile::nameHoldingTheReplacementCharacter()
{
    FolderWithOlderFile folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QString::fromUtf8("\uFFFD\uFFFD.bmp"));
    QCOMPARE(imagefile::saveBmpFile(gradient(4, 4), path), std::nullopt);
    const QByteArray bytes = QFile::encodeName(folder.filePath(QString()))
        + QByteArrayLiteral("/\xEF\xBF\xBD\xEF\xBF\xBD.bmp");
    QCOMPARE(access(bytes.constData(), F_OK), 0);
    QCOMPARE(QImage(path, "BMP"), gradient(4, 4));
}

// A reader that closes its end part-way is a failed save with the reason,
// not the end of the program by SIGPIPE.
void tst_ImageFile::readerThatGoesAway()
{
    FolderWithOlderFile folder;
    QVERIFY(folder.isValid());
    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    std::thread readSome([reader] {
        pollfd ready { reader, POLLIN, 0 };
        poll(&ready, 1, 60000);
        char bytes[16];
        [[maybe_unused]] const ssize_t got = read(reader, bytes, sizeof bytes);
        close(reader);
    });
    // Far more than a pipe holds.
    const auto problem = imagefile::saveBmpFile(gradient(640, 480), fifo);
    readSome.join();
    QCOMPARE(said(problem), qt_error_string(EPIPE));
}

QTEST_MAIN(tst_ImageFile)
#include "tst_imagefile.moc"
