#pragma once

#include "platform/twips.h"

#include <QWidget>

// A top-level window with a fixed dialog frame and no caption: no title bar,
// out of the taskbar, a raised frame drawn by the window itself around its
// client area, three pixels wide at 96 dpi and wider as the twips grow.
// Controls go into client(), whose size is the client area; the window is
// that plus the frame.
class DialogFrameWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int designFrameWidth = 3;

    explicit DialogFrameWindow(QSize clientSize, QWidget* parent = nullptr,
        const TwipScale& scale = TwipScale::forScreen());

    QWidget* client() const { return m_client; }
    // The frame's width in pixels on each side.
    int frameWidth() const { return m_frameWidth; }
    // Moves the window to the centre of the screen that screenOf gives for
    // the given window, this one when none is given.
    void centreOnScreen(const QWidget* screenWindow = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TwipScale m_scale;
    int m_frameWidth;
    QWidget* m_client;
};
