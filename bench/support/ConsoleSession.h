// A console open over a long session: 100,000 lines in its list (a third of them warnings) and
// its third row tapped, so the details pane is drawn too. Shared by the console benchmarks.
#pragma once

#include <string>

#include "debug_console/Console.h"
#include "debug_console/RuntimeConsole.h"
#include "engine/Loop.h"
#include "engine/input/InputScript.h"

namespace Bench {

inline DebugConsole::RuntimeConsole* OpenConsoleWith100000Lines(Engine::InputScriptPlayer& input,
                                                                Engine::Loop& loop, float screenHeight) {
    DebugConsole::Console::ResetForTests();
    DebugConsole::RuntimeConsole* console = DebugConsole::Console::EnableConsole({}, {}, {}, false);
    for (int i = 0; i < 100'000; ++i)
        console->logDB.AddLog(i % 3 ? DebugConsole::LogType::Log : DebugConsole::LogType::Warning,
                              "<color=#6b854a>SFAudioManager</color> \u25BA line " + std::to_string(i) +
                                  " of the long session",
                              "  at Game::Foo() (src/game/Foo.cpp:12)\nat Game::Bar() (src/game/Bar.cpp:40)");
    console->Open();
    for (int i = 0; i < 30; ++i)
        loop.RunFrame();
    auto add = [&](Engine::ScriptOp op) {
        Engine::ScriptEvent e;
        e.at = Engine::ScriptTime::Frame(1);
        e.op = op;
        e.position = {400, screenHeight - (40 + 28 * 2 + 14), 0};
        input.Add(e);
    };
    add(Engine::ScriptOp::Move);
    add(Engine::ScriptOp::MouseDown);
    loop.RunFrame();
    add(Engine::ScriptOp::MouseUp);
    loop.RunFrame();
    return console;
}

} // namespace Bench
