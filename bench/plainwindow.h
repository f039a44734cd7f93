#pragma once

#include "platform/screens.h"
#include "platform/twips.h"
#include "ui/render/renderlayout.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

// What a render is measured against: a new frameless window of the render's
// size and place, filled with one colour, (255, 0, 255).
namespace plainwindow {

inline const QColor colour(255, 0, 255);

inline QWidget* make(QSize size)
{
    auto* window = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, colour);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setGeometry(
        renderlayout::windowGeometry(size, screenGeometry(window), TwipScale::forWidget(window)));
    return window;
}

} // namespace plainwindow
