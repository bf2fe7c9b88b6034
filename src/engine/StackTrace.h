// Call stacks for log lines: taken cheaply at the log call on any thread (return addresses
// only) and turned into text later, on first use, with function names, files and lines read
// from the program's own debug information (the compiler's libbacktrace). A build without
// debug information still names the functions it can.
//
//   CapturedStack s = CaptureStack(1);   // on any thread: a few microseconds
//   std::string text = DescribeStack(s); // when shown: "at Foo::Bar() (src/foo.cpp:12)\n..."
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct CapturedStack {
    std::vector<std::uintptr_t> frames; // return addresses, innermost first
    bool empty() const { return frames.empty(); }
};

// The stack of the calling thread, without its `skip` innermost frames (this call is never
// part of it), at most `maxFrames` deep.
CapturedStack CaptureStack(int skip = 0, int maxFrames = 48);

// One line per frame, innermost first: "at <function> (<file>:<line>)", "at <function>" when
// the file is unknown, "at 0x<address>" when nothing is. Files under the source tree are shown
// from its root ("src/app/..."). Lines are joined with "\n", no line break at the end.
std::string DescribeStack(const CapturedStack& stack);

} // namespace Engine
