#include "engine/StackTrace.h"

#include <backtrace.h>
#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <string_view>

#include <fmt/format.h>

namespace Engine {
namespace {

backtrace_state* State() {
    // Made once; libbacktrace's threaded mode lets any thread use it afterwards.
    static backtrace_state* state = backtrace_create_state(nullptr, 1, nullptr, nullptr);
    return state;
}

// The source tree's root, from this file's own path, so shown paths start at "src/".
std::string_view SourceRoot() {
    constexpr std::string_view self = __FILE__;
    constexpr std::string_view tail = "src/engine/StackTrace.cpp";
    if (self.size() >= tail.size() && self.substr(self.size() - tail.size()) == tail)
        return self.substr(0, self.size() - tail.size());
    return {};
}

std::string Demangled(const char* name) {
    if (!name) return {};
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : name;
    std::free(d);
    return out;
}

struct Frame {
    std::string function, file;
    int line = 0;
    bool found = false;
};

void Ignore(void*, const char*, int) {}

int OnPcInfo(void* data, std::uintptr_t, const char* file, int line, const char* function) {
    auto* f = static_cast<Frame*>(data);
    if (!function && !file) return 0;
    // Inlined calls come first; the last call of the chain is the frame's own function.
    f->function = Demangled(function);
    f->file = file ? file : "";
    f->line = line;
    f->found = true;
    return 0;
}

void OnSymbol(void* data, std::uintptr_t, const char* symbol, std::uintptr_t, std::uintptr_t) {
    auto* f = static_cast<Frame*>(data);
    if (symbol) {
        f->function = Demangled(symbol);
        f->found = true;
    }
}

int OnPc(void* data, std::uintptr_t pc) {
    auto* out = static_cast<std::vector<std::uintptr_t>*>(data);
    if (pc == 0 || pc == static_cast<std::uintptr_t>(-1)) return 1;
    out->push_back(pc);
    return out->size() >= out->capacity() ? 1 : 0;
}

} // namespace

CapturedStack CaptureStack(int skip, int maxFrames) {
    CapturedStack s;
    backtrace_state* state = State();
    if (!state || maxFrames <= 0) return s;
    s.frames.reserve(static_cast<std::size_t>(maxFrames));
    backtrace_simple(state, skip + 1, OnPc, Ignore, &s.frames);
    return s;
}

std::string DescribeStack(const CapturedStack& stack) {
    backtrace_state* state = State();
    const std::string_view root = SourceRoot();
    std::string out;
    for (std::uintptr_t pc : stack.frames) {
        Frame f;
        if (state) {
            backtrace_pcinfo(state, pc, OnPcInfo, Ignore, &f);
            // The debug information may name a member by itself ("TestBody"); the symbol table
            // has the qualified name.
            if (f.function.find("::") == std::string::npos)
                backtrace_syminfo(state, pc, OnSymbol, Ignore, &f);
        }
        std::string_view file = f.file;
        if (!root.empty() && file.starts_with(root)) file.remove_prefix(root.size());
        if (!out.empty()) out += '\n';
        if (!f.found)
            out += fmt::format("at 0x{:x}", pc);
        else if (file.empty())
            out += fmt::format("at {}", f.function.empty() ? "?" : f.function);
        else
            out += fmt::format("at {} ({}:{})", f.function.empty() ? "?" : f.function, file, f.line);
    }
    return out;
}

} // namespace Engine
