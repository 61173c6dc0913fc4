// Windows published to other programs: messages over their sockets, what is refused, and the
// folder the sockets are kept in.
#include <platform/WindowMessageWire.h>
#include <pravane/user/PublishedWindows.h>
#include <testkit/Recorder.h>
#include <win32/User.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr char kClass[] = "PvPublishedTest";
constexpr UINT kAdd = WM_USER + 5; // answers wParam + lParam

LRESULT CALLBACK PublishedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    usertest::Log().push_back({ hwnd, msg, wParam, lParam });
    if (msg == kAdd)
        return static_cast<LRESULT>(wParam) + lParam;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Each test gets a runtime folder of its own, so that tests running side by side never meet.
class PublishedWindows : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        usertest::Log().clear();
        static const bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = PublishedProc;
            wc.lpszClassName = kClass;
            return RegisterClassA(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        const char* saved = std::getenv("XDG_RUNTIME_DIR");
        m_savedRuntime = saved ? std::optional<std::string>(saved) : std::nullopt;
        std::string pattern = (fs::temp_directory_path() / "pv-runtime-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_runtime = pattern;
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    }

    void TearDown() override
    {
        usertest::ResetWindows();
        if (m_savedRuntime)
            setenv("XDG_RUNTIME_DIR", m_savedRuntime->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        fs::remove_all(m_runtime, ignored);
    }

    HWND CreatePublished()
    {
        HWND hwnd
            = CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        std::string problem;
        EXPECT_TRUE(user::PublishWindow(hwnd, problem)) << problem;
        return hwnd;
    }

    std::string SocketPath() const { return m_runtime + "/pravane/wnd/PVPUBLISHEDTEST"; }

    // Sends raw bytes as another program would and returns the status byte it got, if any.
    std::optional<uint8_t> SendRaw(std::span<const uint8_t> bytes)
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address { AF_UNIX, {} };
        SocketPath().copy(address.sun_path, sizeof address.sun_path - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            return std::nullopt;
        }
        [[maybe_unused]] const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        shutdown(fd, SHUT_WR);
        uint8_t status = 0;
        const bool got = user::ReceiveExactly(fd, &status, 1, 5000);
        close(fd);
        return got ? std::optional<uint8_t>(status) : std::nullopt;
    }

    std::vector<UINT> Pumped()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        return usertest::LoggedOf({ WM_NULL, WM_CLOSE, WM_SETTEXT, WM_USER, kAdd, 0x1587 });
    }

    std::string m_runtime;
    std::optional<std::string> m_savedRuntime;
};

TEST_F(PublishedWindows, PostsAndSendsArriveWithTheirValues)
{
    HWND local = CreatePublished();
    // In this program FindWindowA finds the window itself; the remote handle is what another
    // program's FindWindowA returns.
    EXPECT_EQ(FindWindowA(kClass, nullptr), local);
    HWND remote = user::FindPublishedWindow("PVPUBLISHEDTEST");
    ASSERT_NE(remote, nullptr);
    EXPECT_NE(remote, local);
    EXPECT_EQ(user::FindPublishedWindow(kClass), remote); // class names ignore case

    EXPECT_TRUE(PostMessageA(remote, 0x1587, 0xFFFFFFFF, -7));
    ASSERT_EQ(Pumped(), std::vector<UINT>({ 0x1587 }));
    EXPECT_EQ(usertest::Log().back().hwnd, local);
    EXPECT_EQ(usertest::Log().back().wParam, 0xFFFFFFFFu);
    EXPECT_EQ(usertest::Log().back().lParam, -7);

    // A send waits for the procedure, which runs when this thread next reads its queue; the
    // sender then posts WM_USER to end the loop below.
    LRESULT answer = 0;
    std::thread sender([&] {
        answer = SendMessageA(remote, kAdd, 40, 2);
        PostMessageA(local, WM_USER, 0, 0);
    });
    MSG msg;
    while (usertest::LoggedOf({ WM_USER }).empty() && GetMessageA(&msg, nullptr, 0, 0))
        DispatchMessageA(&msg);
    sender.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(usertest::LoggedOf({ kAdd, WM_USER }), std::vector<UINT>({ kAdd, WM_USER }));
}

TEST_F(PublishedWindows, RefusesWhatCannotCross)
{
    CreatePublished();
    HWND remote = user::FindPublishedWindow(kClass);
    ASSERT_NE(remote, nullptr);
    // System messages carry pointers and handles of the sender; wide values would be cut.
    EXPECT_FALSE(PostMessageA(remote, WM_SETTEXT, 0, 0));
    EXPECT_FALSE(PostMessageA(remote, 0xC001, 0, 0));
    EXPECT_FALSE(PostMessageA(remote, WM_USER, WPARAM(1) << 32, 0));
    EXPECT_FALSE(PostMessageA(remote, WM_USER, 0, LPARAM(1) << 40));

    const auto frame = [](uint32_t tag, uint32_t kind, uint32_t message) {
        std::vector<uint8_t> bytes(user::kWireMessageSize);
        const uint32_t fields[5] { tag, kind, message, 1, 2 };
        std::memcpy(bytes.data(), fields, sizeof fields);
        return bytes;
    };
    const uint32_t tag = 0x4D575650;
    const std::vector<uint8_t> refused[] = {
        {},
        std::vector<uint8_t>(user::kWireMessageSize - 1, 0),
        frame(tag + 1, 1, WM_USER),
        frame(tag, 3, WM_USER),
        frame(tag, 1, WM_SETTEXT),
        frame(tag, 1, 0xC000),
    };
    for (const auto& bytes : refused)
        EXPECT_EQ(SendRaw(bytes), user::kWireRefused) << bytes.size();
    EXPECT_TRUE(Pumped().empty());
    EXPECT_EQ(SendRaw(frame(tag, 1, WM_CLOSE)), user::kWireAccepted);
    EXPECT_EQ(Pumped(), std::vector<UINT>({ WM_CLOSE }));
}

TEST_F(PublishedWindows, TheSocketGoesWithTheWindowAndAStaleOneIsReplaced)
{
    EXPECT_EQ(user::FindPublishedWindow(kClass), nullptr);
    HWND hwnd = CreatePublished();
    ASSERT_TRUE(fs::is_socket(SocketPath()));
    std::string problem;
    HWND second = CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(user::PublishWindow(second, problem));
    EXPECT_NE(problem.find("running program"), std::string::npos) << problem;
    DestroyWindow(hwnd);
    EXPECT_FALSE(fs::exists(SocketPath()));
    EXPECT_EQ(user::FindPublishedWindow(kClass), nullptr);

    // A socket whose program ended: bound, never listened on, left behind.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address { AF_UNIX, {} };
    SocketPath().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    EXPECT_EQ(user::FindPublishedWindow(kClass), nullptr);
    EXPECT_TRUE(user::PublishWindow(second, problem)) << problem;
    EXPECT_NE(user::FindPublishedWindow(kClass), nullptr);
}

TEST_F(PublishedWindows, FoldersOthersCouldReachAreNotUsed)
{
    HWND hwnd = CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    std::string problem;
    chmod(m_runtime.c_str(), 0755);
    EXPECT_FALSE(user::PublishWindow(hwnd, problem));
    EXPECT_NE(problem.find("open to other users"), std::string::npos) << problem;
    chmod(m_runtime.c_str(), 0700);

    fs::create_directories(m_runtime + "/elsewhere");
    fs::create_directory_symlink(m_runtime + "/elsewhere", m_runtime + "/pravane");
    EXPECT_FALSE(user::PublishWindow(hwnd, problem));
    EXPECT_NE(problem.find("not a folder"), std::string::npos) << problem;
    fs::remove(m_runtime + "/pravane");

    const std::string deep = m_runtime + "/" + std::string(100, 'd');
    fs::create_directories(deep);
    chmod(deep.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    EXPECT_FALSE(user::PublishWindow(hwnd, problem));
    EXPECT_NE(problem.find("too long"), std::string::npos) << problem;

    // Without a runtime folder, the temporary folder's own folder for the user is used.
    unsetenv("XDG_RUNTIME_DIR");
    const std::string folder = user::PublishedWindowFolder(true, problem);
    EXPECT_EQ(folder, (fs::temp_directory_path() / ("pravane-" + std::to_string(geteuid())) / "wnd").string())
        << problem;
}

// Needs root to act as another user.
TEST_F(PublishedWindows, AnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    CreatePublished();
    // Let the other user reach the socket, so that only the peer check stands in the way.
    for (const std::string& path : { m_runtime, m_runtime + "/pravane", m_runtime + "/pravane/wnd" })
        chmod(path.c_str(), 0711);
    chmod(SocketPath().c_str(), 0777);
    const auto frame = user::EncodeWireMessage({ user::WireKind::Post, WM_CLOSE, 0, 0 });
    // The socket is named from its folder, so that folders above it the other user may not
    // enter (a private temporary folder) do not stand in the way.
    sockaddr_un address { AF_UNIX, "PVPUBLISHEDTEST" };
    const std::string folder = m_runtime + "/pravane/wnd";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls here: the parent has other threads.
        if (chdir(folder.c_str()) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(10);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            _exit(11);
        // The window may refuse before the message is all sent; its answer stays readable.
        [[maybe_unused]] const ssize_t sent = send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        uint8_t status = 0xFF;
        _exit(recv(fd, &status, 1, 0) == 1 && status == user::kWireRefused ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(Pumped().empty());

    // A runtime folder of another user is not used either.
    chmod(m_runtime.c_str(), 0700);
    ASSERT_EQ(chown(m_runtime.c_str(), 65534, 65534), 0);
    std::string problem;
    EXPECT_EQ(user::PublishedWindowFolder(false, problem), "");
    EXPECT_NE(problem.find("another user"), std::string::npos) << problem;
    EXPECT_EQ(user::FindPublishedWindow(kClass), nullptr);
}

} // namespace
