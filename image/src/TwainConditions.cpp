// The condition codes in words: those of the protocol, 0 to 23.
#include "TwainConditions.h"

#include <array>

namespace jvimage32 {

// Looks the condition up in a table indexed by the code itself, and falls back to naming the
// number, so the text is never empty.
std::string ConditionText(unsigned condition)
{
    // The position is the code, so the order must hold and a gap needs its nullptr: 7 and 8 have
    // no text, and without them 20 would no longer be the jammed paper.
    static constexpr std::array<const char*, 24> kTexts = {
        "the source gave no reason", // 0, asked when nothing failed
        "the source failed",
        "there is not enough memory",
        "no source is available",
        "the source is in use by another program",
        "the source failed and has told why",
        "the source does not know the capability",
        nullptr,
        nullptr,
        "the source does not support the operation",
        "a value is out of range",
        "an operation came out of sequence",
        "the operation went to a source that is not open",
        "the source does not support the capability",
        "the source does not support the operation on the capability",
        "the capability depends on another one",
        "access was denied",
        "the file already exists",
        "the file was not found",
        "the folder is not empty",
        "the paper jammed",
        "the feeder took more than one sheet",
        "the file could not be written",
        "the device is not online",
    };
    // The range is tested before the table is read; 7 and 30 both fail here and become "condition
    // 7" and "condition 30".
    if (condition < kTexts.size() && kTexts[condition])
        return kTexts[condition];
    return "condition " + std::to_string(condition);
}

} // namespace jvimage32
