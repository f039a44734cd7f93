/*
 * Converts twips to pixels with one factor for each axis, taken from a screen's logical dpi. Every
 * conversion ends in the same half-even rounding, and design pixels are first turned into twips to
 * go the same way.
 */
#include "platform/twips.h"

#include "core/rounding.h"
#include "platform/screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr double twipsPerInch = 1440.0;
constexpr double designTwipsPerPixel = 15.0;

int roundedPixels(double twips, double twipsPerPixel)
{
    return static_cast<int>(core::roundHalfEven(twips / twipsPerPixel));
}

} // namespace

TwipScale::TwipScale(double twipsPerPixelX, double twipsPerPixelY)
    : m_x(twipsPerPixelX)
    , m_y(twipsPerPixelY)
{
}

TwipScale TwipScale::forScreen(const QScreen* screen)
{
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    const double dpiX = screen->logicalDotsPerInchX();
    const double dpiY = screen->logicalDotsPerInchY();
    // Written as a negation so that a NaN dpi also falls back to the default of 15 twips per
    // pixel.
    if (!(dpiX > 0.0 && dpiY > 0.0))
        return {};
    // 96 dpi gives 15 twips per pixel, 120 dpi gives 12.
    return { twipsPerInch / dpiX, twipsPerInch / dpiY };
}

TwipScale TwipScale::forWidget(const QWidget* widget)
{
    return forScreen(screenOf(widget));
}

int TwipScale::toPixelsX(double twips) const
{
    return roundedPixels(twips, m_x);
}

int TwipScale::toPixelsY(double twips) const
{
    return roundedPixels(twips, m_y);
}

int TwipScale::designPixelsX(int pixels) const
{
    // At 12 twips per pixel, 2 design pixels are 30 twips, or 2.5 pixels, which rounds to 2.
    return toPixelsX(pixels * designTwipsPerPixel);
}

int TwipScale::designPixelsY(int pixels) const
{
    return toPixelsY(pixels * designTwipsPerPixel);
}

QPoint TwipScale::toPixels(QPoint twips) const
{
    return { toPixelsX(twips.x()), toPixelsY(twips.y()) };
}

QSize TwipScale::toPixels(QSize twips) const
{
    return { toPixelsX(twips.width()), toPixelsY(twips.height()) };
}

QRect TwipScale::toPixels(QRect twips) const
{
    // At 12 twips per pixel, a left and width of 18 each become 2, so the box ends at 4 although
    // 36 twips are 3 pixels.
    return { toPixels(twips.topLeft()), toPixels(twips.size()) };
}

void setTwipGeometry(QWidget* widget, QRect twips, const TwipScale& scale)
{
    widget->setGeometry(scale.toPixels(twips));
}
