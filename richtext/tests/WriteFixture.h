// Builds small Windows Write files for the import tests: a header page, the text, the character
// and paragraph property pages (a few runs a page, so that files have several) and a font table.
#pragma once

#include <testkit/FileBytes.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testhost {

struct WriteFixture {
    // A run up to `end` (a character index), with its property record (empty: the defaults).
    struct Run {
        uint32_t end = 0;
        std::vector<uint8_t> record;
    };
    std::string text;
    std::vector<Run> characterRuns;
    std::vector<Run> paragraphRuns;
    std::vector<std::pair<uint8_t, std::string>> fonts; // family, name
    size_t runsPerPage = 2;

    static constexpr size_t kPage = 128;

    std::vector<uint8_t> Build() const
    {
        std::vector<uint8_t> file(kPage);
        const uint32_t textEnd = uint32_t(kPage + text.size());
        file.insert(file.end(), text.begin(), text.end());
        file.resize((file.size() + kPage - 1) / kPage * kPage);
        AddPropertyPages(file, characterRuns);
        const size_t paragraphPage = file.size() / kPage;
        AddPropertyPages(file, paragraphRuns);
        const size_t fontPage = file.size() / kPage;
        AddFontTable(file);
        Put16(file, 0, 0xBE31);
        Put16(file, 4, 0xAB00);
        Put32(file, 14, textEnd);
        Put16(file, 18, uint16_t(paragraphPage));
        Put16(file, 20, uint16_t(fontPage));
        Put16(file, 24, uint16_t(fontPage));
        Put16(file, 26, uint16_t(fontPage));
        Put16(file, 28, uint16_t(fontPage));
        Put16(file, 96, uint16_t(file.size() / kPage));
        return file;
    }

    // The header's and the pages' fields, least significant byte first.
    static constexpr auto Put16 = testkit::PatchLE<uint16_t, std::vector<uint8_t>>;
    static constexpr auto Put32 = testkit::PatchLE<uint32_t, std::vector<uint8_t>>;

private:
    // Run records from offset 4, property records after them.
    void AddPropertyPages(std::vector<uint8_t>& file, const std::vector<Run>& runs) const
    {
        uint32_t begin = 0;
        for (size_t first = 0; first < runs.size(); first += runsPerPage) {
            const size_t page = file.size();
            file.resize(page + kPage);
            const size_t count = std::min(runsPerPage, runs.size() - first);
            Put32(file, page, uint32_t(kPage + begin));
            size_t record = 4 + 6 * count;
            for (size_t i = 0; i < count; ++i) {
                const Run& run = runs[first + i];
                Put32(file, page + 4 + 6 * i, uint32_t(kPage + run.end));
                if (run.record.empty()) {
                    Put16(file, page + 8 + 6 * i, 0xFFFF);
                    continue;
                }
                Put16(file, page + 8 + 6 * i, uint16_t(record - 4));
                file[page + record] = uint8_t(run.record.size());
                std::copy(run.record.begin(), run.record.end(), file.begin() + page + record + 1);
                record += 1 + run.record.size();
            }
            begin = runs[first + count - 1].end;
            file[page + 127] = uint8_t(count);
        }
    }

    void AddFontTable(std::vector<uint8_t>& file) const
    {
        const size_t page = file.size();
        file.resize(page + kPage);
        Put16(file, page, uint16_t(fonts.size()));
        size_t at = page + 2;
        for (const auto& [family, name] : fonts) {
            Put16(file, at, uint16_t(1 + name.size() + 1));
            file[at + 2] = family;
            std::copy(name.begin(), name.end(), file.begin() + at + 3);
            at += 2 + 1 + name.size() + 1;
        }
    }
};

} // namespace testhost
