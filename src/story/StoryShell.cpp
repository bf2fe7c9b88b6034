/*
 * Picks the shell the story talks to, anew on each call: the owned replacement if there is one,
 * else the application shell.
 */
#include "story/StoryShell.h"

#include "story/AppStoryShell.h"

namespace SF {
namespace {

std::unique_ptr<StoryShell>& Replacement() {
    static std::unique_ptr<StoryShell> shell;
    return shell;
}

} // namespace

StoryShell& Shell() {
    if (StoryShell* shell = Replacement().get()) return *shell;
    return AppShell();
}

// Destroys the previous replacement, so references to it obtained from Shell() become invalid.
StoryShell* UseShell(std::unique_ptr<StoryShell> shell) {
    Replacement() = std::move(shell);
    return Replacement().get();
}

} // namespace SF
