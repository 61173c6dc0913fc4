// The offer to install the sibling product, shown when its key is missing.
#include <zqsplash/SiblingOffer.h>

#include <pravane/kernel/ChildProcess.h>
#include <win32/Registry.h>
#include <win32/WinError.h>
#include <win32/User.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zqsplash {

namespace {

constexpr char kSiblingKey[] = "Software\\Quendrel Software\\Quendrel XQV";
constexpr char kOfferFile[] = "msgxqv.xqv";
constexpr char kSetupProgram[] = "XQV/setup.exe";

bool SiblingInstalled()
{
    // Reading is all the check needs: a user who may not change the machine hive can still see
    // that the key is there.
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSiblingKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The offer text up to the first zero byte and at most kMaxOfferBytes; none when the file
// cannot be opened or is no regular file (a pipe would hold the launcher up).
std::optional<std::string> ReadOfferText(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info { };
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string text(kMaxOfferBytes, '\0');
    size_t have = 0;
    while (have < text.size()) {
        const ssize_t got = read(fd, text.data() + have, text.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        have += static_cast<size_t>(got);
    }
    close(fd);
    text.resize(have);
    text.resize(std::strlen(text.c_str()));
    return text;
}

} // namespace

OfferOutcome RunSiblingOffer(const std::string& folder, std::string& problem)
{
    if (SiblingInstalled())
        return OfferOutcome::NotOffered;
    const std::optional<std::string> text = ReadOfferText(folder + "/" + kOfferFile);
    if (!text)
        return OfferOutcome::NotOffered;
    if (text->empty()
        || MessageBoxA(nullptr, text->c_str(), "XQV Install", MB_ICONQUESTION | MB_YESNO) != IDYES)
        return OfferOutcome::Declined;
    kernel::ChildProcess setup = kernel::ChildProcess::Start(folder + "/" + kSetupProgram, {});
    if (!setup.Started()) {
        problem = setup.ProblemText();
        return OfferOutcome::SetupFailed;
    }
    return OfferOutcome::SetupStarted;
}

} // namespace zqsplash
