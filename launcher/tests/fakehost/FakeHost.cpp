// A stand-in for zq in the launcher's tests. It writes its arguments, each ended by a zero
// byte, to the file FAKE_HOST_RECORD names, then does what FAKE_HOST_MODE says: "close" posts
// WM_SPLASH_CLOSE to the launcher's splash as zq does and ends with 0; "exit" ends with 0
// without it; "crash" aborts (a signal the sanitizers leave to the system).
#include <win32/User.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (const char* record = std::getenv("FAKE_HOST_RECORD")) {
        FILE* out = std::fopen(record, "wb");
        if (!out)
            return 20;
        for (int i = 1; i < argc; ++i)
            std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
        if (std::fclose(out) != 0)
            return 21;
    }
    const char* mode = std::getenv("FAKE_HOST_MODE");
    if (mode && std::strcmp(mode, "crash") == 0) {
        const rlimit noCore { 0, 0 };
        setrlimit(RLIMIT_CORE, &noCore);
        std::abort();
    }
    if (mode && std::strcmp(mode, "close") == 0) {
        HWND splash = FindWindowA("ZQSPLASHSCREEN", nullptr);
        if (!splash || !PostMessageA(splash, 0x1587, 0, 0))
            return 22;
    }
    return 0;
}
