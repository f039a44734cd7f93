/*
 * Checks how window and picture frames are built from coloured bands whose widths follow the
 * screen's twips per pixel. A data row gives a dpi, atDpi() turns it into a TwipScale, and that
 * scale goes to the bevel functions, to DialogFrameWindow or to PictureBox. For the drawing tests,
 * distinctPalette() and the background colour let a pixel tell which band, if any, painted it. The
 * tests go from the rounding of single measures through band widths and drawn pixels to the
 * widgets that lay themselves out inside such frames.
 */
#include "platform/bevel.h"
#include "platform/dialogframe.h"
#include "platform/picturebox.h"
#include "platform/twips.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <qdrawutil.h>

#include <functional>

// Qt Test calls the slot named like a test with _data at its end first, to fill a table, and then
// runs the test once per row. Renaming a test means renaming its _data slot too, or QFETCH finds
// no data.
class tst_Bevel : public QObject
{
    Q_OBJECT

private slots:
    void designPixels_data();
    void designPixels();
    void bandWidths_data();
    void bandWidths();
    void at96DpiAsTheClassicPanels_data();
    void at96DpiAsTheClassicPanels();
    void bandsAcrossEachSide_data();
    void bandsAcrossEachSide();
    void dialogFrameAroundTheClient_data();
    void dialogFrameAroundTheClient();
    void thumbnailKeepsItsShareOfTheBox_data();
    void thumbnailKeepsItsShareOfTheBox();
};

namespace {

// A colour for every role a frame uses, none alike, so that each pixel
// tells which role drew it.
QPalette distinctPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Light, QColor(250, 0, 0));
    palette.setColor(QPalette::Midlight, QColor(0, 250, 0));
    palette.setColor(QPalette::Button, QColor(0, 0, 250));
    palette.setColor(QPalette::Mid, QColor(250, 250, 0));
    palette.setColor(QPalette::Dark, QColor(0, 250, 250));
    palette.setColor(QPalette::Shadow, QColor(250, 0, 250));
    return palette;
}

// Differs from the colours in distinctPalette(), so a pixel that still has it was not painted by a
// band.
const QColor background(1, 2, 3);

QImage canvas(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels. Filled alike, two canvases of one size are equal
    // wherever nothing is drawn.
    image.fill(background);
    return image;
}

QImage drawnBands(QSize size, const QList<bevel::Band>& bands, const TwipScale& scale)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    bevel::draw(painter, image.rect(), bands, scale);
    return image;
}

// An inch is 1440 twips, so 96 dpi gives 15 twips a pixel, 120 gives 12, 144 gives 10 and 192
// gives 7.5, the same across and down.
TwipScale atDpi(int dpi)
{
    return { 1440.0 / dpi, 1440.0 / dpi };
}

// The callback adds the row itself, so the caller must have added its column before.
void addDpiRows(const std::function<void(const char* name, int dpi)>& add)
{
    for (const auto& [name, dpi] : { std::pair { "96 dpi", 96 }, std::pair { "120 dpi", 120 },
             std::pair { "144 dpi", 144 }, std::pair { "192 dpi", 192 } })
        add(name, dpi);
}

} // namespace

void tst_Bevel::designPixels_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("design");
    QTest::addColumn<int>("pixels");
    QTest::newRow("96 dpi keeps the number") << 96 << 422 << 422;
    QTest::newRow("120 dpi, a quarter more") << 120 << 3 << 4;
    // 422 * 1.25 is 527.5, a tie between 527 and 528, and the even one is taken.
    QTest::newRow("120 dpi, half goes to the even neighbour") << 120 << 422 << 528;
    QTest::newRow("144 dpi, 4.5 goes to 4") << 144 << 3 << 4;
    QTest::newRow("144 dpi, half as much again") << 144 << 214 << 321;
    QTest::newRow("192 dpi doubles") << 192 << 214 << 428;
}

void tst_Bevel::designPixels()
{
    QFETCH(int, dpi);
    QFETCH(int, design);
    QFETCH(int, pixels);
    QCOMPARE(atDpi(dpi).designPixelsX(design), pixels);
    QCOMPARE(atDpi(dpi).designPixelsY(design), pixels);
}

void tst_Bevel::bandWidths_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QList<int>>("dialogFrame");
    QTest::addColumn<QList<int>>("border");
    QTest::newRow("96 dpi") << 96 << QList { 1, 1, 1 } << QList { 1, 1 };
    // The design edges 1, 2 and 3 scale to 1.25, 2.5 and 3.75 and round to 1, 2 and 4; the widths
    // are the steps between them. Rounding each 1.25 by itself would make the frame 3 pixels wide
    // instead of 4.
    QTest::newRow("120 dpi") << 120 << QList { 1, 1, 2 } << QList { 1, 1 };
    // Edges at 1.5, 3 and 4.5 round to 2, 3 and 4, so here the outermost band is the wide one.
    QTest::newRow("144 dpi") << 144 << QList { 2, 1, 1 } << QList { 2, 1 };
    QTest::newRow("192 dpi") << 192 << QList { 2, 2, 2 } << QList { 2, 2 };
}

// Each band ends at its scaled design edge: the frame is as wide as its
// design width scaled, whatever the rounding of the single bands.
void tst_Bevel::bandWidths()
{
    QFETCH(int, dpi);
    QFETCH(QList<int>, dialogFrame);
    QFETCH(QList<int>, border);
    const QPalette palette = distinctPalette();
    const TwipScale scale = atDpi(dpi);
    QCOMPARE(bevel::bandWidths(bevel::raisedDialogFrame(palette), scale), dialogFrame);
    QCOMPARE(bevel::bandWidths(bevel::sunkenBorder(palette), scale), border);
    QCOMPARE(bevel::frameWidth(bevel::raisedDialogFrame(palette), scale), scale.designPixelsX(3));
    QCOMPARE(bevel::frameWidth(bevel::sunkenBorder(palette), scale), scale.designPixelsX(2));
}

void tst_Bevel::at96DpiAsTheClassicPanels_data()
{
    QTest::addColumn<bool>("sunken");
    QTest::addColumn<QSize>("size");
    QTest::newRow("dialog frame of the size dialog") << false << QSize(428, 219);
    QTest::newRow("dialog frame, small") << false << QSize(9, 7);
    QTest::newRow("thumbnail border") << true << QSize(57, 49);
    QTest::newRow("progress bar border") << true << QSize(465, 33);
}

// At 15 twips per pixel the frames are, pixel for pixel, the toolkit's
// classic window panels they replace (and the dialog frame's face band).
void tst_Bevel::at96DpiAsTheClassicPanels()
{
    QFETCH(bool, sunken);
    QFETCH(QSize, size);
    const QPalette palette = distinctPalette();
    QImage classic = canvas(size);
    {
        // The painter has its own block so that it has finished with the image before the
        // comparison.
        QPainter painter(&classic);
        qDrawWinPanel(&painter, classic.rect(), palette, sunken);
        if (!sunken) {
            painter.setPen(palette.color(QPalette::Button));
            // A one-pixel pen covers one pixel more than the rectangle's width and height, hence
            // -3 and not -2: in a width of 9 the line runs from x = 2 to x = 6, the third pixel
            // from either edge.
            painter.drawRect(classic.rect().adjusted(2, 2, -3, -3));
        }
    }
    const QList<bevel::Band> bands
        = sunken ? bevel::sunkenBorder(palette) : bevel::raisedDialogFrame(palette);
    QCOMPARE(drawnBands(size, bands, TwipScale(15.0, 15.0)), classic);
}

void tst_Bevel::bandsAcrossEachSide_data()
{
    QTest::addColumn<int>("dpi");
    addDpiRows([](const char* name, int dpi) { QTest::newRow(name) << dpi; });
}

// Across the middle of each side, from the edge inwards, the bands follow
// one another at their scaled widths, and the inside is left as it was.
void tst_Bevel::bandsAcrossEachSide()
{
    QFETCH(int, dpi);
    const QPalette palette = distinctPalette();
    const TwipScale scale = atDpi(dpi);
    const QList<bevel::Band> bands = bevel::raisedDialogFrame(palette);
    const QList<int> widths = bevel::bandWidths(bands, scale);
    // Large enough to keep the middles, 50 and 30, clear of the corners where a band's two colours
    // meet; the widest frame here is 6 pixels.
    const QSize size(101, 61);
    const QImage image = drawnBands(size, bands, scale);
    const int midX = size.width() / 2;
    const int midY = size.height() / 2;
    // Runs on from band to band, so after the loops it is the total width and also the index of
    // the first pixel inside the frame.
    int inset = 0;
    for (qsizetype b = 0; b < bands.size(); ++b) {
        for (int i = 0; i < widths[b]; ++i, ++inset) {
            const QByteArray where = QByteArray::number(inset);
            QVERIFY2(image.pixelColor(inset, midY) == bands[b].topLeft, "left " + where);
            QVERIFY2(image.pixelColor(midX, inset) == bands[b].topLeft, "top " + where);
            QVERIFY2(image.pixelColor(size.width() - 1 - inset, midY) == bands[b].bottomRight,
                "right " + where);
            QVERIFY2(image.pixelColor(midX, size.height() - 1 - inset) == bands[b].bottomRight,
                "bottom " + where);
        }
    }
    // The loops take the widths from bandWidths() itself, so their sum is checked against the
    // design width here.
    QCOMPARE(inset, scale.designPixelsX(3));
    QCOMPARE(image.pixelColor(inset, midY), background);
    QCOMPARE(image.pixelColor(size.width() - 1 - inset, midY), background);
}

void tst_Bevel::dialogFrameAroundTheClient_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("frame");
    QTest::newRow("96 dpi") << 96 << 3;
    QTest::newRow("120 dpi") << 120 << 4;
    QTest::newRow("144 dpi") << 144 << 4;
    QTest::newRow("192 dpi") << 192 << 6;
}

void tst_Bevel::dialogFrameAroundTheClient()
{
    QFETCH(int, dpi);
    QFETCH(int, frame);
    const QSize client(200, 100);
    // The size given is that of the client, and the window grows around it: at 120 dpi a 200 x 100
    // client sits at (4, 4) in a window of 208 x 108.
    DialogFrameWindow window(client, nullptr, atDpi(dpi));
    QCOMPARE(window.frameWidth(), frame);
    QCOMPARE(window.client()->geometry(), QRect(QPoint(frame, frame), client));
    QCOMPARE(window.size(), client + QSize(2 * frame, 2 * frame));
}

void tst_Bevel::thumbnailKeepsItsShareOfTheBox_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("drawingArea");
    QTest::newRow("96 dpi") << 96 << QSize(53, 45);
    QTest::newRow("120 dpi") << 120 << QSize(67, 57);
    // 85.5 and 73.5 pixels round to the even 86 and 74; less a border of 3 on both sides that
    // leaves 80 x 68.
    QTest::newRow("144 dpi") << 144 << QSize(80, 68);
    QTest::newRow("192 dpi, twice the pixels of 96 dpi") << 192 << QSize(106, 90);
}

// A thumbnail of 855 x 735 twips and its border, both scaled.
void tst_Bevel::thumbnailKeepsItsShareOfTheBox()
{
    QFETCH(int, dpi);
    QFETCH(QSize, drawingArea);
    const TwipScale scale = atDpi(dpi);
    PictureBox box;
    box.setTwipScale(scale);
    box.resize(scale.toPixels(QSize(855, 735)));
    const int border = scale.designPixelsX(2);
    QCOMPARE(box.borderWidth(), border);
    QCOMPARE(box.drawingArea(), QRect(QPoint(border, border), drawingArea));
    // The image and the scale width go by the area inside the border: at 96 dpi 53 pixels across,
    // not the box's 57.
    QCOMPARE(box.image().size(), drawingArea);
    QCOMPARE(box.scaleWidth(), static_cast<float>(drawingArea.width()));
}

QTEST_MAIN(tst_Bevel)
#include "tst_bevel.moc"
