// Creating, writing and closing the tools' block files, and opening those they read.
#include <tools/BlockFiles.h>

#include <tools/FileReasons.h>
#include <tools/InputFile.h>

namespace tools {

std::string BlockFileFailure::Message(const std::string& path) const
{
    return (step == Step::Create ? "cannot create " : "cannot write ") + path + ": " + reason;
}

std::optional<BlockFileFailure> WriteBlockFile(
    const std::string& path, BlockFileSharing sharing, const std::function<bool(DRIFF&)>& write)
{
    std::optional<std::string> failedBlock;
    const std::optional<DWORD> closed = WriteBlockFileCodes(path, sharing, [&](DRIFF& riff) -> DWORD {
        if (!write(riff))
            failedBlock = LastErrorReason(); // before the close sets its own
        return 0; // so that the answer is the close's code alone
    });
    if (!closed)
        return BlockFileFailure { BlockFileFailure::Step::Create, LastErrorReason() };
    if (failedBlock)
        return BlockFileFailure { BlockFileFailure::Step::Write, *failedBlock };
    if (*closed != 0)
        return BlockFileFailure { BlockFileFailure::Step::Write, LastErrorReason() };
    return std::nullopt;
}

std::optional<DWORD> WriteBlockFileCodes(
    const std::string& path, BlockFileSharing sharing, const std::function<DWORD(DRIFF&)>& write)
{
    SetLastError(ERROR_SUCCESS); // the reason of a failure is the error of a call below
    const DWORD share = sharing == BlockFileSharing::Exclusive ? MMIO_EXCLUSIVE : 0;
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_READWRITE | share);
    if (!file)
        return std::nullopt;
    DRIFF riff { 0, file };
    const DWORD result = write(riff);
    const DWORD closed = BIO_CloseFile(file);
    return result != 0 ? result : closed;
}

BIO_HANDLE OpenBlockInput(const std::string& path, std::string& why)
{
    why = WhyNotAnInput(path);
    return why.empty() ? BIO_OpenFile(path.c_str(), MMIO_READ) : nullptr;
}

} // namespace tools
