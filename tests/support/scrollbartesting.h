#pragma once

#include "platform/vbscrollbar.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <functional>

// Mouse work on a VbScrollBar as a user does it: on its arrows, in its track
// and on its thumb, at the places its style draws them.
namespace scrollbartesting {

inline QStyleOptionSlider sliderOption(const QScrollBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    return option;
}

inline QRect partRect(const QScrollBar* bar, QStyle::SubControl part)
{
    const QStyleOptionSlider option = sliderOption(bar);
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

inline void clickPart(VbScrollBar* bar, QStyle::SubControl part)
{
    QScrollBar* inner = bar->scrollBar();
    QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier, partRect(inner, part).center());
}

inline void clickUpArrow(VbScrollBar* bar)
{
    clickPart(bar, QStyle::SC_ScrollBarSubLine);
}

inline void clickDownArrow(VbScrollBar* bar)
{
    clickPart(bar, QStyle::SC_ScrollBarAddLine);
}

// A click in the track between the thumb and the up or the down arrow.
inline void clickTrackAboveThumb(VbScrollBar* bar)
{
    clickPart(bar, QStyle::SC_ScrollBarSubPage);
}

inline void clickTrackBelowThumb(VbScrollBar* bar)
{
    clickPart(bar, QStyle::SC_ScrollBarAddPage);
}

// Arrow clicks until the bar shows `value`, as a user sets a selector.
inline void clickArrowsTo(VbScrollBar* bar, int value)
{
    const bool upRaises = bar->minimum() > bar->maximum();
    for (int guard = 0; bar->value() != value && guard < 1000; ++guard) {
        if ((bar->value() < value) == upRaises)
            clickUpArrow(bar);
        else
            clickDownArrow(bar);
    }
}

// The thumb's centre, in the inner bar's pixels, when its position is `position`.
inline QPoint thumbCentreAt(const QScrollBar* bar, int position)
{
    const QRect groove = partRect(bar, QStyle::SC_ScrollBarGroove);
    const QRect thumb = partRect(bar, QStyle::SC_ScrollBarSlider);
    const int travel = groove.height() - thumb.height();
    const int offset
        = QStyle::sliderPositionFromValue(bar->minimum(), bar->maximum(), position, travel);
    return { thumb.center().x(), groove.top() + offset + thumb.height() / 2 };
}

// Presses the thumb, moves it a pixel at a time to where it shows `value`,
// calling afterMove after every move, and releases it there.
inline void dragThumbTo(VbScrollBar* bar, int value, const std::function<void()>& afterMove = {})
{
    QScrollBar* inner = bar->scrollBar();
    const QPoint start = partRect(inner, QStyle::SC_ScrollBarSlider).center();
    const QPoint from = thumbCentreAt(inner, inner->value());
    const QPoint to
        = thumbCentreAt(inner, vbscroll::positionOfValue(bar->minimum(), bar->maximum(), value));
    const QPoint end = start + (to - from);
    QTest::mousePress(inner, Qt::LeftButton, Qt::NoModifier, start);
    const int step = end.y() > start.y() ? 1 : -1;
    for (int y = start.y(); y != end.y(); y += step) {
        QTest::mouseMove(inner, QPoint(start.x(), y + step));
        if (afterMove)
            afterMove();
    }
    QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, end);
}

} // namespace scrollbartesting
