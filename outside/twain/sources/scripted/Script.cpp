// Reading the scripted source's script.
#include "Script.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace scripted {

namespace {

// Turns script text into a Script, one directive per line. ParseScript cuts a line at '#', takes
// its first word as the directive and stores the rest; image lines go through ReadImage, which
// drops those it cannot accept. Unknown directives are skipped silently. Products, listings,
// images and caps add up over the script, while a later cancel, fail or lie line replaces the
// earlier one.
constexpr int32_t kMaxSide = 4096;

// Base 0 lets scripts write hex: "0x10" is 16, but "010" is octal and gives 8. A word that is no
// number gives 0.
long Number(const std::string& word)
{
    return std::strtol(word.c_str(), nullptr, 0);
}

std::optional<Pattern> PatternNamed(const std::string& word)
{
    if (word == "ramp")
        return Pattern::Ramp;
    if (word == "checker")
        return Pattern::Checker;
    if (word == "solid")
        return Pattern::Solid;
    return std::nullopt;
}

void ReadImage(std::istringstream& words, Script& script)
{
    long width = 0, height = 0, bits = 0;
    std::string pattern;
    words >> width >> height >> bits >> pattern;
    const std::optional<Pattern> kind = PatternNamed(pattern);
    // A missing or unreadable number ends up as 0 and fails here. The upper limit keeps the
    // largest picture, 4096 * 4096 * 3 = 50331648 bytes, well within 32 bits.
    const bool sizeOk = width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
    if (sizeOk && (bits == 1 || bits == 8 || bits == 24) && kind)
        script.images.push_back({ static_cast<int32_t>(width), static_cast<int32_t>(height),
            static_cast<uint16_t>(bits), *kind });
}

} // namespace

// Tells how many products a given listing shows. Past the end the last entry repeats, and the
// count is held between 0 and the number of products: with 3 products and "listing 1 5", index 0
// gives 1 and each later index gives 3. Without a listing line, all are shown.
size_t Script::ShownAt(size_t listingIndex) const
{
    if (listing.empty())
        return products.size();
    const int shown = listing[std::min(listingIndex, listing.size() - 1)];
    return std::min(products.size(), static_cast<size_t>(std::max(shown, 0)));
}

// The first entry wins when a cap is scripted twice. The pointer leads into caps and is valid only
// while that vector is unchanged.
const ScriptCap* Script::FindCap(uint16_t cap) const
{
    for (const ScriptCap& entry : caps)
        if (entry.cap == cap)
            return &entry;
    return nullptr;
}

Script ParseScript(const std::string& text)
{
    Script script;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string directive;
        if (!(words >> directive))
            continue;
        if (directive == "product") {
            std::string name;
            // The rest of the line is taken whole, so names may contain spaces. The loop below
            // also removes the '\r' of Windows line ends.
            std::getline(words >> std::ws, name);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\r'))
                name.pop_back();
            if (!name.empty())
                script.products.push_back(name);
        } else if (directive == "listing") {
            for (std::string word; words >> word;)
                script.listing.push_back(static_cast<int>(Number(word)));
        } else if (directive == "image") {
            ReadImage(words, script);
        } else if (directive == "cancel") {
            words >> script.cancelAt;
        } else if (directive == "fail") {
            // Read as words, not numbers, so that Number can accept hex.
            std::string at, condition;
            words >> at >> condition;
            script.failAt = static_cast<int>(Number(at));
            script.failCondition = static_cast<uint16_t>(Number(condition));
        } else if (directive == "lie") {
            words >> script.lieAt;
        } else if (directive == "cap") {
            std::string cap, type, value, form;
            words >> cap >> type >> value >> form;
            script.caps.push_back({ static_cast<uint16_t>(Number(cap)), static_cast<uint16_t>(Number(type)),
                static_cast<uint32_t>(Number(value)), form == "enum" });
        }
    }
    return script;
}

} // namespace scripted
