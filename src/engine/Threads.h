// Which thread is the main one: the thread that started the program (static initialisation
// runs there), where the frame loop, the scene objects and the GUI live.
#pragma once

namespace Engine {

bool IsMainThread();

} // namespace Engine
