// The custom action buffer: copies, its two blocks, and lengths the blocks do not back.
#include <jvcgi32/DR_Custom.h>

#include <chunkio32/TestDocument.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class CustomTest : public chunkio32::testing::BlockDocumentTest { };

DR_Custom Holding(const std::string& bytes)
{
    // The spare byte keeps the allocation from being zero-sized for an empty string. Nothing here
    // frees the buffer once DR_Custom has it.
    auto* data = new unsigned char[bytes.size() + 1];
    std::memcpy(data, bytes.data(), bytes.size());
    return DR_Custom(data, static_cast<unsigned long>(bytes.size()));
}

std::string Bytes(const DR_Custom& custom)
{
    // Reads by length and not up to a terminator, so embedded zero bytes survive. A null buffer
    // gives an empty string.
    return custom.GetBuffer()
        ? std::string(reinterpret_cast<const char*>(custom.GetBuffer()), custom.GetLength())
        : "";
}

TEST(Custom, CopiesAreIndependent)
{
    DR_Custom a = Holding("abc");
    DR_Custom b;
    b = a;
    // Emptying the source must leave the assigned copy with its own bytes.
    a.SetProperties(nullptr, 0);
    EXPECT_EQ(Bytes(b), "abc");
    {
        // The inner scope destroys this copy before b is read again; a shared buffer would be gone
        // by then.
        DR_Custom c(&b);
        EXPECT_EQ(Bytes(c), "abc");
        EXPECT_NE(c.GetBuffer(), b.GetBuffer());
    }
    EXPECT_EQ(Bytes(b), "abc");
}

TEST_F(CustomTest, RoundTripsIncludingEmpty)
{
    // The explicit 12 keeps the zero byte in the middle and the five characters after it.
    for (const std::string& bytes : { std::string("action\0bytes", 12), std::string() }) {
        SCOPED_TRACE(bytes.size());
        DR_Custom saved = Holding(bytes);
        WriteDocument([&](DRIFF& riff) { EXPECT_EQ(saved.Save(riff, 0), 1); });
        // Starts with other content, so the empty case proves that Open replaces it.
        DR_Custom read = Holding("old");
        EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return read.Open(riff); }), 1);
        EXPECT_EQ(read.GetLength(), bytes.size());
        EXPECT_EQ(Bytes(read), bytes);
    }
}

// A stored length the "BUFF" block does not back keeps the pair held.
TEST_F(CustomTest, LengthWithoutItsBytesKeepsThePairHeld)
{
    struct Case {
        const char* name;
        // The raw four bytes of the block, lowest first: "\x05\0\0\0" is 5.
        std::string length;
        std::string buffer; // empty: no "BUFF" block
    };
    const Case cases[] = {
        { "huge length over 3 bytes", std::string("\xFF\xFF\xFF\xFF", 4), "xyz" },
        { "length over a missing buffer", std::string("\x05\0\0\0", 4), "" },
        { "buffer longer than the length", std::string("\x02\0\0\0", 4), "xyz" },
        { "buffer shorter than the length", std::string("\x04\0\0\0", 4), "xyz" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDocument([&](DRIFF& riff) {
            EXPECT_EQ(riff.MakeBlock("BLNG", c.length.data(), 4), 0u);
            if (!c.buffer.empty()) {
                EXPECT_EQ(riff.MakeBlock("BUFF", c.buffer.data(), static_cast<DWORD>(c.buffer.size())), 0u);
            }
        });
        DR_Custom read = Holding("old");
        // 0 reports the refusal, where a successful Open returns 1.
        EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return read.Open(riff); }), 0);
        EXPECT_EQ(read.GetLength(), 3u);
        EXPECT_EQ(Bytes(read), "old");
    }
}

} // namespace
