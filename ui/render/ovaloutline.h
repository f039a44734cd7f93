#pragma once

#include <QColor>
#include <QWidget>

// An oval outline drawn inside the widget's box. Like a drawn shape it takes
// no mouse input: presses go to whatever lies beneath it.
class OvalOutline : public QWidget
{
    Q_OBJECT

public:
    explicit OvalOutline(QWidget* parent = nullptr);

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    // In pixels at 96 dpi; the rim is drawn wider on a screen of more dots
    // per inch.
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_borderColor = Qt::black;
    int m_borderWidth = 1;
};
