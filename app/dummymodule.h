#pragma once

#include <QString>

#include <cstdint>

// The application state that passes between the windows for the whole run.
namespace DummyModule {

// The serial picked for rendering, written when a thumbnail is picked.
extern QString SelectedSerial;
// The render size in pixels, written by the size dialog as its fields change.
extern std::int32_t RenderWidth;
extern std::int32_t RenderHeight;

} // namespace DummyModule
