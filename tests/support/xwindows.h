#pragma once

#include "support/externaltool.h"

#include <QRect>
#include <QString>
#include <QStringList>

// Other programs' windows on the test's X server, through xdotool: found,
// measured and clicked as a user's pointer would.
namespace xwindows {

// What a program printed, without its trailing line feed.
inline QString toolOutput(const QString& program, const QStringList& arguments)
{
    return QString::fromLocal8Bit(testsupport::runTool(program, arguments).output).trimmed();
}

inline QStringList visibleWindows(const QStringList& search)
{
    QStringList arguments { QStringLiteral("search"), QStringLiteral("--onlyvisible") };
    arguments << search;
    return toolOutput(QStringLiteral("xdotool"), arguments)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A window's place and size on the screen.
inline QRect windowFrame(const QString& window)
{
    QRect frame;
    for (const QString& line : toolOutput(QStringLiteral("xdotool"),
             { QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window })
                                   .split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QLatin1String("X=")))
            frame.moveLeft(value.toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            frame.moveTop(value.toInt());
        else if (line.startsWith(QLatin1String("WIDTH=")))
            frame.setWidth(value.toInt());
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            frame.setHeight(value.toInt());
    }
    return frame;
}

inline void click(QPoint at)
{
    testsupport::runTool(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
            QStringLiteral("click"), QStringLiteral("1") });
}

} // namespace xwindows
