// The export edges: each form answers its contract's failure for what the standard library
// throws (memory exhausted apart from the rest), passes the body's answer through, and lets
// what is not the standard library's pass.
#include <pravane/kernel/ExportBoundary.h>

#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using kernel::Thrown;

// One row of the table that the failure tests walk. `raise` is a plain function pointer, so only
// lambdas without captures fit; `kind` is the answer the row expects.
struct ThrowCase {
    const char* name;
    void (*raise)();
    Thrown kind;
};

const ThrowCase kThrows[] = {
    { "out of memory", [] { throw std::bad_alloc(); }, Thrown::OutOfMemory },
    { "a length past reach", [] { throw std::length_error("too long"); }, Thrown::Other },
    { "a plain exception", [] { throw std::exception(); }, Thrown::Other },
};

// The code for exhausted memory comes first: OutOfMemory gives -14, Other gives -5. Neither is 0,
// which a body that did not throw would return.
constexpr kernel::ThrownCodes<int> kKitCodes { -14, -5 };

DWORD LastErrorFor(Thrown kind)
{
    return kind == Thrown::OutOfMemory ? ERROR_NOT_ENOUGH_MEMORY : ERROR_GEN_FAILURE;
}

TEST(ExportBoundary, AnswersTheFailureWithALastError)
{
    for (const ThrowCase& t : kThrows) {
        SCOPED_TRACE(t.name);
        // The last error outlives a call, and two rows expect the same ERROR_GEN_FAILURE, so
        // without this reset one row's code could satisfy the next row's check.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(kernel::ExportBoundary(FALSE,
                      [&]() -> BOOL {
                          t.raise();
                          return TRUE;
                      }),
            FALSE);
        EXPECT_EQ(GetLastError(), LastErrorFor(t.kind));

        // The form above has just set the very code expected below; cleared here, it must be set
        // again by the form without a failure value, whose only sign is the last error.
        SetLastError(ERROR_SUCCESS);
        kernel::ExportBoundary([&] { t.raise(); });
        EXPECT_EQ(GetLastError(), LastErrorFor(t.kind));
    }
}

TEST(HResultBoundary, AnswersTheInterfacesCodes)
{
    // E_FAIL is also the default for Other, so only the out-of-memory row shows that the codes
    // passed in are used.
    constexpr kernel::ThrownCodes<HRESULT> kStorageCodes { static_cast<HRESULT>(0x80030008), E_FAIL };
    for (const ThrowCase& t : kThrows) {
        SCOPED_TRACE(t.name);
        const auto body = [&]() -> HRESULT {
            t.raise();
            return S_OK;
        };
        EXPECT_EQ(kernel::HResultBoundary(body), t.kind == Thrown::OutOfMemory ? E_OUTOFMEMORY : E_FAIL);
        EXPECT_EQ(kernel::HResultBoundary(kStorageCodes, body), kStorageCodes.For(t.kind));
    }
}

TEST(CodeBoundary, AnswersTheCodeForTheKindThrown)
{
    for (const ThrowCase& t : kThrows) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(kernel::CodeBoundary(kKitCodes,
                      [&] {
                          t.raise();
                          return 0;
                      }),
            t.kind == Thrown::OutOfMemory ? -14 : -5);
    }
}

TEST(ErrorOutBoundary, StoresTheCodeAndAnswersTheFailure)
{
    for (const ThrowCase& t : kThrows) {
        SCOPED_TRACE(t.name);
        int stored = 0;
        const auto body = [&]() -> const char* {
            t.raise();
            return "image";
        };
        // The type is spelled out because a bare nullptr would be deduced as std::nullptr_t, not
        // as the body's const char*.
        EXPECT_EQ(kernel::ErrorOutBoundary<const char*>(nullptr, &stored, kKitCodes, body), nullptr);
        EXPECT_EQ(stored, t.kind == Thrown::OutOfMemory ? -14 : -5);
        // A caller may pass no error pointer.
        EXPECT_EQ(kernel::ErrorOutBoundary<const char*>(nullptr, nullptr, kKitCodes, body), nullptr);
    }
}

TEST(ExportBoundaries, PassTheBodysAnswerAndLeaveTheErrorAlone)
{
    // Starting from an error other than ERROR_SUCCESS shows that a success does not clear it
    // either.
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(kernel::ExportBoundary(FALSE, [] { return TRUE; }), TRUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // S_FALSE is a success other than S_OK, so an answer flattened to S_OK would show.
    EXPECT_EQ(kernel::HResultBoundary([] { return S_FALSE; }), S_FALSE);
    EXPECT_EQ(kernel::CodeBoundary(kKitCodes, [] { return -1; }), -1);
    // 7 is neither a kit code nor 0, so any store on success would show.
    int stored = 7;
    EXPECT_EQ(kernel::ErrorOutBoundary(0, &stored, kKitCodes, [] { return 42; }), 42);
    EXPECT_EQ(stored, 7);
}

// The class library throws its exceptions as pointers; the contracts that name them let them
// through, so the edges do too.
TEST(ExportBoundaries, LetWhatIsNotTheStandardLibrarysPass)
{
    struct Archive { };
    // Static, so that the lambda can name it without a capture and the thrown pointer stays valid
    // after the body unwinds.
    static Archive thrown;
    const auto body = []() -> int { throw &thrown; };
    EXPECT_THROW(kernel::ExportBoundary(0, body), Archive*);
    EXPECT_THROW(kernel::HResultBoundary(body), Archive*);
    EXPECT_THROW(kernel::CodeBoundary(kKitCodes, body), Archive*);
    EXPECT_THROW(kernel::ErrorOutBoundary(0, nullptr, kKitCodes, body), Archive*);
}

} // namespace
