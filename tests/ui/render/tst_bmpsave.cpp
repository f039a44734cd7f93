/*
 * Checks the BMP writer at two levels: writeBmp against in-memory devices, and saveBmpFile against
 * real paths in a temporary folder. Both report a failure as text and success as an empty
 * optional, so each test looks at that result first and then at the bytes or the folder left
 * behind. The expected sizes come from bmpSize, which works out the length of a 24-bit file
 * independently of the writer. The failing cases use that length to place the break at chosen
 * points of the file.
 */
#include "rendertestutils.h"
#include "ui/render/bmpsave.h"

#include <QBuffer>
#include <QTest>

using namespace rendertest;

class tst_BmpSave : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void failingDevice_data();
    void failingDevice();
    void nothingToWrite();
    void saveFile_data();
    void saveFile();
    void failedWriteKeepsTheExistingFile();
};

namespace {

// A device that takes the first capacity bytes and refuses the rest, as a
// disk that fills up during the write.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 capacity)
        : m_capacity(capacity)
    {
        open(QIODevice::WriteOnly);
    }

    qint64 accepted() const { return m_accepted; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A chunk is taken whole or not at all: one that would cross the capacity returns -1 and
    // leaves m_accepted as it was. With a capacity of 10, a first write of 14 bytes is refused and
    // accepted() stays 0.
    qint64 writeData(const char*, qint64 length) override
    {
        if (m_accepted + length > m_capacity) {
            setErrorString(QStringLiteral("No space left on the device"));
            return -1;
        }
        m_accepted += length;
        return length;
    }

private:
    qint64 m_capacity;
    qint64 m_accepted = 0;
};

// The 14-byte file header and the 40-byte info header that precede the pixels of a 24-bit BMP.
constexpr qint64 bmpHeaderSize = 54;

qint64 bmpSize(int width, int height)
{
    // Three bytes a pixel, rounded up to a multiple of four: width 3 gives 9, then 12; width 641
    // gives 1923, then 1924. Widening to 64 bits first keeps the product from overflowing int.
    const qint64 rowBytes = (qint64 { width } * 3 + 3) / 4 * 4;
    return bmpHeaderSize + rowBytes * height;
}

} // namespace

void tst_BmpSave::roundTrip_data()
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

void tst_BmpSave::roundTrip()
{
    QFETCH(QImage, image);
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QCOMPARE(bmpsave::writeBmp(image, buffer), std::nullopt);
    const QByteArray data = buffer.data();
    QCOMPARE(bmpBitCount(data), 24);
    QCOMPARE(data.size(), bmpSize(image.width(), image.height()));
    // Both sides are brought to RGB32, so the ARGB32 and RGB888 rows are compared by colour and
    // not by storage format.
    const QImage back = QImage::fromData(data, "BMP").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(back.size(), image.size());
    const QImage expected = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(back.pixel(x, y), expected.pixel(x, y));
}

void tst_BmpSave::failingDevice_data()
{
    QTest::addColumn<qint64>("capacity");
    // 64 x 48 takes 54 + 192 * 48 = 9270 bytes, so the rows below break off at 4635 and at 9269 as
    // well.
    const qint64 whole = bmpSize(64, 48);
    QTest::newRow("nothing fits") << qint64 { 0 };
    QTest::newRow("inside the file header") << qint64 { 10 };
    QTest::newRow("after the headers") << bmpHeaderSize;
    QTest::newRow("half the pixels") << whole / 2;
    QTest::newRow("one byte short") << whole - 1;
}

void tst_BmpSave::failingDevice()
{
    QFETCH(qint64, capacity);
    FailingDevice device(capacity);
    const auto problem = bmpsave::writeBmp(gradient(64, 48), device);
    QVERIFY(problem.has_value());
    QVERIFY(!problem->isEmpty());
    QVERIFY(device.accepted() <= capacity);
}

void tst_BmpSave::nothingToWrite()
{
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(bmpsave::writeBmp(QImage(), buffer).has_value());
    QVERIFY(buffer.data().isEmpty());

    // A device that is open but not for writing must give a problem too, not a silent success.
    QBuffer readOnly;
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    QVERIFY(bmpsave::writeBmp(gradient(2, 2), readOnly).has_value());
    QVERIFY(readOnly.data().isEmpty());
}

void tst_BmpSave::saveFile_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("saved");
    QTest::newRow("new file") << "217.bmp" << true;
    QTest::newRow("other extension") << "sunset.png" << true;
    QTest::newRow("no extension") << "sunset" << true;
    QTest::newRow("over an existing file") << "existing.bmp" << true;
    QTest::newRow("folder that does not exist") << "missing/217.bmp" << false;
    QTest::newRow("parent is a regular file") << "existing.bmp/217.bmp" << false;
    QTest::newRow("path is a folder") << "folder" << false;
}

void tst_BmpSave::saveFile()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, saved);
    FolderWithOlderFile folder;
    QVERIFY(folder.isValid());
    QVERIFY(folder.addFolder(QStringLiteral("folder")));

    const QImage image = gradient(33, 17);
    const QString path = folder.filePath(relativePath);
    const auto problem = bmpsave::saveBmpFile(image, path);
    QCOMPARE(!problem.has_value(), saved);

    if (saved) {
        const QByteArray data = fileContents(path);
        QCOMPARE(bmpBitCount(data), 24);
        QCOMPARE(QImage::fromData(data, "BMP").convertToFormat(QImage::Format_RGB32), image);
    } else {
        QVERIFY(!problem->isEmpty());
        QVERIFY(folder.untouched());
    }
}

// A disk that fills up during the write leaves the file that was there and
// no partial one beside it.
void tst_BmpSave::failedWriteKeepsTheExistingFile()
{
    FolderWithOlderFile folder(QStringLiteral("217.bmp"));
    QVERIFY(folder.isValid());
    std::optional<QString> problem;
    {
        // The 640 x 480 file needs 921654 bytes, so the limit strikes after writing can have
        // begun. The inner scope lifts it before the folder is examined.
        FileSizeLimit limit(100000);
        QVERIFY(limit.active());
        problem = bmpsave::saveBmpFile(gradient(640, 480), folder.olderFile());
    }
    QVERIFY(problem.has_value());
    QVERIFY(folder.untouched());
}

QTEST_MAIN(tst_BmpSave)
#include "tst_bmpsave.moc"
