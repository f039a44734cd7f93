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

} // namespace testsupport
