// Whole input files, read up to the tools' stated limit.
#include <tools/InputFile.h>

#include <tools/FileReasons.h>

#include <pravane/kernel/FileReplace.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tools {

namespace {

std::string TooLarge(uint64_t limit = kLargestInput)
{
    return "larger than " + std::to_string(limit >> 20) + " MiB, the most the tools read";
}

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::string WhyNotAnInput(const std::string& path)
{
    if (std::string why = WhyUnreadable(path); !why.empty())
        return why;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
        && static_cast<uint64_t>(st.st_size) > kLargestInput)
        return TooLarge();
    return {};
}

std::optional<std::string> ReadInputFile(const std::string& path, std::string& problem)
{
    if (std::string why = WhyNotAnInput(path); !why.empty()) {
        problem = "cannot read " + path + ": " + why;
        return std::nullopt;
    }
    return ReadInputFileUpTo(path, kLargestInput, problem);
}

std::optional<std::string> ReadInputFileUpTo(const std::string& path, uint64_t limit, std::string& problem)
{
    auto fail = [&](const std::string& why) {
        problem = "cannot read " + path + ": " + why;
        return std::nullopt;
    };
    if (std::string why = WhyUnreadable(path); !why.empty())
        return fail(why);
    // Opened where the links the check followed lead, following none, so that a link planted
    // since is not read through.
    const kernel::ReplaceTarget target = kernel::FindLinkedFile(path);
    if (target.refused != kernel::ReplaceStep::None)
        return fail(target.refused == kernel::ReplaceStep::Link ? std::string(kAnotherUsersLink)
                                                                : Reason(target.error));
    const Descriptor file(open(target.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (file.Get() < 0)
        return fail(Reason(errno));
    struct stat st;
    if (fstat(file.Get(), &st) != 0)
        return fail(Reason(errno));
    // Sized from the file when it is within the limit; a file past it, one that grows past it
    // while it is read, or a stream without a size, is refused all the same.
    std::string bytes;
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= limit)
        bytes.reserve(static_cast<size_t>(st.st_size));
    char block[64 * 1024];
    for (;;) {
        const ssize_t got = read(file.Get(), block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(Reason(errno));
        if (got == 0)
            return bytes;
        if (bytes.size() + static_cast<size_t>(got) > limit)
            return fail(TooLarge(limit));
        bytes.append(block, static_cast<size_t>(got));
    }
}

} // namespace tools
