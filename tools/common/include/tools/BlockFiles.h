// Block files as the tools write and read them: a new one created, filled by the caller and
// closed, answering what failed and the system's reason; and one opened to be read once it
// passes the tools' check of an input.
#pragma once

#include <chunkio32/DRIFF.h>

#include <functional>
#include <optional>
#include <string>

namespace tools {

// Whether other opens of a new block file are refused while it is written.
enum class BlockFileSharing { Shared, Exclusive };

// What failed in writing a block file: creating it, or writing a block or closing it.
struct BlockFileFailure {
    enum class Step { Create, Write };

    Step step;
    std::string reason; // the system's words for the call that failed

    // "cannot create PATH: reason" or "cannot write PATH: reason".
    std::string Message(const std::string& path) const;
};

// Creates the block file `path` (emptying one that is there), hands it to `write`, which answers
// false when a block could not be written, and closes it. Nothing when all of that succeeded;
// else the first step that failed. A failed block's reason is taken before the close, whose own
// failure would otherwise stand in for it.
std::optional<BlockFileFailure> WriteBlockFile(
    const std::string& path, BlockFileSharing sharing, const std::function<bool(DRIFF&)>& write);

// The same for writers that answer the block layer's codes: 0, or the first code that failed,
// the writer's before the close's; nothing when the file could not be created, the last error
// saying why.
std::optional<DWORD> WriteBlockFileCodes(
    const std::string& path, BlockFileSharing sharing, const std::function<DWORD(DRIFF&)>& write);

// The block file `path` opened to be read, or null: with `why` set (WhyNotAnInput's words) when
// it is no input the tools read, empty when the open itself failed. The check comes first, as
// opening a pipe would wait for a writer that may never come.
BIO_HANDLE OpenBlockInput(const std::string& path, std::string& why);

} // namespace tools
