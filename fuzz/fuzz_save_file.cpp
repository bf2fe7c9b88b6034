// libFuzzer target: the engine save file's reader. Whatever it accepts must write back to a text
// it accepts again with the same record, and whatever it refuses must say why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/save/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace KX::Loquent;
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto read = SaveFile::Read(json, error);
    if (!read) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const std::string written = SaveFile::Write(*read, (size & 1) != 0);
    auto again = SaveFile::Read(written, error);
    if (!again || SaveFile::Write(*again, false) != SaveFile::Write(*read, false)) __builtin_trap();
    return 0;
}
