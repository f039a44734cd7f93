#pragma once

#include <QImage>
#include <QRegion>

#include <algorithm>
#include <cstring>
#include <vector>

namespace progresstest {

// The parts of two pictures of the same size that differ: one rectangle for
// each run of columns with a difference, spanning the rows that differ in it.
// Pictures of different sizes differ everywhere.
inline QRegion changedRegion(const QImage& before, const QImage& after)
{
    if (before.size() != after.size() || before.format() != after.format() || after.depth() != 32)
        return QRegion(after.rect());
    const int width = after.width();
    const int height = after.height();
    // The first and last differing row of every column.
    std::vector<int> top(static_cast<std::size_t>(width), height);
    std::vector<int> bottom(static_cast<std::size_t>(width), -1);
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(QRgb);
    for (int y = 0; y < height; ++y) {
        const auto* old = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* now = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        if (std::memcmp(old, now, rowBytes) == 0)
            continue;
        for (int x = 0; x < width; ++x) {
            if (old[x] != now[x]) {
                const auto column = static_cast<std::size_t>(x);
                top[column] = std::min(top[column], y);
                bottom[column] = y;
            }
        }
    }
    QRegion changed;
    int x = 0;
    while (x < width) {
        if (bottom[static_cast<std::size_t>(x)] < 0) {
            ++x;
            continue;
        }
        const int runStart = x;
        int runTop = height;
        int runBottom = -1;
        for (; x < width && bottom[static_cast<std::size_t>(x)] >= 0; ++x) {
            runTop = std::min(runTop, top[static_cast<std::size_t>(x)]);
            runBottom = std::max(runBottom, bottom[static_cast<std::size_t>(x)]);
        }
        changed += QRect(runStart, runTop, x - runStart, runBottom - runTop + 1);
    }
    return changed;
}

} // namespace progresstest
