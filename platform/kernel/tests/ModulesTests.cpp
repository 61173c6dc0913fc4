// Modules and run-time loading, system message text, version and process identity.
#include <pravane/kernel/Modules.h>
#include <pravane/kernel/Paths.h>
#include <win32/Memory.h>
#include <win32/Modules.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Expected values come from the system itself: the program's path from /proc, a module from the
// address of a function inside it, an export's name from dladdr. The Win32 calls are then checked
// against them, with ELF libraries answering to DLL names and POSIX paths shown with a drive
// letter and backslashes. Loads are counted, so each LoadLibraryA that succeeds needs its own
// FreeLibrary, and a handle is dead after the last. The process tests at the end check version,
// ticks, error mode and thread ids.
std::string ProgramPosixPath()
{
    char buffer[PATH_MAX] = {};
    // readlink adds no closing zero, so the string is built from the returned length; on failure
    // that is -1 and the path comes out empty.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

std::string FileNameOf(HMODULE module)
{
    char buffer[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameA(module, buffer, sizeof(buffer));
    // The returned length leaves out the closing zero. A failed call returns 0 and leaves the
    // buffer empty, so callers get "".
    EXPECT_EQ(length, std::strlen(buffer));
    return buffer;
}

TEST(Modules, NamesTheProgramAndLibrariesAsDriveLetterPaths)
{
    const std::string program = FileNameOf(nullptr);
    std::string expected = "C:" + ProgramPosixPath();
    for (char& c : expected)
        if (c == '/')
            c = '\\';
    EXPECT_EQ(program, expected);
    EXPECT_EQ(program.rfind("C:\\", 0), 0u);
    EXPECT_EQ(program.find('/'), std::string::npos);
    // ProgramPosixPath is compiled into the test program, so its address names the program's own
    // module.
    EXPECT_EQ(GetModuleHandleA(nullptr),
        kernel::ModuleFromAddress(reinterpret_cast<const void*>(&ProgramPosixPath)));
    EXPECT_EQ(FileNameOf(GetModuleHandleA(nullptr)), program);

    // The kernel library, by name in each spelling and by an address inside it.
    const HMODULE kernelModule = kernel::ModuleFromAddress(reinterpret_cast<const void*>(&GlobalAlloc));
    ASSERT_NE(kernelModule, nullptr);
    EXPECT_NE(kernelModule, GetModuleHandleA(nullptr));
    // Case, the .dll ending and the folder do not matter when the library is already loaded:
    // C:\anywhere need not exist.
    for (const char* name : { "platform_kernel", "PLATFORM_KERNEL.DLL", "C:\\anywhere\\platform_kernel.dll" })
        EXPECT_EQ(GetModuleHandleA(name), kernelModule) << name;
    const std::string kernelPath = FileNameOf(kernelModule);
    EXPECT_EQ(kernelPath.rfind("C:\\", 0), 0u);
    EXPECT_TRUE(kernelPath.ends_with("\\libplatform_kernel.so")) << kernelPath;
    // The Windows-style path must lead back to the file the module came from.
    EXPECT_EQ(kernel::ResolvePath(kernelPath), kernel::ModulePath(kernelModule));
    // A library loaded with the program, found by address, also answers for its exports.
    Dl_info exported {};
    // The export is looked up under the name the linker gave it, which need not be the plain word
    // GlobalAlloc. dladdr answers 0 on failure and may leave dli_sname null when no symbol
    // matches.
    ASSERT_NE(dladdr(reinterpret_cast<const void*>(&GlobalAlloc), &exported), 0);
    ASSERT_NE(exported.dli_sname, nullptr);
    EXPECT_EQ(GetProcAddress(kernelModule, exported.dli_sname), reinterpret_cast<FARPROC>(&GlobalAlloc));
    // Loading it by name hands out the same module, and freeing it again leaves it loaded.
    EXPECT_EQ(LoadLibraryA("platform_kernel.dll"), kernelModule);
    // Gives back only the reference LoadLibraryA just took; the program's own keeps the library in
    // place.
    EXPECT_TRUE(FreeLibrary(kernelModule));
    EXPECT_EQ(GetProcAddress(kernelModule, exported.dli_sname), reinterpret_cast<FARPROC>(&GlobalAlloc));

    SetLastError(0);
    EXPECT_EQ(GetModuleHandleA("no_such_module.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(Modules, TestsCanGiveTheProgramAnotherFolder)
{
    const std::string real = ProgramPosixPath();
    kernel::SetProgramPathForTests("/tmp/elsewhere/program");
    EXPECT_EQ(FileNameOf(nullptr), "C:\\tmp\\elsewhere\\program");
    // The path set above outlasts the test, so the real one is put back.
    kernel::SetProgramPathForTests(real);
    EXPECT_EQ(kernel::ModulePath(GetModuleHandleA(nullptr)), real);
}

TEST(Modules, TruncatesFileNamesToTheBuffer)
{
    const std::string program = FileNameOf(nullptr);
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    SetLastError(0);
    // Room for 5 means four characters and the zero. The call returns the buffer size, not the
    // length of the text, and byte 5 stays as it was.
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 5), 5u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(buffer), program.substr(0, 4));
    EXPECT_EQ(buffer[5], 'x');

    std::string exact(program.size() + 1, 'x');
    EXPECT_EQ(GetModuleFileNameA(nullptr, exact.data(), static_cast<DWORD>(exact.size())), program.size());
    // One byte short of the room the zero needs. The return value is the same number as in the
    // call above that had enough room, so only the last error tells that the name was cut.
    EXPECT_EQ(GetModuleFileNameA(nullptr, exact.data(), static_cast<DWORD>(program.size())), program.size());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 0), 0u);
}

TEST(Modules, LoadsLibrariesAndFindsExportsByName)
{
    using Answer = int (*)();
    HMODULE byDllName = LoadLibraryA("kernelfixture.dll");
    ASSERT_NE(byDllName, nullptr);
    auto answer = reinterpret_cast<Answer>(GetProcAddress(byDllName, "FixtureAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);

    // The same module again: by bare name and by its full Windows-style path in other case.
    std::string windowsPath = FileNameOf(byDllName);
    const size_t slash = windowsPath.rfind('\\');
    windowsPath = windowsPath.substr(0, slash) + "\\KernelFixture.DLL";
    EXPECT_EQ(LoadLibraryA("kernelfixture"), byDllName);
    EXPECT_EQ(LoadLibraryA(windowsPath.c_str()), byDllName);
    // GetModuleHandleA takes no reference. The three loads so far are matched by the three
    // FreeLibrary calls below.
    EXPECT_EQ(GetModuleHandleA("kernelfixture.dll"), byDllName);

    SetLastError(0);
    EXPECT_EQ(GetProcAddress(byDllName, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // A tiny pointer value is Win32's way to ask for an export by number. It must be refused
    // without being read as a string.
    EXPECT_EQ(GetProcAddress(byDllName, reinterpret_cast<LPCSTR>(1)), nullptr);

    EXPECT_TRUE(FreeLibrary(byDllName));
    EXPECT_TRUE(FreeLibrary(byDllName));
    EXPECT_TRUE(FreeLibrary(byDllName));
    // The last reference is gone: the handle is stale.
    EXPECT_FALSE(FreeLibrary(byDllName));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetProcAddress(byDllName, "FixtureAnswer"), nullptr);
    EXPECT_EQ(GetModuleFileNameA(byDllName, nullptr, 0), 0u);

    // The file the loader takes for a name with a folder, found without loading it.
    const std::string fixture = kernel::LibraryFileFor(windowsPath);
    EXPECT_TRUE(fixture.ends_with("/libkernelfixture.so")) << fixture;
    EXPECT_EQ(kernel::LibraryFileFor(windowsPath.substr(0, slash) + "\\NoSuchModule.dll"), "");

    // The fixture is unloaded by now, so its name in a folder that does not exist cannot be
    // answered from the loaded modules.
    for (const char* missing : { "no_such_library.dll", "C:\\no\\such\\folder\\kernelfixture.dll", "" }) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(missing), nullptr) << missing;
        EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    }
}

TEST(Modules, FormatsSystemMessagesIntoLocalBuffers)
{
    LPSTR text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call allocates the text and stores its address
    // through the buffer argument, hence the cast of &text. The caller frees it with LocalFree.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        ERROR_FILE_NOT_FOUND, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "The system cannot find the file specified.\r\n");
    EXPECT_EQ(length, std::strlen(text));
    EXPECT_EQ(LocalFree(text), nullptr);

    char small[8];
    // Unlike GetModuleFileNameA, a buffer that is too small gets a plain 0 here and not a count of
    // cut text.
    EXPECT_EQ(FormatMessageA(
                  FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, small, sizeof(small), nullptr),
        0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0xBADC0DE, 0, small, sizeof(small), nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
}

TEST(Process, VersionTicksAndIdentity)
{
    EXPECT_GE(GetVersion() >> 24, 3u);
    // The low byte is the major version.
    EXPECT_EQ(LOBYTE(GetVersion()), 4);
    // A clear top bit is how GetVersion marks the NT family.
    EXPECT_EQ(GetVersion() & 0x80000000u, 0u);
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
    const DWORD before = GetTickCount();
    Sleep(20);
    // Unsigned subtraction gives the right span even if the tick count wraps to 0 during the
    // sleep.
    EXPECT_GE(GetTickCount() - before, 20u);
    const UINT previous = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    // SetErrorMode returns the mode it replaces, so this call both checks the one set above and
    // restores the old one.
    EXPECT_EQ(SetErrorMode(previous), static_cast<UINT>(SEM_NOOPENFILEERRORBOX));
}

TEST(Process, ThreadIdsAreStableDistinctAndNeverZero)
{
    const DWORD mine = GetCurrentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(GetCurrentThreadId(), mine);
    DWORD first = 0;
    DWORD second = 0;
    // Each thread is joined before the next starts, so the system may reuse its own thread id for
    // the second. The ids given out here must differ all the same.
    std::thread([&] { first = GetCurrentThreadId(); }).join();
    std::thread([&] { second = GetCurrentThreadId(); }).join();
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, mine);
    EXPECT_NE(second, first);
    EXPECT_LT(second, 1000u); // small numbers, not addresses or system thread ids
}

} // namespace
