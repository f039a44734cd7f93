#include "imagefile/atomicsave.h"
#include "imagefile/bandpipeline.h"
#include "imagefile/formatwriters.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <utility>

namespace imagefile::formats {
namespace {

// zlib's default level; the pictures' smooth gradients gain little from more.
constexpr int compressionLevel = 6;
constexpr int bytesPerPixel = 3;

// Compressing takes far longer than painting or writing, so a PNG's bands
// are smaller than a BMP's: enough of them to keep every thread busy to the
// end, each still far larger than the 32 KiB that deflate looks back.
constexpr qint64 pngBandBytes = qint64 { 256 } << 10;

enum Filter : unsigned char { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

unsigned char paethPredictor(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(toUp <= toUpLeft ? up : upLeft);
}

// The byte that the filter predicts from the bytes to the left, above and
// above to the left.
template<Filter Kind>
int predicted(int left, int up, int upLeft)
{
    if constexpr (Kind == Sub)
        return left;
    else if constexpr (Kind == Up)
        return up;
    else if constexpr (Kind == Average)
        return (left + up) / 2;
    else if constexpr (Kind == Paeth)
        return paethPredictor(left, up, upLeft);
    else
        return 0;
}

// One filtered row, and the sum of its bytes taken as signed distances from
// zero: the smallest sum tends to compress best. One loop for each filter,
// with no branch inside, which compilers turn into vector code.
template<Filter Kind>
std::uint64_t filterRow(const unsigned char* row, const unsigned char* above, qsizetype length,
    unsigned char* out)
{
    std::uint64_t sum = 0;
    const auto put = [&](qsizetype i, int left, int upLeft) {
        const auto value
            = static_cast<unsigned char>(row[i] - predicted<Kind>(left, above[i], upLeft));
        out[i] = value;
        sum += value < 128 ? value : 256u - value;
    };
    const qsizetype lead = std::min<qsizetype>(bytesPerPixel, length);
    for (qsizetype i = 0; i < lead; ++i)
        put(i, 0, 0);
    for (qsizetype i = lead; i < length; ++i)
        put(i, row[i - bytesPerPixel], above[i - bytesPerPixel]);
    return sum;
}

using RowFilter
    = std::uint64_t (*)(const unsigned char*, const unsigned char*, qsizetype, unsigned char*);
constexpr std::array<std::pair<Filter, RowFilter>, 5> rowFilters { {
    { None, filterRow<None> },
    { Sub, filterRow<Sub> },
    { Up, filterRow<Up> },
    { Average, filterRow<Average> },
    { Paeth, filterRow<Paeth> },
} };

// Appends a chunk's length and type.
void putChunkStart(QByteArray& out, const char* type, quint32 length)
{
    char start[8];
    qToBigEndian<quint32>(length, start);
    std::memcpy(start + 4, type, 4);
    out.append(start, sizeof start);
}

void putWord(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian<quint32>(value, bytes);
    out.append(bytes, sizeof bytes);
}

void putChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    putChunkStart(out, type, static_cast<quint32>(data.size()));
    out.append(data);
    const qsizetype typeAt = out.size() - data.size() - 4;
    putWord(out,
        static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(out.constData() + typeAt),
            static_cast<uInt>(data.size() + 4))));
}

// The signature and the chunks before the picture's data.
QByteArray fileStart(const Picture& picture)
{
    QByteArray start("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    putWord(header, static_cast<quint32>(picture.width));
    putWord(header, static_cast<quint32>(picture.height));
    // 8 bits a channel, RGB, deflate, adaptive filters, not interlaced.
    header.append("\x08\x02\x00\x00\x00", 5);
    putChunk(start, "IHDR", header);
    if (picture.dotsPerMeterX > 0 && picture.dotsPerMeterY > 0) {
        QByteArray physical;
        putWord(physical, static_cast<quint32>(picture.dotsPerMeterX));
        putWord(physical, static_cast<quint32>(picture.dotsPerMeterY));
        physical.append('\x01');
        putChunk(start, "pHYs", physical);
    }
    return start;
}

// The zlib stream's two leading bytes for a 32 KiB window at the level.
std::array<char, 2> zlibHeader()
{
    constexpr int method = 0x78;
    constexpr int levelFlag = compressionLevel < 2 ? 0
        : compressionLevel < 6                     ? 1
        : compressionLevel == 6                    ? 2
                                                   : 3;
    int flags = levelFlag << 6;
    flags += (31 - (method * 256 + flags) % 31) % 31;
    return { static_cast<char>(method), static_cast<char>(flags) };
}

// Each band is filtered and compressed on its own, as raw deflate blocks
// that end on a byte boundary without the final bit (the last band's
// excepted), so that the bands one after another make one deflate stream.
// The band's first row is filtered against the row above it, as in a file
// compressed in one piece.
class PngEncoder : public BandEncoder
{
public:
    PngEncoder(const Picture& picture, std::int32_t rowsPerBand, int bands)
        : m_picture(picture)
        , m_rowBytes(qsizetype { picture.width } * bytesPerPixel)
        , m_rowsPerBand(rowsPerBand)
        , m_bands(bands)
        , m_rowsPerPiece(std::min(rowsFor(pieceBytes, qint64 { picture.width } * 4), rowsPerBand))
        , m_scratch(
              static_cast<std::size_t>(m_rowsPerPiece) * static_cast<std::size_t>(picture.width))
        , m_above(static_cast<std::size_t>(m_rowBytes))
        , m_row(static_cast<std::size_t>(m_rowBytes))
        , m_candidate(static_cast<std::size_t>(m_rowBytes))
        , m_best(static_cast<std::size_t>(m_rowBytes))
    {
        if (deflateInit2(&m_stream, compressionLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_FILTERED)
            != Z_OK)
            throw std::bad_alloc();
    }
    ~PngEncoder() override { deflateEnd(&m_stream); }
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    void encode(int band, EncodedBand& out) override
    {
        const std::int32_t top = band * m_rowsPerBand;
        const std::int32_t rows = std::min(m_rowsPerBand, m_picture.height - top);
        filterBand(top, rows);
        out.rawLength = static_cast<qint64>(m_raw.size());
        out.rawCheck = static_cast<std::uint32_t>(
            adler32_z(adler32_z(0, nullptr, 0), m_raw.data(), m_raw.size()));
        compress(band == m_bands - 1, m_compressed);
        // The slot keeps only the compressed bytes; the room deflate may
        // need stays with the thread.
        out.bytes.resize(m_compressed.size());
        out.bytes.squeeze();
        std::copy(m_compressed.cbegin(), m_compressed.cend(), out.bytes.begin());
        out.bytesCheck = static_cast<std::uint32_t>(
            crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(out.bytes.constData()),
                static_cast<z_size_t>(out.bytes.size())));
    }

private:
    void filterBand(std::int32_t top, std::int32_t rows)
    {
        m_raw.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_rowBytes + 1));
        if (top == 0) {
            std::fill(m_above.begin(), m_above.end(), 0);
        } else {
            const PixelRows above = m_picture.rows(top - 1, 1, m_scratch.data());
            packRgb(above.first, m_picture.width, m_above.data());
        }
        unsigned char* out = m_raw.data();
        for (std::int32_t done = 0; done < rows; done += m_rowsPerPiece) {
            const std::int32_t count = std::min(m_rowsPerPiece, rows - done);
            const PixelRows piece = m_picture.rows(top + done, count, m_scratch.data());
            for (std::int32_t row = 0; row < count; ++row) {
                packRgb(piece.first + row * piece.stride, m_picture.width, m_row.data());
                out = putFilteredRow(out);
                std::swap(m_row, m_above);
            }
        }
    }

    unsigned char* putFilteredRow(unsigned char* out)
    {
        std::uint64_t bestSum = ~std::uint64_t { 0 };
        Filter bestFilter = None;
        for (const auto& [filter, filterInto] : rowFilters) {
            const std::uint64_t sum
                = filterInto(m_row.data(), m_above.data(), m_rowBytes, m_candidate.data());
            if (sum < bestSum) {
                bestSum = sum;
                bestFilter = filter;
                std::swap(m_candidate, m_best);
            }
        }
        *out++ = bestFilter;
        return std::copy(m_best.cbegin(), m_best.cend(), out);
    }

    void compress(bool last, QByteArray& out)
    {
        deflateReset(&m_stream);
        // Room for the band stored uncompressed, and the flush's few bytes.
        out.resize(
            static_cast<qsizetype>(deflateBound(&m_stream, static_cast<uLong>(m_raw.size()))) + 16);
        m_stream.next_in = m_raw.data();
        m_stream.avail_in = static_cast<uInt>(m_raw.size());
        m_stream.next_out = reinterpret_cast<Bytef*>(out.data());
        m_stream.avail_out = static_cast<uInt>(out.size());
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            const int result = deflate(&m_stream, flush);
            if (result == Z_STREAM_ERROR)
                throw std::bad_alloc();
            if (m_stream.avail_out != 0 && (last ? result == Z_STREAM_END : m_stream.avail_in == 0))
                break;
            const qsizetype used = out.size() - static_cast<qsizetype>(m_stream.avail_out);
            out.resize(out.size() * 2);
            m_stream.next_out = reinterpret_cast<Bytef*>(out.data()) + used;
            m_stream.avail_out = static_cast<uInt>(out.size() - used);
        }
        out.resize(out.size() - static_cast<qsizetype>(m_stream.avail_out));
    }

    const Picture& m_picture;
    const qsizetype m_rowBytes;
    const std::int32_t m_rowsPerBand;
    const int m_bands;
    const std::int32_t m_rowsPerPiece;
    std::vector<std::uint32_t> m_scratch;
    std::vector<unsigned char> m_above;
    std::vector<unsigned char> m_row;
    std::vector<unsigned char> m_candidate;
    std::vector<unsigned char> m_best;
    std::vector<unsigned char> m_raw;
    QByteArray m_compressed;
    z_stream m_stream {};
};

std::int32_t pngRowsPerBand(const Picture& picture)
{
    return rowsFor(pngBandBytes, qint64 { picture.width } * bytesPerPixel + 1);
}

} // namespace

core::Outcome writePng(const Picture& picture, QIODevice& device, const Progress& progress)
{
    const std::int32_t rowsPerBand = pngRowsPerBand(picture);
    const int bands = static_cast<int>((picture.height + rowsPerBand - 1) / rowsPerBand);
    const std::array<char, 2> streamHeader = zlibHeader();
    uLong rawCheck = adler32(0, nullptr, 0);
    const auto sink = [&](int band, const EncodedBand& encoded) -> core::Outcome {
        const bool first = band == 0;
        const bool last = band == bands - 1;
        rawCheck = adler32_combine(rawCheck, encoded.rawCheck, encoded.rawLength);
        // Each band is an IDAT chunk of its own; the first begins the zlib
        // stream, the last ends it with the check value of all raw data.
        QByteArray lead = first ? fileStart(picture) : QByteArray();
        const qsizetype chunkAt = lead.size();
        const auto length = static_cast<quint32>(encoded.bytes.size()
            + (first ? qsizetype { streamHeader.size() } : 0) + (last ? 4 : 0));
        putChunkStart(lead, "IDAT", length);
        if (first)
            lead.append(streamHeader.data(), qsizetype { streamHeader.size() });
        QByteArray trail;
        if (last)
            putWord(trail, static_cast<quint32>(rawCheck));
        uLong check = crc32(0, reinterpret_cast<const Bytef*>(lead.constData() + chunkAt + 4),
            static_cast<uInt>(lead.size() - chunkAt - 4));
        check = crc32_combine(check, encoded.bytesCheck, encoded.bytes.size());
        check = crc32(check, reinterpret_cast<const Bytef*>(trail.constData()),
            static_cast<uInt>(trail.size()));
        putWord(trail, static_cast<quint32>(check));
        if (last)
            putChunk(trail, "IEND", QByteArray());
        for (const QByteArray* piece :
            std::array<const QByteArray*, 3> { &lead, &encoded.bytes, &trail }) {
            if (auto problem = writeAll(device, piece->constData(), piece->size()))
                return problem;
        }
        if (progress)
            progress(static_cast<float>(band + 1) / static_cast<float>(bands));
        return std::nullopt;
    };
    // A compressed band is small, and a band takes long to make: many slots
    // for each thread.
    return runBands(
        bands, picture.threads, 8,
        [&] { return std::make_unique<PngEncoder>(picture, rowsPerBand, bands); }, sink);
}

qint64 pngSizeBound(const Picture& picture)
{
    const qint64 raw = (qint64 { picture.width } * bytesPerPixel + 1) * picture.height;
    const std::int32_t rowsPerBand = pngRowsPerBand(picture);
    const qint64 bands = (picture.height + rowsPerBand - 1) / rowsPerBand;
    // Stored deflate blocks add 5 bytes to every 16 KiB; each band adds its
    // chunk's 12 bytes and a flush's 5, the file its signature and chunks.
    return raw + raw / 16384 * 5 + bands * (12 + 16 + 5) + 256;
}

} // namespace imagefile::formats
