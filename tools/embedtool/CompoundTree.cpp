// Walking, reading and writing compound files through the platform's storages.
#include "CompoundTree.h"

#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>
#include <tools/InputFile.h>

#include <win32/CodePages.h>
#include <win32/OleAuto.h>
#include <win32/WinError.h>

#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/ErrorWords.h>
#include <pravane/ole/StorageOnDisk.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace embedtool {

namespace {

// A root that only reads lets other readers in and takes no lock; what it opens inside is held
// alone, as elements must be.
constexpr DWORD kReadRootMode = STGM_SHARE_DENY_WRITE | STGM_READ;
constexpr DWORD kOpenMode = STGM_SHARE_EXCLUSIVE | STGM_READ;
constexpr DWORD kCreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// Blocks of 256 KiB: fresh memory costs more to touch here than the extra calls of smaller blocks.
constexpr size_t kCopyBlock = 256u << 10;
constexpr uint8_t kSignature[] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
// Why a file another program holds is refused.
constexpr char kInUse[] = ": another program has it open";

// Names cross between the command line's UTF-8 and the compound file's UTF-16 through the
// platform's code pages, so that any name a shell can spell reaches its element.
std::string Narrow(const OLECHAR* name)
{
    if (!name || !*name)
        return {};
    std::string text(
        static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, -1, text.data(), static_cast<int>(text.size()), nullptr, nullptr);
    text.pop_back(); // the terminating NUL
    return text;
}

// A control character in a name (storages the system makes start with \x01 or \x05, and another
// program may use any) is shown as "\xNN", which can be seen and typed; names never hold a
// backslash, so the form is read back without doubt.
std::string Visible(const std::string& name)
{
    std::string text;
    for (const char c : name) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", code);
            text += escape;
        } else {
            text += c;
        }
    }
    return text;
}

int HexValue(char c)
{
    return c >= '0' && c <= '9' ? c - '0'
        : c >= 'A' && c <= 'F'  ? c - 'A' + 10
        : c >= 'a' && c <= 'f'  ? c - 'a' + 10
                                : -1;
}

// The name `Visible` shows as `text`.
std::string FromVisible(const std::string& text)
{
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool escape = text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x'
            && HexValue(text[i + 2]) >= 0 && HexValue(text[i + 3]) >= 0;
        if (escape) {
            name += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
            i += 3;
        } else {
            name += text[i];
        }
    }
    return name;
}

std::u16string Wide(const std::string& name)
{
    if (name.empty())
        return {};
    const int length = static_cast<int>(name.size());
    std::u16string text(
        static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, name.data(), length, nullptr, 0)), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, name.data(), length, text.data(), static_cast<int>(text.size()));
    return text;
}

// What the reader found wrong with a compound file it refused, as it said it.
std::string DamageText(const kernel::FirstCorruption& damage)
{
    return damage.What() ? damage.What() : "not a sound compound file";
}

std::vector<std::string> Split(const std::string& path)
{
    std::vector<std::string> parts;
    size_t from = 0;
    while (from <= path.size()) {
        const size_t slash = std::min(path.find('/', from), path.size());
        if (slash > from)
            parts.push_back(path.substr(from, slash - from));
        from = slash + 1;
    }
    return parts;
}

// An input file opened for reading, closed at the end of the scope.
class InputDescriptor {
public:
    InputDescriptor(const std::string& path, std::string& problem)
    {
        if (std::string why = tools::WhyNotAnInput(path); !why.empty()) {
            problem = "cannot read " + path + ": " + why;
            return;
        }
        m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st { };
        if (m_fd < 0 || fstat(m_fd, &st) != 0)
            problem = "cannot read " + path + ": " + tools::Reason(errno);
        else
            m_size = static_cast<uint64_t>(st.st_size);
    }
    ~InputDescriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    InputDescriptor(const InputDescriptor&) = delete;
    InputDescriptor& operator=(const InputDescriptor&) = delete;

    bool IsOpen() const { return m_fd >= 0 && m_size <= tools::kLargestInput; }
    uint64_t Size() const { return m_size; }
    // Up to `count` bytes; 0 at the end, -1 on an error.
    ssize_t Read(void* into, size_t count)
    {
        ssize_t got;
        do
            got = read(m_fd, into, count);
        while (got < 0 && errno == EINTR);
        return got;
    }

private:
    int m_fd = -1;
    uint64_t m_size = 0;
};

// Forgets the errors of earlier calls, so that CannotWrite gives those of the next one.
void ClearErrors()
{
    SetLastError(ERROR_SUCCESS);
    errno = 0;
}

// Why `output` was not written, after a call that failed with `hr`, in the words the other
// writers give: the last error it set, else the system's error of a write below the platform
// (a large stream grows in the new file as it is written), else what `hr` says.
std::string CannotWrite(const std::string& output, HRESULT hr)
{
    if (hr == STG_E_SHAREVIOLATION)
        return "cannot write " + output + kInUse;
    const DWORD why = GetLastError();
    const std::string reason = why != ERROR_SUCCESS ? tools::FileErrorReason(output, why)
        : errno != 0                                ? tools::Reason(errno)
                                                    : kernel::ErrorWords(static_cast<DWORD>(hr));
    return "cannot write " + output + ": " + reason;
}

// Why a storage or stream was not made: its name, when the rule refuses it, else the file.
std::string CannotMake(const char* what, const std::string& name, const std::string& output, HRESULT hr)
{
    if (hr == STG_E_INVALIDNAME)
        return std::string("cannot make ") + what + " " + name
            + " (names are 1 to 31 characters without / \\ : !)";
    return CannotWrite(output, hr);
}

void ListStorage(IStorage* storage, const std::string& prefix, std::vector<std::string>& lines)
{
    ole::ComPtr<IEnumSTATSTG> elements;
    if (FAILED(storage->EnumElements(0, nullptr, 0, &elements)))
        return;
    STATSTG stat {};
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        const std::string path = prefix + Visible(Narrow(stat.pwcsName));
        if (stat.type == STGTY_STORAGE) {
            lines.push_back(path + "\tstorage\t" + ClassText(stat.clsid));
            ole::ComPtr<IStorage> child;
            if (SUCCEEDED(storage->OpenStorage(stat.pwcsName, nullptr, kOpenMode, nullptr, 0, &child)))
                ListStorage(child.Get(), path + "/", lines);
        } else {
            lines.push_back(path + "\tstream\t" + std::to_string(stat.cbSize.QuadPart));
        }
        CoTaskMemFree(stat.pwcsName);
    }
}

} // namespace

bool IsCompoundFileOnDisk(const std::string& path, std::string& problem)
{
    InputDescriptor file(path, problem);
    if (!file.IsOpen()) {
        if (problem.empty())
            problem = "cannot read " + path + ": larger than 64 MiB, the most the tools read";
        return false;
    }
    uint8_t start[sizeof kSignature] = {};
    size_t done = 0;
    for (ssize_t got = 1; got > 0 && done < sizeof start; done += static_cast<size_t>(got)) {
        got = file.Read(start + done, sizeof start - done);
        if (got < 0) {
            problem = "cannot read " + path + ": " + tools::Reason(errno);
            return false;
        }
        if (got == 0)
            break;
    }
    return done == sizeof start && std::memcmp(start, kSignature, sizeof kSignature) == 0;
}

ole::ComPtr<ILockBytes> LockBytesOf(std::span<const uint8_t> bytes)
{
    ole::ComPtr<ILockBytes> lockBytes;
    ULONG written = 0;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes))
        || FAILED(lockBytes->WriteAt({}, bytes.data(), static_cast<ULONG>(bytes.size()), &written))
        || written != bytes.size())
        return nullptr;
    return lockBytes;
}

ole::ComPtr<IStorage> OpenCompoundFileOnDisk(const std::string& path, std::string& problem)
{
    ole::ComPtr<IStorage> root;
    const kernel::FirstCorruption damage;
    const HRESULT hr = ole::OpenCompoundFileOnDisk(path, kReadRootMode, &root);
    if (hr == STG_E_DOCFILECORRUPT)
        problem = DamageText(damage);
    else if (hr == STG_E_SHAREVIOLATION)
        problem = "cannot read " + path + kInUse;
    else if (FAILED(hr))
        problem = "cannot read " + path;
    return root;
}

ole::ComPtr<IStorage> OpenCompoundFile(ILockBytes* bytes, std::string& problem)
{
    ole::ComPtr<IStorage> root;
    const kernel::FirstCorruption damage;
    if (FAILED(StgOpenStorageOnILockBytes(bytes, nullptr, kReadRootMode, nullptr, 0, &root)))
        problem = DamageText(damage);
    return root;
}

std::vector<std::string> ListTree(IStorage* root)
{
    STATSTG stat {};
    std::vector<std::string> lines;
    if (SUCCEEDED(root->Stat(&stat, STATFLAG_NONAME)))
        lines.push_back("/\tstorage\t" + ClassText(stat.clsid));
    ListStorage(root, "", lines);
    return lines;
}

bool WalkTree(IStorage* root, std::string& problem)
{
    const kernel::FirstCorruption damage;
    ListTree(root);
    if (damage.What())
        problem = damage.What();
    return !damage.What();
}

bool CopyStreamAt(IStorage* root, const std::string& path, std::FILE* out, std::string& problem)
{
    const std::vector<std::string> parts = Split(FromVisible(path));
    if (parts.empty()) {
        problem = "no stream named";
        return false;
    }
    ole::ComPtr<IStorage> storage(root);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        ole::ComPtr<IStorage> child;
        if (FAILED(storage->OpenStorage(Wide(parts[i]).c_str(), nullptr, kOpenMode, nullptr, 0, &child))) {
            problem = "no storage " + parts[i];
            return false;
        }
        storage = child;
    }
    ole::ComPtr<IStream> stream;
    if (FAILED(storage->OpenStream(Wide(parts.back()).c_str(), nullptr, kOpenMode, 0, &stream))) {
        problem = "no stream " + path;
        return false;
    }
    std::vector<uint8_t> block(kCopyBlock);
    for (;;) {
        ULONG read = 0;
        if (FAILED(stream->Read(block.data(), static_cast<ULONG>(block.size()), &read))) {
            problem = "cannot read " + path;
            return false;
        }
        if (read == 0)
            return true;
        if (std::fwrite(block.data(), 1, read, out) != read)
            return true; // the caller reports the failed write
    }
}

bool PackStream(
    const std::string& path, const std::string& input, const std::string& output, std::string& problem)
{
    const std::vector<std::string> parts = Split(path);
    if (parts.empty()) {
        problem = "no stream named";
        return false;
    }
    InputDescriptor file(input, problem);
    if (!file.IsOpen()) {
        if (problem.empty())
            problem = "cannot read " + input + ": larger than 64 MiB, the most the tools read";
        return false;
    }
    if (std::string why = tools::WhyNotReplaceable(output); !why.empty()) {
        problem = output + ": " + why;
        return false;
    }
    // Transacted: a failure part way leaves the output as it was, since nothing is committed.
    ole::ComPtr<IStorage> root;
    ClearErrors();
    if (const HRESULT hr = ole::CreateCompoundFileOnDisk(output, kCreateMode | STGM_TRANSACTED, &root);
        FAILED(hr)) {
        problem = CannotWrite(output, hr);
        return false;
    }
    {
        std::vector<ole::ComPtr<IStorage>> storages { root };
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            ole::ComPtr<IStorage> child;
            ClearErrors();
            if (const HRESULT hr
                = storages.back()->CreateStorage(Wide(parts[i]).c_str(), kCreateMode, 0, 0, &child);
                FAILED(hr)) {
                problem = CannotMake("storage", parts[i], output, hr);
                return false;
            }
            storages.push_back(child);
        }
        ole::ComPtr<IStream> stream;
        ClearErrors();
        if (const HRESULT hr
            = storages.back()->CreateStream(Wide(parts.back()).c_str(), kCreateMode, 0, 0, &stream);
            FAILED(hr)) {
            problem = CannotMake("stream", path, output, hr);
            return false;
        }
        std::vector<uint8_t> block(kCopyBlock);
        for (;;) {
            const ssize_t got = file.Read(block.data(), block.size());
            if (got < 0) {
                problem = "cannot read " + input + ": " + tools::Reason(errno);
                return false;
            }
            if (got == 0)
                break;
            ULONG written = 0;
            ClearErrors();
            if (const HRESULT hr = stream->Write(block.data(), static_cast<ULONG>(got), &written);
                FAILED(hr) || written != ULONG(got)) {
                problem = CannotWrite(output, FAILED(hr) ? hr : STG_E_MEDIUMFULL);
                return false;
            }
        }
    }
    ClearErrors();
    if (const HRESULT hr = root->Commit(STGC_DEFAULT); FAILED(hr)) {
        problem = CannotWrite(output, hr);
        return false;
    }
    // The storage answers a file in place as committed, whether or not its folder was synced.
    if (std::string unsynced = tools::LastFolderSyncProblem(); !unsynced.empty()) {
        problem = output + ": " + unsynced;
        return false;
    }
    return true;
}

std::string ClassText(const CLSID& clsid)
{
    OLECHAR text[40] = {};
    StringFromGUID2(clsid, text, 40);
    return Narrow(text);
}

} // namespace embedtool
