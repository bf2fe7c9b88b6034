// libFuzzer target: node texts through the markup parser. The first byte picks the parse mode and
// whether a choice listing records; the rest is the text. Every text is also read as a single
// condition, and recorded assignments are applied as taking the choice would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzScope.h"
#include "dialogue/parser/SPParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace KX::Loquent;
    if (size == 0) return 0;
    Fuzz::Scope& fuzz = Fuzz::TheScope();
    const std::uint8_t control = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto mode = static_cast<StringParserMode>(control % 3);
    const bool record = (control & 0x04) != 0;

    ScriptScope scope = fuzz.Fresh(record);
    if (control & 0x08) scope.charsToRemove = "#*";
    const std::string shown = SPParser::Evaluate(scope, text, mode);
    (void)shown;
    SPParser::EvaluateAsSingleCondition(scope, text);
    if (record) {
        scope.recorder = nullptr;
        fuzz.recorder.ApplyStoredStatements(0, scope);
    }
    return 0;
}
