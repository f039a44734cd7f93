#pragma once

#include "engine/drawingsurface.h"
#include "engine/modpaintpellumara.h"
#include "engine/progressdisplay.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <bit>

// The colour the fixtures' images start with, so that untouched pixels show.
constexpr QRgb untouched = 0xff123456u;

// A drawing surface over a 32-bit image that counts the calls the painter
// makes. Its scale may differ from the image's size. It hands its image to
// the painter only when it offers it; otherwise every point goes through
// setPoint(), which ignores points outside the image.
class ImageSurface : public DrawingSurface
{
public:
    enum class Offer { Image, PointsOnly };

    ImageSurface(QSize imageSize, Offer offer)
        : ImageSurface(imageSize, QSizeF(imageSize), offer)
    {
    }

    ImageSurface(QSize imageSize, QSizeF scale, Offer offer,
        QImage::Format format = QImage::Format_RGB32)
        : m_image(imageSize, format)
        , m_scale(scale)
        , m_offer(offer)
    {
        m_image.fill(untouched);
    }

    float scaleWidth() const override { return static_cast<float>(m_scale.width()); }
    float scaleHeight() const override { return static_cast<float>(m_scale.height()); }
    void clear() override { m_image.fill(0u); }

    void setPoint(int x, int y, std::uint32_t colour) override
    {
        ++pointsSet;
        if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
            return;
        reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = rgbFromColour(colour);
    }

    QImage* backingImage() override { return m_offer == Offer::Image ? &m_image : nullptr; }
    void imageChanged() override { ++imageChanges; }

    const QImage& image() const { return m_image; }

    int pointsSet = 0;
    int imageChanges = 0;

private:
    QImage m_image;
    QSizeF m_scale;
    Offer m_offer;
};

// Keeps every fraction it is shown.
class RecordingProgress : public ProgressDisplay
{
public:
    void DisplayProgress(float Percent) override { fractions.append(Percent); }

    QList<float> fractions;
};

// Registers a render surface and a progress display for one test and takes
// them away again, so that no test leaves the painter reporting to a dead
// object.
class PainterRegistration
{
public:
    PainterRegistration(const DrawingSurface* renderSurface, ProgressDisplay* progress)
    {
        modPaintPellumara::setRenderSurface(renderSurface);
        modPaintPellumara::setProgressDisplay(progress);
    }
    ~PainterRegistration()
    {
        modPaintPellumara::setRenderSurface(nullptr);
        modPaintPellumara::setProgressDisplay(nullptr);
    }
    PainterRegistration(const PainterRegistration&) = delete;
    PainterRegistration& operator=(const PainterRegistration&) = delete;
};

// Where two images first differ, or an empty text when they are equal. The
// stored words are compared, alpha byte included, which QImage::pixel()
// would hide for RGB32.
inline QString firstDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size() || actual.format() != expected.format())
        return QStringLiteral("sizes or formats differ");
    for (int y = 0; y < actual.height(); ++y) {
        const auto* actualLine = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* expectedLine = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actualLine[x];
            const QRgb e = expectedLine[x];
            if (a != e)
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(a, 8, 16, QLatin1Char('0'))
                    .arg(e, 8, 16, QLatin1Char('0'));
        }
    }
    return {};
}

// QCOMPARE takes floats as equal when they are merely close; their bits show
// the painter's single-precision values exactly.
inline quint32 floatBits(float value)
{
    return std::bit_cast<quint32>(value);
}

inline QList<quint32> floatBits(const QList<float>& values)
{
    QList<quint32> bits;
    for (const float value : values)
        bits.append(floatBits(value));
    return bits;
}

// The combination serial's three styles, for loops over all combinations.
struct Combination
{
    std::int16_t red;
    std::int16_t green;
    std::int16_t blue;

    QString serial() const { return QStringLiteral("%1%2%3").arg(red).arg(green).arg(blue); }
};

inline QList<Combination> allCombinations()
{
    QList<Combination> combinations;
    for (std::int16_t red = 1; red <= 7; ++red)
        for (std::int16_t green = 1; green <= 7; ++green)
            for (std::int16_t blue = 1; blue <= 7; ++blue)
                combinations.append({ red, green, blue });
    return combinations;
}
