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

    // A window of the kind Qt::Dialog is a dialog of its parent to the window
    // manager, which places it over the parent; a Qt::Tool one is a utility
    // window, placed where the window manager puts new windows.
    DialogFrameWindow(QSize clientSize, QWidget* parent, const TwipScale& scale,
        Qt::WindowType kind = Qt::Tool);

    QWidget* client() const { return m_client; }
    // The scale the window was made with, for its controls and its moves.
    const TwipScale& twipScale() const { return m_scale; }
    // The frame's width in pixels on each side.
    int frameWidth() const { return m_frameWidth; }
    // Moves the window to the centre of the screen that screenOf gives for
    // the given window, this one when none is given.
    void centreOnScreen(const QWidget* screenWindow = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TwipScale m_scale;
    int m_frameWidth;
    QWidget* m_client;
};
