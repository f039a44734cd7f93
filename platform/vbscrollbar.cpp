#include "platform/vbscrollbar.h"

#include "platform/accessibility.h"
#include "platform/focusframe.h"

#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vbscroll {

int span(int minimum, int maximum)
{
    return std::abs(maximum - minimum);
}

int clampValue(int minimum, int maximum, int value)
{
    return std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));
}

int positionOfValue(int minimum, int maximum, int value)
{
    const int inRange = clampValue(minimum, maximum, value);
    return maximum >= minimum ? inRange - minimum : minimum - inRange;
}

int valueAtPosition(int minimum, int maximum, int position)
{
    const int steps = std::clamp(position, 0, span(minimum, maximum));
    return maximum >= minimum ? minimum + steps : minimum - steps;
}

namespace {

double relativeLuminance(const QColor& colour)
{
    const auto linear = [](float channel) {
        const double c = channel;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
        + 0.0722 * linear(rgb.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor trackColour(const QPalette& palette)
{
    constexpr double enough = 3.0;
    const QColor thumb = palette.color(QPalette::Button);
    QColor best;
    double bestRatio = 0.0;
    for (const QPalette::ColorRole role :
        { QPalette::Mid, QPalette::Dark, QPalette::Shadow, QPalette::Midlight, QPalette::Light }) {
        const QColor shade = palette.color(role);
        const double ratio = contrastRatio(thumb, shade);
        if (ratio >= enough)
            return shade;
        if (ratio > bestRatio) {
            best = shade;
            bestRatio = ratio;
        }
    }
    return best;
}

} // namespace vbscroll

namespace {

// The classic scroll bar is as the twips make it: arrows and thumb squares
// as wide as the bar, where the toolkit's styles keep their own width and
// would stretch a thumb of one step over most of a short track. The track
// is drawn in a shade that sets the thumb apart.
class ClassicScrollBarStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
        const QWidget* widget) const override
    {
        if ((metric == PM_ScrollBarSliderMin || metric == PM_ScrollBarExtent) && widget != nullptr)
            return widget->width();
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
        QPainter* painter, const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || bar == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        painter->fillRect(subControlRect(control, bar, SC_ScrollBarGroove, widget),
            vbscroll::trackColour(bar->palette));
        QStyleOptionSlider rest = *bar;
        rest.subControls &= ~(SC_ScrollBarGroove | SC_ScrollBarAddPage | SC_ScrollBarSubPage);
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
        // The styles mark a focused scroll bar by nothing at all.
        if (bar->state.testFlag(State_HasFocus))
            focusframe::draw(*painter, bar->rect, bar->palette, std::max(2, bar->rect.width() / 8));
    }
};

} // namespace

VbScrollBar::VbScrollBar(QWidget* parent)
    : QWidget(parent)
    , m_bar(new QScrollBar(Qt::Vertical, this))
{
    accessibility::install();
    auto* style = new ClassicScrollBarStyle;
    style->setParent(this);
    m_bar->setStyle(style);
    // The classic scroll bar is a tab stop and takes the focus when clicked.
    m_bar->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_bar);
    m_bar->setSingleStep(1);
    m_bar->setPageStep(1);
    setRange(m_minimum, m_maximum);

    connect(m_bar, &QScrollBar::valueChanged, this, &VbScrollBar::barValueChanged);
    connect(m_bar, &QScrollBar::sliderPressed, this, [this] { m_valueAtDragStart = value(); });
    connect(m_bar, &QScrollBar::sliderReleased, this, &VbScrollBar::dragEnded);
}

void VbScrollBar::resizeEvent(QResizeEvent*)
{
    // The bar takes the whole box; a layout would give it no more than the
    // style's own width.
    m_bar->setGeometry(rect());
}

int VbScrollBar::value() const
{
    return vbscroll::valueAtPosition(m_minimum, m_maximum, m_bar->value());
}

void VbScrollBar::setMinimum(int minimum)
{
    setRange(minimum, m_maximum);
}

void VbScrollBar::setMaximum(int maximum)
{
    setRange(m_minimum, maximum);
}

void VbScrollBar::setValue(int value)
{
    const int before = this->value();
    {
        // Changes made by code are reported here, as change() and never as
        // scroll(), even while the user holds the thumb.
        const QSignalBlocker blocker(m_bar);
        m_bar->setValue(vbscroll::positionOfValue(m_minimum, m_maximum, value));
    }
    if (this->value() != before)
        emit change(this->value());
}

void VbScrollBar::setSmallChange(int step)
{
    m_bar->setSingleStep(step);
}

void VbScrollBar::setLargeChange(int step)
{
    m_bar->setPageStep(step);
}

void VbScrollBar::setAccessibleName(const QString& name)
{
    m_bar->setAccessibleName(name);
}

void VbScrollBar::setRange(int minimum, int maximum)
{
    const int before = value();
    m_minimum = minimum;
    m_maximum = maximum;
    {
        // The position of an unchanged value moves when the range does; that
        // is no change of the classic value.
        const QSignalBlocker blocker(m_bar);
        m_bar->setRange(0, vbscroll::span(minimum, maximum));
        m_bar->setValue(vbscroll::positionOfValue(minimum, maximum, before));
    }
    if (value() != before)
        emit change(value());
}

void VbScrollBar::barValueChanged()
{
    if (m_bar->isSliderDown())
        emit scroll(value());
    else
        emit change(value());
}

void VbScrollBar::dragEnded()
{
    if (value() != m_valueAtDragStart)
        emit change(value());
}
