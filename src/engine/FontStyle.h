// Font style flags shared by rich text and the immediate-mode GUI.
#pragma once

#include <cstdint>

namespace Engine {

enum class FontStyle : std::uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

} // namespace Engine
