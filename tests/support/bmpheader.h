#pragma once

#include <QByteArray>
#include <QtEndian>

namespace testsupport {

// Bits per pixel of BMP data: the info header's biBitCount.
inline int bmpBitCount(const QByteArray& data)
{
    if (data.size() < 30 || !data.startsWith("BM"))
        return 0;
    return qFromLittleEndian<quint16>(data.constData() + 28);
}

// The bit depth and colour type of PNG data, from its header chunk, or -1.
inline constexpr int pngRgb = 2;
inline int pngBitDepth(const QByteArray& data)
{
    return data.size() >= 26 && data.startsWith("\x89PNG") ? data.at(24) : -1;
}
inline int pngColourType(const QByteArray& data)
{
    return data.size() >= 26 && data.startsWith("\x89PNG") ? data.at(25) : -1;
}

} // namespace testsupport
