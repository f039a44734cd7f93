#include "platform/vbscrollbar.h"

#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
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

} // namespace vbscroll

namespace {

// The classic thumb is a square, whatever the range; the toolkit's styles
// would stretch a thumb of one step over most of a short track.
class SquareThumbStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
        const QWidget* widget) const override
    {
        if (metric == PM_ScrollBarSliderMin && widget != nullptr)
            return widget->width();
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

VbScrollBar::VbScrollBar(QWidget* parent)
    : QWidget(parent)
    , m_bar(new QScrollBar(Qt::Vertical, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    auto* style = new SquareThumbStyle;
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

int VbScrollBar::value() const
{
    return vbscroll::valueAtPosition(m_minimum, m_maximum, m_bar->value());
}

int VbScrollBar::smallChange() const
{
    return m_bar->singleStep();
}

int VbScrollBar::largeChange() const
{
    return m_bar->pageStep();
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
    QWidget::setAccessibleName(name);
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
