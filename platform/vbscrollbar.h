#pragma once

#include <QColor>
#include <QWidget>

class QScrollBar;

// The classic vertical scroll bar runs from its minimum at the top of the
// track to its maximum at the bottom, and either may be the larger one. The
// thumb's position counts steps from the top, 0 to span(); these functions
// translate between that position and the classic value.
namespace vbscroll {

int span(int minimum, int maximum);
// The value moved inside the range between minimum and maximum.
int clampValue(int minimum, int maximum, int value);
int positionOfValue(int minimum, int maximum, int value);
int valueAtPosition(int minimum, int maximum, int position);

// The contrast ratio of two colours as the accessibility guidelines define
// it, from 1 (the same luminance) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);
// The track's colour under a thumb of the palette's button colour: the first
// of the palette's shades (mid, dark, shadow, then midlight and light for
// dark schemes) that sets the thumb apart by the ratio of 3 asked of a
// control's parts, or the one that differs most.
QColor trackColour(const QPalette& palette);

} // namespace vbscroll

// A vertical scroll bar with the classic minimum, maximum and value on top of
// QScrollBar, whose own range must run upwards. Like the classic control it
// tells two things apart: change() when the value moves by an arrow, a click
// in the track, the keyboard or code, and once when a thumb drag ends with a
// new value; scroll() for every step while the thumb is dragged. The bar
// fills the control's whole box, arrows and thumb as wide as the bar.
class VbScrollBar : public QWidget
{
    Q_OBJECT

public:
    explicit VbScrollBar(QWidget* parent = nullptr);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int value() const;

    // The value keeps its place when it still lies in the new range and is
    // moved into it otherwise; a value that moves raises change().
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    // Values outside the range are taken as the nearest end. Raises change()
    // when the value differs from the current one.
    void setValue(int value);
    void setSmallChange(int step);
    void setLargeChange(int step);

    // Names the scroll bar inside, which is what takes the focus and what
    // assistive technology reads; the box around it stays unnamed, so that
    // the name is heard once.
    void setAccessibleName(const QString& name);

    // The scroll bar that draws the control and takes the mouse and keys.
    QScrollBar* scrollBar() const { return m_bar; }

signals:
    void change(int value);
    void scroll(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setRange(int minimum, int maximum);
    void barValueChanged();
    void dragEnded();

    QScrollBar* m_bar;
    int m_minimum = 0;
    int m_maximum = 32767;
    int m_valueAtDragStart = 0;
};
