// Runs pravane-mdbschema, found beside this library, on one file. Its output is read through a
// pipe up to the stream's bound while a deadline runs; a helper past the deadline is killed by
// its pid and reaped, so nothing of it outlives the import.
#include "SchemaHelper.h"

#include <pravane/kernel/ChildProcess.h>
#include <pravane/kernel/Modules.h>
#include <pravane/kernel/Paths.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace mdb {

namespace {

constexpr const char* kHelperName = "pravane-mdbschema";
constexpr std::chrono::milliseconds kDefaultDeadline { 30000 };

// One set serves the whole process and no lock guards it, so the setters must not run while
// another thread is inside ReadSchemaWithHelper.
struct HelperSettings {
    std::string path;
    std::string fault;
    std::chrono::milliseconds deadline = kDefaultDeadline;
};

HelperSettings& Settings()
{
    static HelperSettings settings;
    return settings;
}

// A path set by hand wins. Otherwise the folder is that of the module holding this code, which
// need not be the folder of the running program.
std::string HelperPath()
{
    if (!Settings().path.empty())
        return Settings().path;
    const std::string library = kernel::ModulePath(kernel::ThisModule());
    return std::string(kernel::FolderOf(library)) + "/" + kHelperName;
}

// Owns one descriptor. Copying is deleted because two owners would close the same number twice,
// and by the second time it might belong to something opened since.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int Get() const { return m_fd; }
    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        // With -1 a repeated Close does nothing: the write end is closed by hand and again by its
        // destructor.
        m_fd = -1;
    }

private:
    int m_fd;
};

enum class Collected { Whole, TooLong, Late, Failed };

// Reads until the helper closes its end, the bound is passed or the deadline comes.
Collected Collect(int fd, std::vector<uint8_t>& out, std::chrono::milliseconds deadline)
{
    using Clock = std::chrono::steady_clock;
    // The end is fixed once, so a helper that trickles bytes cannot stretch its time: of 200 ms, a
    // chunk arriving after 150 leaves the next poll at most 50.
    const Clock::time_point end = Clock::now() + deadline;
    uint8_t buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        // The cast drops fractions, so less than one millisecond left already counts as late. This
        // also keeps a negative timeout from poll, which would wait without limit.
        if (left.count() <= 0)
            return Collected::Late;
        pollfd wait { fd, POLLIN, 0 };
        const int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Collected::Failed;
        if (ready == 0)
            return Collected::Late;
        // Closing the write end wakes poll too; once the pipe is drained, read gives 0, and only
        // that counts as a whole output.
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Collected::Failed;
        if (n == 0)
            return Collected::Whole;
        // Checked before the insert, so `out` never grows past the bound; output of exactly
        // kMaxSchemaBytes still passes.
        if (out.size() + static_cast<size_t>(n) > kMaxSchemaBytes)
            return Collected::TooLong;
        out.insert(out.end(), buffer, buffer + n);
    }
}

std::string EndText(const kernel::ChildEnd& end)
{
    if (end.signal != 0)
        return "the schema reader crashed (signal " + std::to_string(end.signal) + ": "
            + strsignal(end.signal) + ")";
    return "the schema reader ended with code " + std::to_string(end.exitCode);
}

std::string DeadlineText(std::chrono::milliseconds deadline)
{
    // 30000 gives "30 seconds", while 200 and 1500 stay in milliseconds.
    if (deadline.count() % 1000 == 0)
        return std::to_string(deadline.count() / 1000) + " seconds";
    return std::to_string(deadline.count()) + " milliseconds";
}

} // namespace

std::variant<Schema, std::string> ReadSchemaWithHelper(const std::string& posixPath)
{
    int ends[2];
    // O_CLOEXEC keeps both ends from leaking into other programs this process starts; a stray copy
    // of the write end would hold the pipe open after the helper had ended.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return std::string("no pipe for the schema reader: ") + strerror(errno);
    Descriptor reading(ends[0]);
    Descriptor writing(ends[1]);

    std::vector<std::string> arguments { posixPath };
    if (!Settings().fault.empty())
        arguments.push_back("--fault=" + Settings().fault);
    kernel::ChildProcess helper = kernel::ChildProcess::Start(HelperPath(), arguments, writing.Get());
    writing.Close(); // the helper holds the only write end now: its end closes the pipe
    if (!helper.Started())
        return "the schema reader cannot be started: " + helper.ProblemText();

    std::vector<uint8_t> output;
    const Collected collected = Collect(reading.Get(), output, Settings().deadline);
    // The kill must come before Wait: a helper that hangs, or is blocked writing to a full pipe
    // nobody reads any more, would keep Wait from returning.
    if (collected != Collected::Whole)
        helper.Kill();
    const kernel::ChildEnd end = helper.Wait();
    switch (collected) {
    case Collected::Whole:
        break;
    case Collected::TooLong:
        return std::string("the schema reader wrote more than the schema can hold");
    case Collected::Late:
        return "the schema reader did not finish within " + DeadlineText(Settings().deadline);
    case Collected::Failed:
        return std::string("the schema reader's output cannot be read");
    }

    // A crash outweighs the output, even if the stream was complete by then.
    if (end.signal != 0)
        return EndText(end);
    // Parsed before the exit code is judged, because a reason the helper wrote itself says more
    // than its code. Only without such a reason does a bad ending count, and it is reported ahead
    // of damaged output, which it probably explains.
    std::optional<Schema> schema = ReadSchemaStream(output);
    if (schema && !schema->failure.empty())
        return schema->failure;
    if (!end.Succeeded())
        return EndText(end);
    if (!schema)
        return std::string("the schema reader's output is damaged");
    return std::move(*schema);
}

void SetHelperPathForTesting(std::string path)
{
    Settings().path = std::move(path);
}

void SetHelperFaultForTesting(std::string fault)
{
    Settings().fault = std::move(fault);
}

void SetHelperDeadlineForTesting(std::chrono::milliseconds deadline)
{
    // Zero or less brings back the default, so passing {} resets it to 30 seconds.
    Settings().deadline = deadline.count() > 0 ? deadline : kDefaultDeadline;
}

} // namespace mdb
