#pragma once

#include "core/failure.h"
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Makes a file's bands on a few threads while the calling thread writes the
// finished ones in order, through a small ring of band buffers: the file is
// never held whole, and writing overlaps making.
namespace imagefile {

// One band of a file as an encoder leaves it.
struct EncodedBand
{
    QByteArray bytes;
    // What the format wants to know of the band's data besides its bytes
    // (for PNG the check values of the band's raw and compressed data).
    std::uint32_t rawCheck = 0;
    std::uint32_t bytesCheck = 0;
    qint64 rawLength = 0;
};

// Makes bands; each thread has one of its own, so it may keep working memory.
class BandEncoder
{
public:
    virtual ~BandEncoder() = default;
    virtual void encode(int band, EncodedBand& out) = 0;
};

using EncoderFactory = std::function<std::unique_ptr<BandEncoder>()>;
// Takes the finished bands in order on the calling thread; a reason stops
// the work.
using BandSink = std::function<core::Outcome(int band, const EncodedBand& encoded)>;

// Bands 0 to bands - 1, made by `threads` threads (on the calling thread
// alone for 1) and handed to sink in order. The ring holds slotsPerThread
// bands for each thread, at least two: the bands go out in order, so a
// thread that the system keeps waiting holds up the others once they have
// filled the ring, and more slots give it more time. What the sink refuses
// with, or nothing; an exception of an encoder comes out of this call.
core::Outcome runBands(int bands, int threads, int slotsPerThread,
    const EncoderFactory& makeEncoder, const BandSink& sink);

} // namespace imagefile
