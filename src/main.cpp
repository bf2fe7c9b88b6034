// The skatefable program.
#include <cstdio>

int main() {
    std::puts("skatefable: nothing to run yet");
    return 0;
}
