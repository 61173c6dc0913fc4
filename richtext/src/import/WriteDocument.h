// The parts of a Windows Write file that the importers use: the text, its paragraphs with their
// alignment and kind, its character runs and the font table. Parsing bounds every page, offset
// and count by the file; a damaged file is reported and gives nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace writefile {

constexpr size_t kPageSize = 128;
constexpr size_t kCharPropsSize = 6;
constexpr size_t kParaPropsSize = 78;

// True when the file starts as a Write file does (identifier and tool word).
bool HasWriteHeader(std::span<const uint8_t> bytes);

// Character ranges count from the first text character.
struct CharRun {
    uint32_t begin = 0;
    uint32_t end = 0;
    uint8_t props[kCharPropsSize] {};
};

struct Paragraph {
    uint32_t begin = 0;
    uint32_t end = 0;
    int justification = 0; // 0 left, 1 centred, 2 right, 3 justified
    int rightIndent = 0, leftIndent = 0, firstIndent = 0; // twips; the first line's from the left
    bool headerOrFooter = false;
    bool picture = false;
};

struct Font {
    uint8_t family = 0;
    std::string name;
};

struct Document {
    std::string text;
    std::vector<Paragraph> paragraphs; // sorted, not overlapping
    std::vector<CharRun> runs; // sorted, not overlapping; characters outside use the defaults
    std::vector<Font> fonts; // by font number

    // The default character properties.
    static CharRun DefaultRun();
    // The run that holds `at`, or the defaults up to the next run.
    CharRun RunAt(uint32_t at) const;
    // A paragraph's text as the importers take it: the page-number placeholder of header and
    // footer paragraphs becomes a blank.
    std::string ParagraphText(const Paragraph& paragraph) const;
};

std::optional<Document> Parse(std::span<const uint8_t> bytes);

} // namespace writefile
