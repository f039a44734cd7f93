#include "engine/drawingsurface.h"
#include "engine/stylelevel.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

// Measures from outside the program how long the screen takes to show a
// picture: starts a command (the key press that asks for it) and watches two
// pixels of the root window, the top-left and bottom-right corners of the
// rectangle, until both have the picture's colours. Prints milliseconds.
//
//   screenwatch picture SERIAL X Y W H -- COMMAND...   a render of SERIAL, W x H, at X, Y
//   screenwatch colour RRGGBB X Y W H -- COMMAND...    one colour
namespace {

using Clock = std::chrono::steady_clock;

struct Corner
{
    int x;
    int y;
    std::uint32_t rgb;
};

// The colour the painter gives pixel (x, y) of a width x height render.
std::uint32_t pictureRgb(const std::string& serial, int x, int y, int width, int height)
{
    using namespace modPaintPellumara;
    const float u = relativePosition(x + 1, width);
    const float v = relativePosition(y + 1, height);
    auto level = [&](std::size_t i) {
        return styleLevelAt(static_cast<std::int16_t>(serial.at(i) - '0'), u, v);
    };
    return rgbFromColour(packColour(level(0), level(1), level(2))) & 0xFFFFFFu;
}

std::optional<std::uint32_t> rootPixel(xcb_connection_t* connection, xcb_window_t root, int x,
    int y)
{
    const auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 1, 1, ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr);
    if (reply == nullptr)
        return std::nullopt;
    std::uint32_t pixel = 0;
    if (xcb_get_image_data_length(reply) >= 4) {
        const std::uint8_t* data = xcb_get_image_data(reply);
        pixel = static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8)
            | (static_cast<std::uint32_t>(data[2]) << 16);
    }
    std::free(reply);
    return pixel;
}

int usage()
{
    std::fprintf(stderr, "usage: screenwatch picture SERIAL|colour RRGGBB X Y W H -- COMMAND...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 9 || std::string(argv[7]) != "--")
        return usage();
    const std::string kind = argv[1];
    const std::string what = argv[2];
    const int x = std::atoi(argv[3]);
    const int y = std::atoi(argv[4]);
    const int width = std::atoi(argv[5]);
    const int height = std::atoi(argv[6]);
    if (width < 1 || height < 1 || (kind != "picture" && kind != "colour"))
        return usage();
    std::vector<Corner> corners { { x, y, 0 }, { x + width - 1, y + height - 1, 0 } };
    for (Corner& corner : corners) {
        corner.rgb = kind == "colour" ? static_cast<std::uint32_t>(std::stoul(what, nullptr, 16))
                                      : pictureRgb(what, corner.x - x, corner.y - y, width, height);
    }

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "screenwatch: cannot reach the X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[8], nullptr, nullptr, argv + 8, environ) != 0) {
        std::fprintf(stderr, "screenwatch: cannot start %s\n", argv[8]);
        return 1;
    }
    const auto deadline = start + std::chrono::seconds(20);
    bool shown = false;
    while (!shown && Clock::now() < deadline) {
        shown = true;
        for (const Corner& corner : corners)
            shown = shown && rootPixel(connection, root, corner.x, corner.y) == corner.rgb;
        if (!shown)
            std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    const auto elapsed = Clock::now() - start;
    waitpid(child, nullptr, 0);
    xcb_disconnect(connection);
    if (!shown) {
        std::fprintf(stderr, "screenwatch: the screen did not show the picture in 20 s\n");
        return 1;
    }
    std::printf("%.1f\n", std::chrono::duration<double, std::milli>(elapsed).count());
    return 0;
}
