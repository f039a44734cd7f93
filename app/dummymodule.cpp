/*
 * Gives the shared render state its single storage, initially empty and zero-sized.
 */
#include "app/dummymodule.h"

namespace DummyModule {

QString SelectedSerial;
std::int32_t RenderWidth = 0;
std::int32_t RenderHeight = 0;

} // namespace DummyModule
