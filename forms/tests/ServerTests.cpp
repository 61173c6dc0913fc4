// The published scripts behind a real web server: lighttpd with mod_cgi on 127.0.0.1, its
// configuration and document root in the test's folder, the form posted with curl as a browser
// posts it, and one result page drawn by headless Chromium for a picture.
#include "CgiRun.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using cgitest::Contains;
using tooltest::RunProgram;
using tooltest::RunTool;

// A port nothing listens on now, from the system.
int FreePort()
{
    // Binding to port 0 makes the system pick an unused port, and getsockname then tells which
    // one. The socket is closed again so that the server can bind the port itself. If either call
    // fails, the result is 0.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// Tries a whole TCP connection and drops it without sending a request. The constructor polls with
// it until the server is up, and Running asks the same question later.
bool Accepts(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// lighttpd serving `root`/www with the scripts' modules and data folder, stopped when destroyed.
class WebServer {
public:
    explicit WebServer(const std::filesystem::path& root)
        : m_port(FreePort())
    {
        // The stream is a temporary, destroyed at the end of this statement, so the configuration
        // is flushed and closed before the child process reads it. The port goes into the text,
        // which is why m_port is set in the initializer list.
        std::ofstream(root / "lighttpd.conf")
            << "server.document-root = \"" << (root / "www").string() << "\"\n"
            << "server.bind = \"127.0.0.1\"\n"
            << "server.port = " << m_port << "\n"
            << "server.modules = (\"mod_cgi\", \"mod_setenv\")\n"
            << "server.errorlog = \"" << (root / "lighttpd-error.log").string() << "\"\n"
            << "cgi.assign = (\".pl\" => \"/usr/bin/perl\")\n"
            << "setenv.add-environment = (\"PERL5LIB\" => \"" << PERL_MODULE_DIR
            << "\", \"PRAVANE_DSN_DIR\" => \"" << (root / "data").string() << "\")\n";
        m_pid = fork();
        if (m_pid == 0) {
            // With -D lighttpd stays in the foreground instead of detaching, so m_pid remains the
            // process of the server and the destructor can signal it.
            execl("/usr/sbin/lighttpd", "lighttpd", "-D", "-f", (root / "lighttpd.conf").c_str(), nullptr);
            // Reached only when execl fails. _exit ends the child without running the exit
            // handlers or flushing the stdio buffers it inherited from the test process.
            _exit(127);
        }
        // Waits in steps of 25 ms, 200 at the most, so about 5 seconds. Running out of tries
        // raises no error here, so the caller has to check Running().
        for (int i = 0; i < 200 && !Accepts(m_port); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ~WebServer()
    {
        // A failed fork leaves -1 here, and kill with -1 would signal every process the user may
        // signal.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            // Waits until the server has really ended and collects its status, so no zombie is
            // left behind.
            waitpid(m_pid, nullptr, 0);
        }
    }
    // A copy would hold the same process id and stop the server a second time.
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/" + path;
    }
    bool Running() const { return Accepts(m_port); }

private:
    int m_port;
    pid_t m_pid = -1;
};

class ServerTest : public tooltest::ToolFolderTest { };

TEST_F(ServerTest, ScriptsAnswerFormsPostedToARealServer)
{
    // Both folders must exist before the steps below: querytool writes the database and the
    // scripts into them, and the server's configuration names them.
    std::filesystem::create_directories(m_root / "www");
    std::filesystem::create_directories(m_root / "data");
    auto sample = RunTool(
        "querytool", { "sample", "catalog.qdoc", "--sqlite", (m_root / "data").string() }, m_folder);
    ASSERT_EQ(sample.status, 0) << sample.err;
    for (const char* query : { "FindItems", "Reprice" }) {
        auto run = RunTool("querytool",
            { "generate", "catalog.qdoc", query, (m_root / "www" / (std::string(query) + ".pl")).string() },
            m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    // Being a local object, the server is also stopped when a failed ASSERT leaves the test early.
    WebServer server(m_root);
    ASSERT_TRUE(server.Running()) << testkit::ReadWhole(m_root / "lighttpd-error.log");

    // With --data curl sends a POST of type application/x-www-form-urlencoded, and it sends the
    // body as given. Callers must therefore encode the values themselves, as in O%27Brien for
    // O'Brien.
    auto post = [&](const std::string& script, const std::string& body) {
        return RunProgram("/usr/bin/curl",
            { "curl", "-s", "--max-time", "30", "--data", body, server.Url(script) }, m_folder);
    };
    auto page = post("FindItems.pl", "NameBox=O%27Brien&MinPrice=0&MaxPrice=1000");
    EXPECT_EQ(page.status, 0);
    EXPECT_TRUE(Contains(page.out, "QUERY RESULTS - 1 matches")) << page.out;
    EXPECT_TRUE(Contains(page.out, "O&#39;Brien"));
    // The cursor counts the records already passed: 20 makes the page start at record 21, and the
    // way back carries 20 - 10 = 10.
    page = post("FindItems.pl", "NameBox=&MinPrice=0&MaxPrice=1000&Cursor=20");
    EXPECT_TRUE(Contains(page.out, "From 21 to 23"));
    EXPECT_TRUE(Contains(page.out, "NAME=\"Cursor\" VALUE=\"10\""));

    page = post("Reprice.pl", "MaxPrice=42&QtyBox=3");
    EXPECT_TRUE(Contains(page.out, "Updated 3 records")) << page.out;
    // Sent as GET with another price, after the POST has set 42. The count below still finds three
    // records at 42, so the refused request changed nothing.
    auto get = RunProgram("/usr/bin/curl",
        { "curl", "-s", "--max-time", "30", server.Url("Reprice.pl?MaxPrice=1&QtyBox=3") }, m_folder);
    EXPECT_TRUE(Contains(get.out, "it has to be posted"));
    auto count = RunProgram("/usr/bin/sqlite3",
        { "sqlite3", (m_root / "data" / "Catalog.sqlite").string(),
            "SELECT count(*) FROM Items WHERE Price = 42;" },
        m_folder);
    EXPECT_EQ(count.out, "3\n");

    // A multipart body without its closing boundary gets the script's page, not the server's.
    auto cut = RunProgram("/usr/bin/curl",
        { "curl", "-s", "--max-time", "30", "-w", "\n%{http_code}", "-H",
            "Content-Type: multipart/form-data; boundary=XyZ", "--data-binary",
            "--XyZ\r\nContent-Disposition: form-data; name=\"MaxPrice\"\r\n\r\n7", server.Url("Reprice.pl") },
        m_folder);
    EXPECT_TRUE(Contains(cut.out, "The form could not be read: 400 Bad request (malformed multipart POST)."))
        << cut.out;
    EXPECT_TRUE(cut.out.ends_with("\n400")) << cut.out;

    // A picture of one result page, kept beside the test binary for a look.
    const std::string picture = std::string(TOOL_BIN_DIR) + "/querytool-result-page.png";
    // A picture left by an earlier run would otherwise satisfy the checks below even if Chromium
    // drew nothing.
    std::filesystem::remove(picture);
    auto shot = RunProgram("/usr/bin/chromium",
        { "chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
            "--window-size=1024,768", "--screenshot=" + picture,
            server.Url("FindItems.pl?NameBox=Item&MinPrice=0&MaxPrice=1000") },
        m_folder);
    EXPECT_EQ(shot.status, 0) << shot.err;
    // A file that is not there counts as 0 bytes and fails the check, where file_size alone would
    // throw.
    EXPECT_GT(std::filesystem::exists(picture) ? std::filesystem::file_size(picture) : 0, 5000u);
}

} // namespace
