#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// Window and control geometry is given in twips, 1/1440 inch. A TwipScale
// turns twips into pixels with a screen's real dots per inch (15 twips per
// pixel at 96 dpi), rounding halves to even.
class TwipScale
{
public:
    TwipScale() = default;
    TwipScale(double twipsPerPixelX, double twipsPerPixelY);

    // The scale of the given screen, or of the primary screen for nullptr.
    static TwipScale forScreen(const QScreen* screen);
    // The scale of the screen a widget belongs on (see screenOf): the one
    // every window is laid out, moved and centred with.
    static TwipScale forWidget(const QWidget* widget);

    double twipsPerPixelX() const { return m_x; }
    double twipsPerPixelY() const { return m_y; }

    int toPixelsX(double twips) const;
    int toPixelsY(double twips) const;
    QPoint toPixels(QPoint twips) const;
    QSize toPixels(QSize twips) const;
    // Left and top are converted on their own, and so are width and height,
    // as the toolkit does with a control's four twip measures.
    QRect toPixels(QRect twips) const;

    double toTwipsX(double pixels) const { return pixels * m_x; }
    double toTwipsY(double pixels) const { return pixels * m_y; }

    // A length the design gives in pixels at 15 twips per pixel (96 dpi),
    // such as a frame's width, in this screen's pixels: it grows with the
    // twips, as the controls it frames do.
    int designPixelsX(int pixels) const;
    int designPixelsY(int pixels) const;

private:
    double m_x = 15.0;
    double m_y = 15.0;
};

// Places a child or window at a twip geometry.
void setTwipGeometry(QWidget* widget, QRect twips, const TwipScale& scale);
