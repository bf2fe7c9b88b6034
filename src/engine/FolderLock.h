// An exclusive claim on a folder for as long as the object lives: an advisory lock (an open
// file description lock) on a hidden file in the folder. The kernel drops it when the process
// ends however it ends, so a copy that died never leaves the folder claimed.
//
//   Engine::FolderLock lock = Engine::FolderLock::Claim(folder);
//   if (lock.State() == Engine::FolderLock::Outcome::HeldElsewhere) { ...another process has it }
//
// Claiming creates the folder and the lock file when they are missing; it never writes to a
// lock file that is there already, so a refused claim leaves the folder as it was.
#pragma once

#include <filesystem>
#include <string>

namespace Engine {

class FolderLock {
  public:
    enum class Outcome {
        Held,          // this process has the folder
        HeldElsewhere, // another process has it
        Failed,        // the lock could not be taken (a folder that cannot be written, say)
    };

    // The hidden file the lock is taken on.
    static constexpr const char* kFileName = ".skatefable.lock";

    static FolderLock Claim(const std::filesystem::path& folder);
    // Whether some process holds the folder, without taking the lock (tests, tools).
    static bool IsHeld(const std::filesystem::path& folder);

    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    Outcome State() const { return outcome_; }
    // Why the claim failed ("" when held).
    const std::string& Error() const { return error_; }

  private:
    void Release();

    int fd_ = -1;
    Outcome outcome_ = Outcome::Failed;
    std::string error_;
};

} // namespace Engine
