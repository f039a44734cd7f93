#include "platform/focusframe.h"

#include "platform/twips.h"

#include <QEvent>
#include <QFocusFrame>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <cmath>

namespace focusframe {

namespace {

constexpr double wantedContrast = 3.0;

double luminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

// The band is a focus frame of the toolkit's kind, which assistive
// technology leaves out of its parent's children, but placed and painted by
// the program: the toolkit's own follows the style, which draws none here. It
// lies in the control's window, above every control, and keeps to the
// nearest parent of the control that has room for it, so that a control
// scrolled out of its frame shows none.
class OutsideFrame : public QFocusFrame
{
public:
    explicit OutsideFrame(QWidget* control)
        : QFocusFrame(control->window())
        , m_control(control)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
        for (QWidget* watched = control; watched != nullptr && !watched->isWindow();
             watched = watched->parentWidget())
            watched->installEventFilter(this);
        connect(control, &QObject::destroyed, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_control == nullptr)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            if (watched == m_control)
                showAround();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (isVisible())
                showAround();
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_band);
    }

private:
    // The nearest parent with room for the band around the control; the
    // window itself at its edges.
    QWidget* host(int width) const
    {
        QWidget* parent = m_control->parentWidget();
        while (!parent->isWindow()) {
            const QRect box(m_control->mapTo(parent, QPoint(0, 0)), m_control->size());
            if (parent->rect().contains(box.adjusted(-width, -width, width, width)))
                break;
            parent = parent->parentWidget();
        }
        return parent;
    }

    void showAround()
    {
        const int width = outsideWidth(m_control);
        const QWidget* room = host(width);
        const QRect box(m_control->mapTo(window(), QPoint(0, 0)), m_control->size());
        // What the band covers, drawn without it.
        hide();
        const QRect place = box.adjusted(-width, -width, width, width);
        paintBandOver(window()->grab(place).toImage().convertToFormat(QImage::Format_RGB32));
        setGeometry(place);
        const QRect allowed(room->mapTo(window(), QPoint(0, 0)) - pos(), room->size());
        setMask(QRegion(rect())
                    .subtracted(QRegion(rect().adjusted(width, width, -width, -width)))
                    .intersected(allowed));
        raise();
        show();
        update();
    }

    void paintBandOver(const QImage& under)
    {
        const QPalette palette = m_control->palette();
        QHash<QRgb, QRgb> shades;
        m_band = QImage(under.size(), QImage::Format_RGB32);
        for (int y = 0; y < under.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(under.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(m_band.scanLine(y));
            for (int x = 0; x < under.width(); ++x) {
                auto found = shades.constFind(from[x]);
                if (found == shades.constEnd())
                    found = shades.insert(from[x], colourOver(QColor(from[x]), palette).rgb());
                to[x] = *found;
            }
        }
    }

    QPointer<QWidget> m_control;
    QImage m_band;
};

} // namespace

void draw(QPainter& painter, const QRect& box, const QPalette& palette, int width)
{
    if (width <= 0 || box.isEmpty())
        return;
    // A box under twice the width across has no inner part, so it is filled completely.
    const QRegion band = QRegion(box).subtracted(box.adjusted(width, width, -width, -width));
    painter.save();
    painter.setClipRegion(band, Qt::IntersectClip);
    painter.fillRect(box, palette.color(QPalette::Active, QPalette::Highlight));
    painter.restore();
}

void surround(QWidget* control)
{
    new OutsideFrame(control);
}

int outsideWidth(const QWidget* control)
{
    return std::max(2, TwipScale::forWidget(control).designPixelsX(2));
}

double contrast(const QColor& a, const QColor& b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor colourOver(const QColor& background, const QPalette& palette)
{
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    if (contrast(highlight, background) >= wantedContrast)
        return highlight;
    // Away from the background: darker over a light one, lighter over a
    // dark one, a step at a time.
    const bool lightBackground = luminance(background) >= luminance(highlight);
    QColor shade = highlight;
    for (int step = 0; step < 32 && contrast(shade, background) < wantedContrast; ++step)
        shade = lightBackground ? shade.darker(110) : shade.lighter(110);
    if (contrast(shade, background) >= wantedContrast)
        return shade;
    return lightBackground ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace focusframe
