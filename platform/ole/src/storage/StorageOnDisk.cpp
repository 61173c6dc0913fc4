// Compound files on disk: opened with their large streams left in the file, and written whole
// through the kernel's file replacement. Large streams written while the root is on disk grow
// in the replacement's new file; when the commit finds them where the file's layout puts them
// (a new file with its streams written one after another, as a tool packs one), it writes only
// the header and the tables around them. A root that writes or shares the file with no one holds
// the file's lock while it is open; each commit moves the lock to the new file before the
// rename, so the name never leads to an unlocked file meanwhile. A root whose file does not exist
// yet holds no lock: its first commit links the new file to the name only while the name is free,
// so of two creators of one name the second is refused instead of replacing the first's file.
#include <pravane/ole/StorageOnDisk.h>

#include "storage/CompoundFormat.h"
#include "storage/CompoundReader.h"
#include "storage/CompoundWriter.h"
#include "storage/StorageObjects.h"

#include <win32/WinError.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ole {
namespace {

// Writes the file sequentially into a new replacement's temporary, copying every stream.
class ReplacementSink final : public CompoundFileSink {
public:
    explicit ReplacementSink(kernel::FileReplace& replace)
        : m_replace(replace)
    {
    }
    bool Begin(uint64_t) override { return true; }
    bool Append(std::span<const uint8_t> bytes) override { return m_replace.Write(bytes); }

private:
    kernel::FileReplace& m_replace;
};

// Writes the file around large streams that are in place already (LargeStreamsInPlace).
class InPlaceSink final : public CompoundFileSink {
public:
    explicit InPlaceSink(BackingFile& file)
        : m_file(file)
    {
    }
    bool Begin(uint64_t) override { return true; }
    bool Append(std::span<const uint8_t> bytes) override
    {
        if (!m_file.WriteAt(m_at, bytes))
            return false;
        m_at += bytes.size();
        return true;
    }
    bool AppendStored(const StoredBytes& bytes) override
    {
        m_at += bytes.size;
        return true;
    }

private:
    BackingFile& m_file;
    uint64_t m_at = 0;
};

HRESULT WriteFailure(int error)
{
    return error == EACCES || error == EPERM || error == EROFS ? STG_E_ACCESSDENIED : STG_E_MEDIUMFULL;
}

std::shared_ptr<CompoundDocument> MakeDiskDocument(const std::string& path, DWORD grfMode)
{
    auto document = std::make_shared<CompoundDocument>();
    document->path = path;
    document->writable = (grfMode & kAccessModeBits) != 0;
    document->rootDirect = !(grfMode & STGM_TRANSACTED);
    return document;
}

// The status of a failed save; the last error says why, for callers that tell the user. A name
// another root took (EEXIST) is a file another program has open.
HRESULT SaveFailure(const kernel::FileReplace& replace)
{
    const bool stepFailed = replace.FailedStep() != kernel::ReplaceStep::None;
    const int error = stepFailed ? replace.Errno() : errno;
    if (error == EEXIST) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return STG_E_SHAREVIOLATION;
    }
    SetLastError(stepFailed ? replace.Win32Error() : ERROR_WRITE_FAULT);
    return WriteFailure(error);
}

// Whether a root in grfMode must hold the file alone: a writer replaces the whole tree on each
// commit, so two writers would each lose what the other committed.
bool TakesLock(DWORD grfMode)
{
    return (grfMode & kAccessModeBits) != 0 || (grfMode & kShareModeBits) == STGM_SHARE_EXCLUSIVE;
}

// Takes the file's lock for the document without waiting; a missing file is locked when a
// commit makes it. STG_E_SHAREVIOLATION when another root holds it.
HRESULT LockFile(CompoundDocument& document)
{
    document.lock.emplace(document.path, kernel::MissingFile::Fail, kernel::LockWait::Refuse);
    if (document.lock->IsHeld() || document.lock->Errno() == ENOENT || document.lock->Errno() == ENOTDIR)
        return S_OK;
    return document.lock->Errno() == EWOULDBLOCK ? STG_E_SHAREVIOLATION : STG_E_ACCESSDENIED;
}

// How a save puts the document's file at its name: a file not made yet only while the name is
// free, since another creator may have made it meanwhile and holds it.
kernel::ReplaceOptions SaveOptions(const CompoundDocument& document)
{
    const bool newFile = document.lock && !document.lock->IsHeld();
    return { .existing = newFile ? kernel::ExistingTarget::Keep : kernel::ExistingTarget::Replace };
}

// Commits a replacement of the document's file, carrying its lock to the new file.
bool CommitReplacement(CompoundDocument& document, kernel::FileReplace& replacement)
{
    return document.lock ? document.lock->CommitHolding(replacement) : replacement.Commit();
}

} // namespace

HRESULT CompoundDocument::SaveOnDisk()
{
    HRESULT failure = S_OK;
    if (pendingFile && LargeStreamsInPlace(*root, *pendingFile)) {
        InPlaceSink sink(*pendingFile);
        if (!WriteCompoundFile(*root, sink) || !CommitReplacement(*this, *pending))
            failure = SaveFailure(*pending);
    } else {
        kernel::FileReplace replace(path, SaveOptions(*this));
        ReplacementSink sink(replace);
        if (!replace.IsReady() || !WriteCompoundFile(*root, sink) || !CommitReplacement(*this, replace))
            failure = SaveFailure(replace);
    }
    // Streams in the new file keep reading it through their own descriptor; what grows next
    // starts a new one.
    pendingFile.reset();
    pending.reset();
    if (FAILED(failure))
        return failure;
    changed = false;
    return S_OK;
}

HRESULT CompoundDocument::AppendOnDisk(CompoundEntry& e, std::span<const uint8_t> bytes, bool& appended)
{
    return kernel::HResultBoundary(kStorageThrownCodes, [&]() -> HRESULT {
        appended = false;
        if (path.empty() || !writable)
            return S_OK;
        if (e.stored) {
            // Only a stream whose last run ends the new file grows on disk; others come into memory.
            FileRun& last = e.stored->runs.back();
            if (!pendingFile || e.stored->file != pendingFile
                || last.offset + last.length != pendingFile->End())
                return S_OK;
            if (!pendingFile->Append(pendingFile->End(), bytes))
                return WriteFailure(errno);
            last.length += bytes.size();
            e.stored->size += bytes.size();
            appended = true;
            return S_OK;
        }
        if (e.data.size() + bytes.size() < kStreamBytesKeptInMemory)
            return S_OK;
        if (!pendingFile) {
            pending.emplace(path, SaveOptions(*this));
            const int fd = pending->IsReady() ? dup(pending->Descriptor()) : -1;
            if (fd < 0) {
                pending.reset();
                return S_OK; // the stream stays in memory; the commit tells of a full or closed disk
            }
            pendingFile = std::make_shared<BackingFile>(fd);
        }
        // A stream's sectors start on a sector boundary after the header.
        const uint64_t used = std::max<uint64_t>(pendingFile->End(), cfb::kHeaderSize) - cfb::kHeaderSize;
        const uint64_t start
            = cfb::kHeaderSize + (used + cfb::kSectorSize - 1) / cfb::kSectorSize * cfb::kSectorSize;
        if (!pendingFile->Append(start, e.data) || !pendingFile->Append(start + e.data.size(), bytes))
            return WriteFailure(errno);
        const uint64_t size = e.data.size() + bytes.size();
        e.stored = StoredBytes { pendingFile, { FileRun { 0, start, size } }, size };
        std::vector<uint8_t>().swap(e.data);
        appended = true;
        return S_OK;
    });
}

HRESULT OpenCompoundFileOnDisk(const std::string& path, DWORD grfMode, IStorage** ppstgOpen)
{
    return kernel::HResultBoundary(kStorageThrownCodes, [&]() -> HRESULT {
        if (!ppstgOpen)
            return STG_E_INVALIDPOINTER;
        *ppstgOpen = nullptr;
        if (const HRESULT hr = CheckRootMode(grfMode); FAILED(hr))
            return hr;
        if (grfMode & STGM_CREATE)
            return STG_E_INVALIDFLAG;
        auto document = MakeDiskDocument(path, grfMode);
        if (TakesLock(grfMode)) {
            if (const HRESULT hr = LockFile(*document); FAILED(hr))
                return hr;
        }
        // Opened after the lock: a writer that held it has put its last commit at the name.
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT || errno == ENOTDIR ? STG_E_FILENOTFOUND : STG_E_ACCESSDENIED;
        auto file = std::make_shared<BackingFile>(fd);
        struct stat st { };
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            return STG_E_ACCESSDENIED;
        std::optional<std::shared_ptr<CompoundEntry>> root
            = ReadCompoundFile(file, static_cast<uint64_t>(st.st_size));
        if (!root)
            return STG_E_DOCFILECORRUPT;
        document->root = std::move(*root);
        *ppstgOpen = MakeObject<StorageObject>(document, document->root, grfMode, StorageRole::Root).Detach();
        return S_OK;
    });
}

HRESULT CreateCompoundFileOnDisk(const std::string& path, DWORD grfMode, IStorage** ppstgOpen)
{
    return kernel::HResultBoundary(kStorageThrownCodes, [&]() -> HRESULT {
        if (!ppstgOpen)
            return STG_E_INVALIDPOINTER;
        *ppstgOpen = nullptr;
        if (const HRESULT hr = CheckRootMode(grfMode); FAILED(hr))
            return hr;
        if (!(grfMode & kAccessModeBits))
            return STG_E_INVALIDFLAG; // a new file is written
        struct stat st { };
        if (!(grfMode & STGM_CREATE) && lstat(path.c_str(), &st) == 0)
            return STG_E_FILEALREADYEXISTS;
        auto document = MakeDiskDocument(path, grfMode);
        if (const HRESULT hr = LockFile(*document); FAILED(hr))
            return hr;
        if (!(grfMode & STGM_CREATE) && document->lock->IsHeld())
            return STG_E_FILEALREADYEXISTS; // made since the check above
        document->root = MakeRootEntry();
        if (document->rootDirect) {
            if (const HRESULT hr = document->Save(); FAILED(hr))
                return hr;
        }
        *ppstgOpen = MakeObject<StorageObject>(document, document->root, grfMode, StorageRole::Root).Detach();
        return S_OK;
    });
}

} // namespace ole
