// The one place where readers of outside input report the first bad field they meet.
#pragma once

#include <win32/WinTypes.h>

#include <concepts>
#include <optional>

namespace kernel {

// Notes damage (`what`, a literal) found at `file` and `line`. Set a breakpoint here to stop at
// any corruption; with PRAVANE_TRACE_CORRUPT set in the environment it also logs one line to
// stderr.
PLATFORM_API void ReportCorrupt(const char* what, const char* file, int line);

// Keeps the first damage reported on this thread while it lives, so that a caller can say why
// a reader refused a file:
//     kernel::FirstCorruption heard;
//     if (!Read(file))
//         Fail(heard.What() ? heard.What() : "damaged");
// One made while another lives hears the reports in its own life; the outer one hears them again
// once it is gone.
class PLATFORM_API FirstCorruption {
public:
    FirstCorruption();
    ~FirstCorruption();
    FirstCorruption(const FirstCorruption&) = delete;
    FirstCorruption& operator=(const FirstCorruption&) = delete;

    // The first damage reported, or null when none was.
    const char* What() const { return m_what; }

private:
    friend void ReportCorrupt(const char* what, const char* file, int line);

    FirstCorruption* m_outer;
    const char* m_what = nullptr;
};

// What a reader answers at the first bad field: an empty optional, or false. (An optional<bool>
// would take it as a value: readers answer bool instead.)
class [[nodiscard]] CorruptInput {
public:
    template <class T>
    operator std::optional<T>() const
    {
        return std::nullopt;
    }
    template <class T>
    requires std::same_as<T, bool>
    operator T() const { return false; }
};

// Reports damage at the caller's file and line (clang 14 lacks std::source_location):
//     if (h.size > in.Remaining())
//         return kernel::Corrupt("chunk runs past its parent");
inline CorruptInput Corrupt(
    const char* what, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    ReportCorrupt(what, file, line);
    return {};
}

} // namespace kernel
