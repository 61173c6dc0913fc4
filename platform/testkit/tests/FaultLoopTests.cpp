#include <testkit/FaultLoop.h>
#include <testkit/FileBytes.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest-spi.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using kernel::Fault;

// A call that makes three writes and fails at the first that fails, except that it gets past a
// failure of the second by writing again.
bool WritesRetryingTheSecond()
{
    for (int call = 1; call <= 3; ++call) {
        if (kernel::ShouldFail(Fault::FileWrite) && !(call == 2 && !kernel::ShouldFail(Fault::FileWrite)))
            return false;
    }
    return true;
}

TEST(FaultLoop, FailsEachCallInTurnAndChecksAroundEach)
{
    std::string log;
    const auto armed = [] { return kernel::g_armedFaults != 0 ? "!" : ""; };
    const int failures
        = testkit::ForEachFailure(Fault::FileWrite, [&] { return log += 'a', WritesRetryingTheSecond(); },
            { [&] { log += std::string("p") + armed(); }, [&] { log += std::string("e") + armed(); },
                [&] { log += std::string("f") + armed(); } });
    EXPECT_EQ(failures, 3);
    // Failing the 1st or the 3rd call fails the call; failing the 2nd does not, and the loop goes
    // on until the failure lies past the last call. No failure is armed around the attempts.
    EXPECT_EQ(log, "pafepaepafepae");
}

TEST(FaultLoop, ACallThatFailsWronglyOrNeverEndsFailsTheTest)
{
    const auto failsAlways = [] { return false; };
    const auto neverEnds = [] {
        while (!kernel::ShouldFail(Fault::FileWrite)) { }
        return false;
    };
    const auto writesNothing = [] { return true; };
    EXPECT_NONFATAL_FAILURE(
        testkit::ForEachFailure(Fault::FileWrite, failsAlways), "with no failure injected");
    EXPECT_NONFATAL_FAILURE(testkit::ForEachFailure(Fault::FileWrite, neverEnds, {}, 5), "after 5 failures");
    EXPECT_NONFATAL_FAILURE(testkit::ForEachFailure(Fault::FileWrite, writesNothing), "made no call");
    EXPECT_NONFATAL_FAILURE(
        testkit::ForEachFailure(Fault::FileRead, WritesRetryingTheSecond), "made no call");
}

class FileBytes : public testkit::TempFolderTest { };

TEST_F(FileBytes, ReadsWholeAndPatchesLittleEndianFields)
{
    WriteText("f.bin", std::string("\x01\x00\xff\x80", 4));
    EXPECT_EQ(testkit::ReadWhole(Posix("f.bin")), std::string("\x01\x00\xff\x80", 4));
    EXPECT_EQ(testkit::ReadWhole<std::vector<std::byte>>(Posix("f.bin")),
        (std::vector { std::byte(1), std::byte(0), std::byte(0xFF), std::byte(0x80) }));
    EXPECT_TRUE(testkit::ReadWhole<std::vector<uint8_t>>(Posix("missing")).empty());

    std::vector<uint8_t> bytes(6, 0xAA);
    testkit::PatchLE<uint32_t>(bytes, 1, 0x01020304);
    testkit::PatchLE<uint16_t>(bytes, 4, 0xBEEF);
    EXPECT_EQ(bytes, (std::vector<uint8_t> { 0xAA, 0x04, 0x03, 0x02, 0xEF, 0xBE }));
    EXPECT_NONFATAL_FAILURE(testkit::PatchLE<uint32_t>(bytes, 3, 0u), "no field of 4 bytes at 3");
    EXPECT_EQ(bytes[5], 0xBE);
}

} // namespace
