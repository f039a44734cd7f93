// The physical limit of pellumara-render, as a process of its own: fills an
// image of the picture's size in memory and writes as many bytes as the
// picture's 24-bit BMP file has to new files, each flushed to the disk
// (fdatasync) as the BMP writer's atomic save does. No Qt, nothing else.
//
//   pellumara_iofloor one WIDTH HEIGHT FILE       one picture, filled and written
//   pellumara_iofloor buffered WIDTH HEIGHT FILE  the same bytes from a buffer of 1 MiB
//   pellumara_iofloor all WIDTH HEIGHT FOLDER     343 files of that size, one after another

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::size_t bmpBytes(std::size_t width, std::size_t height)
{
    const std::size_t rowBytes = (width * 3 + 3) / 4 * 4;
    return 54 + rowBytes * height;
}

bool writeNewFile(const std::string& path, const unsigned char* data, std::size_t size)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t taken = write(file, data + written, size - written);
        if (taken <= 0) {
            close(file);
            return false;
        }
        written += static_cast<std::size_t>(taken);
    }
    return fdatasync(file) == 0 && close(file) == 0;
}

// The file's bytes written a mebibyte at a time from one buffer, as a
// program that writes what it makes as it goes: no memory for the whole file.
bool writeBuffered(const std::string& path, std::size_t size)
{
    const std::vector<unsigned char> buffer(std::min<std::size_t>(size, std::size_t { 1 } << 20),
        0x40);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t taken = write(file, buffer.data(), std::min(buffer.size(), size - written));
        if (taken <= 0) {
            close(file);
            return false;
        }
        written += static_cast<std::size_t>(taken);
    }
    return fdatasync(file) == 0 && close(file) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 5)
        return 2;
    const std::string form = argv[1];
    const auto width = static_cast<std::size_t>(std::strtoul(argv[2], nullptr, 10));
    const auto height = static_cast<std::size_t>(std::strtoul(argv[3], nullptr, 10));
    const std::string target = argv[4];
    const std::size_t fileBytes = bmpBytes(width, height);
    if (form == "buffered")
        return writeBuffered(target, fileBytes) ? 0 : 1;
    // The image takes four bytes a pixel, more than the file's three, so its
    // memory holds the file's bytes.
    std::vector<std::uint32_t> image(std::max(width * height, fileBytes / 4 + 1));
    std::fill(image.begin(), image.end(), 0x00ff8040u);
    const auto* bytes = reinterpret_cast<const unsigned char*>(image.data());
    if (form == "one")
        return writeNewFile(target, bytes, fileBytes) ? 0 : 1;
    if (form == "all") {
        for (int serial = 0; serial < 343; ++serial) {
            if (!writeNewFile(target + "/" + std::to_string(serial) + ".bmp", bytes, fileBytes))
                return 1;
        }
        return 0;
    }
    return 2;
}
