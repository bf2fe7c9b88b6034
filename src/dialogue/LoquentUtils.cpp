/*
 * Answers small questions about paths and node types, draws whole numbers from the dialogue stream
 * and makes random GUIDs from a separate generator.
 */
#include "dialogue/LoquentUtils.h"

#include <cstdio>
#include <random>

#include "engine/Random.h"

namespace KX::Loquent::LoquentUtils {

bool LoadPathRequiresWebRequest(std::string_view path) {
    return path.find("://") != std::string_view::npos;
}

bool DialogueNodeTypeCanHaveActor(DialogueNodeType type) {
    return type == DialogueNodeType::Text || type == DialogueNodeType::Choice;
}

int Random::Range(int min, int maxExcluded) {
    return Engine::Random::Dialogue().Range(min, maxExcluded);
}

std::string NewGuid() {
    // Its own generator: making GUIDs must never shift a story's random draws.
    static std::mt19937_64 gen{std::random_device{}()};
    const std::uint64_t a = gen(), b = gen();
    // 32 hex digits, 4 dashes and the closing zero.
    char out[37];
    // The fixed 4 marks a random (version 4) GUID, and 0x8000 over 14 random bits makes the fourth
    // group start with 8, 9, a or b.
    std::snprintf(out, sizeof out, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return out;
}

} // namespace KX::Loquent::LoquentUtils
