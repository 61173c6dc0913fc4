// Fuzz target for the text line's library files: the input's last byte chooses a colour-set or
// an effect file, the rest is the file, put in its library folder and listed. An entry that was
// read must save under another name and read back the same.
#include <zqtext32/TextLibraries.h>

#include <pravane/kernel/Modules.h>

#include <FuzzInput.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// The program folder the libraries live beside, made once for the run.
const fuzz::ScratchFolder& ProgramFolder()
{
    static const fuzz::ScratchFolder folder("fuzz_text_libraries");
    static const bool made = [] {
        std::filesystem::create_directories(folder.File("Library/TextColor Library"));
        std::filesystem::create_directories(folder.File("Library/Effects Library"));
        kernel::SetProgramPathForTests(folder.File("zq"));
        return true;
    }();
    (void)made;
    return folder;
}

template <class Entry>
const Entry* Find(const zqtext32::LibraryListing<Entry>& listing, const char* name)
{
    for (const Entry& entry : listing.entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

void ColorSets(const fuzz::ScratchFolder& folder, std::span<const uint8_t> file)
{
    if (!fuzz::WriteWholeFile(folder.File("Library/TextColor Library/Input"), file))
        std::abort();
    const auto listing = zqtext32::ReadColorSets();
    if (const zqtext32::ColorSetEntry* read = Find(listing, "Input")) {
        const zqtext32::ColorSet colors = read->colors;
        if (zqtext32::SaveColorSet("Copy", colors, zqtext32::SaveMode::Replace)
            != zqtext32::LibraryResult::Ok)
            std::abort();
        const auto reread = zqtext32::ReadColorSets();
        const zqtext32::ColorSetEntry* again = Find(reread, "Copy");
        if (!again || again->colors != colors)
            std::abort();
    }
}

void Effects(const fuzz::ScratchFolder& folder, std::span<const uint8_t> file)
{
    if (!fuzz::WriteWholeFile(folder.File("Library/Effects Library/Input"), file))
        std::abort();
    const auto listing = zqtext32::ReadEffects();
    if (const zqtext32::EffectEntry* read = Find(listing, "Input")) {
        const tagEFFECT effect = read->effect;
        if (zqtext32::SaveEffect("Copy", effect, zqtext32::SaveMode::Replace) != zqtext32::LibraryResult::Ok)
            std::abort();
        const auto reread = zqtext32::ReadEffects();
        const zqtext32::EffectEntry* again = Find(reread, "Copy");
        if (!again || std::memcmp(&again->effect, &effect, sizeof effect) != 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::ScratchFolder& folder = ProgramFolder();
    fuzz::FuzzInput input(data, size);
    if (input.TakeByte() % 2 == 0)
        ColorSets(folder, input.Rest());
    else
        Effects(folder, input.Rest());
    return 0;
}
