/*
 * Turns a picture's 32-bit pixels into a bottom-up 24-bit BMP stream, one band of rows at a time.
 * The band pipeline asks an encoder for each band; the encoder fetches rows in small pieces, packs
 * them last row first and pads them, and the sink writes the finished bands in order and reports
 * progress. The packing and row-count helpers keep no state of the picture, so they can serve
 * other formats as well.
 */
#include "imagefile/atomicsave.h"
#include "imagefile/bandpipeline.h"
#include "imagefile/formatwriters.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace imagefile::formats {
namespace {

// The file header and the 40-byte info header of an uncompressed 24-bit
// picture stored bottom-up.
void putHeader(const Picture& picture, char* out)
{
    const qint64 imageBytes = bmpRowBytes(picture.width) * picture.height;
    std::memset(out, 0, bmpHeaderBytes);
    out[0] = 'B';
    out[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(bmpHeaderBytes + imageBytes), out + 2);
    qToLittleEndian<quint32>(bmpHeaderBytes, out + 10);
    qToLittleEndian<quint32>(40, out + 14);
    qToLittleEndian<qint32>(picture.width, out + 18);
    // A positive height tells readers that the first row stored is the picture's bottom one.
    qToLittleEndian<qint32>(picture.height, out + 22);
    qToLittleEndian<quint16>(1, out + 26);
    qToLittleEndian<quint16>(24, out + 28);
    qToLittleEndian<quint32>(static_cast<quint32>(imageBytes), out + 34);
    qToLittleEndian<qint32>(picture.dotsPerMeterX, out + 38);
    qToLittleEndian<qint32>(picture.dotsPerMeterY, out + 42);
}

// The rows of a BMP file go from the picture's last row to its first; band
// b holds the file's rows b * rowsPerBand onwards, the header before band 0.
class BmpEncoder : public BandEncoder
{
public:
    BmpEncoder(const Picture& picture, std::int32_t rowsPerBand)
        : m_picture(picture)
        , m_rowBytes(bmpRowBytes(picture.width))
        , m_rowsPerBand(rowsPerBand)
        , m_rowsPerPiece(std::min(rowsFor(pieceBytes, qint64 { picture.width } * 4), rowsPerBand))
        , m_scratch(
              static_cast<std::size_t>(m_rowsPerPiece) * static_cast<std::size_t>(picture.width))
    {
    }

    // For 1000 rows in bands of 349, band 2 starts at file row 698 and holds the remaining 302
    // rows, so bottom is 302. With pieces of 49 rows, its first piece is picture rows 253 to 301,
    // and row 301 becomes the band's first line.
    void encode(int band, EncodedBand& out) override
    {
        const std::int32_t firstFileRow = band * m_rowsPerBand;
        const std::int32_t fileRows = std::min(m_rowsPerBand, m_picture.height - firstFileRow);
        const qint64 lead = band == 0 ? bmpHeaderBytes : 0;
        out.bytes.resize(lead + fileRows * m_rowBytes);
        char* const data = out.bytes.data();
        if (band == 0)
            putHeader(m_picture, data);
        // The band's rows of the picture, bottom to top, a piece at a time.
        const std::int32_t bottom = m_picture.height - firstFileRow;
        for (std::int32_t done = 0; done < fileRows; done += m_rowsPerPiece) {
            const std::int32_t count = std::min(m_rowsPerPiece, fileRows - done);
            const std::int32_t top = bottom - done - count;
            // The rows may lie in m_scratch, which the next piece paints over, so they must be
            // packed before the loop goes on.
            const PixelRows rows = m_picture.rows(top, count, m_scratch.data());
            for (std::int32_t row = count - 1; row >= 0; --row) {
                auto* line = reinterpret_cast<unsigned char*>(
                    data + lead + (done + count - 1 - row) * m_rowBytes);
                packBgr(rows.first + row * rows.stride, m_picture.width, line);
                // The buffer is reused between bands, so padding must be cleared explicitly: a
                // width of 5 gives 15 bytes of pixels and one zero.
                std::fill(line + qint64 { m_picture.width } * 3, line + m_rowBytes, 0);
            }
        }
    }

private:
    const Picture& m_picture;
    const qint64 m_rowBytes;
    const std::int32_t m_rowsPerBand;
    // Must stay declared before m_scratch, whose size is computed from it during construction.
    const std::int32_t m_rowsPerPiece;
    std::vector<std::uint32_t> m_scratch;
};

} // namespace

std::int32_t rowsFor(qint64 bytes, qint64 rowBytes)
{
    // A row wider than the budget still gives one row, so callers can divide by the result and
    // step by it; 1 MiB with rows of 3000 bytes gives 349.
    return static_cast<std::int32_t>(std::max<qint64>(1, bytes / std::max<qint64>(rowBytes, 1)));
}

namespace {

// Four pixels at a time into three 32-bit words.
void packBgrPortable(const std::uint32_t* pixels, std::int32_t count, unsigned char* out)
{
    std::int32_t pixel = 0;
    for (; pixel + 4 <= count; pixel += 4, out += 12) {
        const std::uint32_t p0 = pixels[pixel];
        const std::uint32_t p1 = pixels[pixel + 1];
        const std::uint32_t p2 = pixels[pixel + 2];
        const std::uint32_t p3 = pixels[pixel + 3];
        // The shifts push out or mask off each top byte. With p0 = 0xff112233 and p1 = 0xff445566
        // the first word is 0x66112233, stored as 33 22 11 66: all of p0, then the blue of p1.
        const std::uint32_t words[3] = { qToLittleEndian((p0 & 0xFFFFFFu) | (p1 << 24)),
            qToLittleEndian(((p1 >> 8) & 0xFFFFu) | (p2 << 16)),
            qToLittleEndian(((p2 >> 16) & 0xFFu) | (p3 << 8)) };
        // A copy, since out need not be aligned for 32-bit stores.
        std::memcpy(out, words, sizeof words);
    }
    for (; pixel < count; ++pixel, out += 3) {
        const std::uint32_t p = pixels[pixel];
        out[0] = static_cast<unsigned char>(p);
        out[1] = static_cast<unsigned char>(p >> 8);
        out[2] = static_cast<unsigned char>(p >> 16);
    }
}

#if defined(__x86_64__)
// One byte shuffle drops the fourth byte of four pixels. Each store writes
// 16 bytes of which the next overwrites the last 4, so the loop stops while
// 4 bytes of the row are still to come.
__attribute__((target("ssse3"))) void packBgrSsse3(const std::uint32_t* pixels, std::int32_t count,
    unsigned char* out)
{
    const __m128i dropAlpha = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    std::int32_t pixel = 0;
    // Six pixels left mean 18 bytes of room for a 16-byte store; five would leave only 15, so up
    // to five pixels go to the portable loop.
    for (; pixel + 6 <= count; pixel += 4, out += 12) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + pixel));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(four, dropAlpha));
    }
    packBgrPortable(pixels + pixel, count - pixel, out);
}
#endif

} // namespace

void packBgr(const std::uint32_t* pixels, std::int32_t count, unsigned char* out)
{
#if defined(__x86_64__)
    // Asked once; the initialization of a local static is safe when several encoder threads arrive
    // together.
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) {
        packBgrSsse3(pixels, count, out);
        return;
    }
#endif
    packBgrPortable(pixels, count, out);
}

void packRgb(const std::uint32_t* pixels, std::int32_t count, unsigned char* out)
{
    for (std::int32_t pixel = 0; pixel < count; ++pixel, out += 3) {
        const std::uint32_t p = pixels[pixel];
        out[0] = static_cast<unsigned char>(p >> 16);
        out[1] = static_cast<unsigned char>(p >> 8);
        out[2] = static_cast<unsigned char>(p);
    }
}

core::Outcome writeBmp(const Picture& picture, QIODevice& device, const Progress& progress)
{
    const qint64 total = bmpFileSize(picture.width, picture.height);
    const std::int32_t rowsPerBand = rowsFor(bandBytes, bmpRowBytes(picture.width));
    const int bands = static_cast<int>((picture.height + rowsPerBand - 1) / rowsPerBand);
    // Needs no lock, because the sink runs on the calling thread only.
    qint64 written = 0;
    // A band of 1 MiB in each slot: two for each thread.
    return runBands(
        bands, picture.threads, 2,
        [&] { return std::make_unique<BmpEncoder>(picture, rowsPerBand); },
        [&](int, const EncodedBand& encoded) -> core::Outcome {
            if (auto problem = writeAll(device, encoded.bytes.constData(), encoded.bytes.size()))
                return problem;
            written += encoded.bytes.size();
            if (progress)
                progress(static_cast<float>(written) / static_cast<float>(total));
            return std::nullopt;
        });
}

} // namespace imagefile::formats
