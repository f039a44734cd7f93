#pragma once

#include <QWidget>

// A top-level window with a fixed dialog frame and no caption: no title bar,
// out of the taskbar, a three-pixel raised frame drawn by the window itself
// around its client area. Controls go into client(), whose size is the
// client area; the window is that plus the frame.
class DialogFrameWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int frameWidth = 3;

    explicit DialogFrameWindow(QSize clientSize, QWidget* parent = nullptr);

    QWidget* client() const { return m_client; }
    // Moves the window to the centre of its screen.
    void centreOnScreen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_client;
};
