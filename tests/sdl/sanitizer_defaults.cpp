// Leak-checker suppressions for the window tests: the system's graphics, sound and bus libraries
// (X11, Mesa, ALSA, PulseAudio, D-Bus, fontconfig) keep allocations for the life of the process.
// Not ours to free; our own leaks are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libEGL\n"
           "leak:libdrm\n"
           "leak:_dri.so\n"
           "leak:libLLVM\n"
           "leak:libasound\n"
           "leak:libpulse\n"
           "leak:libdbus\n"
           "leak:libfontconfig\n"
           "leak:libglib\n";
}
