#pragma once

#include "engine/drawingsurface.h"
#include "platform/twips.h"

#include <QColor>
#include <QImage>
#include <QWidget>

// A picture box: a widget whose drawing area keeps a persistent image, so
// that what is drawn survives being covered and uncovered. It is the drawing
// surface the painter paints. The optional border is the classic fixed single
// frame, drawn sunken around the drawing area: two pixels wide at 96 dpi,
// wider as the twips grow, so that the drawing area keeps its share of the box.
class PictureBox : public QWidget, public DrawingSurface
{
    Q_OBJECT

public:
    enum class Border { None, FixedSingle };

    explicit PictureBox(QWidget* parent = nullptr, Border border = Border::FixedSingle);

    Border border() const { return m_border; }
    int borderWidth() const;
    // The scale the border is drawn at; a new box takes that of the screen
    // its parent belongs on (see screenOf).
    void setTwipScale(const TwipScale& scale);
    // The drawing area in widget coordinates.
    QRect drawingArea() const;

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor& color);

    // The tag text that goes with the box.
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // DrawingSurface
    float scaleWidth() const override;
    float scaleHeight() const override;
    void clear() override;
    void setPoint(int x, int y, std::uint32_t colour) override;
    QImage* backingImage() override;
    QImage* backingImageToOverwrite() override;
    void imageChanged() override { update(); }

    const QImage& image() const;
    // The image's size, which falls short of the drawing area's only when
    // its memory could not be had.
    QSize imageSize() const;

signals:
    void mousePressed(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint position);
    void mouseReleased(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint position);
    // A press and release of the left button inside the box.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Hidden widgets get their resize events late, so the image is brought
    // to the drawing area's size whenever it is used, not on resize.
    void fitImageToDrawingArea() const;
    void fillIfPending() const;
    QSize drawingAreaSize() const;

    Border m_border;
    TwipScale m_scale;
    QColor m_backColor;
    QString m_tag;
    mutable QImage m_image;
    // Cleared but not yet filled: whoever looks at the image first fills it,
    // unless a painter overwrites every pixel, so that fresh memory is
    // touched once.
    mutable bool m_fillPending = false;
};
