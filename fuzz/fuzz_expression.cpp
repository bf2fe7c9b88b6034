// libFuzzer target: statements of the expression language read and evaluated on their own. The
// first byte picks the evaluation mode and whether the text is read as a condition; the rest is the
// statement, with or without braces.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzScope.h"
#include "dialogue/parser/SEStatement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace KX::Loquent;
    if (size == 0) return 0;
    Fuzz::Scope& fuzz = Fuzz::TheScope();
    const std::uint8_t control = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto mode = static_cast<StringParserMode>(control % 3);
    const bool asCondition = (control & 0x04) != 0;

    ScriptScope scope = fuzz.Fresh(false);
    SEStatement statement(text, 0, false);
    statement.Parse(scope, asCondition);
    statement.PreviewAssignment(scope);
    statement.Evaluate(scope, mode);
    // A recorded copy outlives its text and runs again later, as a taken choice's does.
    SEStatement copy = statement;
    copy.TakeOwnership();
    copy.Evaluate(scope, StringParserMode::Default);
    return 0;
}
