// What a bug report says about the machine: product, versions, system, processor, memory,
// graphics and screen. Read when asked (the screen may have changed since start-up). The window
// back end tells the graphics fields; headless runs and tests may fix the whole record.
#pragma once

#include <optional>
#include <string>

namespace Engine::Platform {

struct DeviceInfo {
    std::string productName = "Skatefable";
    std::string appIdentifier = "skatefable";
    std::string appVersion;
    std::string engineVersion;
    std::string operatingSystem;
    std::string operatingSystemFamily = "Linux";
    std::string systemLanguage;
    long long systemMemoryMB = 0;
    std::string processorType;
    int processorCount = 0;
    long long processorFrequencyMHz = 0;
    std::string deviceType = "Desktop";
    std::string deviceModel;
    // SDL's renderer does not say more than its name: ID, memory and shader level stay 0.
    std::string graphicsDeviceType = "None";
    int graphicsDeviceID = 0;
    std::string graphicsDeviceVendor = "unknown";
    std::string graphicsDeviceVersion = "unknown";
    long long graphicsMemoryMB = 0;
    int graphicsShaderLevel = 0;
    int screenWidth = 0, screenHeight = 0, refreshRate = 0;
    float screenDpi = 0;
    std::string screenOrientation;
    // The game never uses the network.
    std::string internetReachability = "NotReachable";
};

// The record as of now: the fixed one when set, else read from the system and the screen.
DeviceInfo CurrentDeviceInfo();
// The window back end's renderer ("opengl", "software", ...) and the SDL version as the engine's.
void SetGraphicsInfo(std::string deviceType, std::string engineVersion);
// Tests and headless runs: answer this record whatever the machine is; none goes back.
void SetFixedDeviceInfo(std::optional<DeviceInfo> info);

} // namespace Engine::Platform
