// The string atom table for registered messages and clipboard formats.
#include "windows/Atoms.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace user {

namespace {

constexpr UINT kFirstAtom = 0xC000;
constexpr UINT kLastAtom = 0xFFFF;
constexpr size_t kMaxNameLength = 255;

std::mutex g_mutex;
struct Atom {
    std::string name; // as first registered
    std::string key; // upper-cased for lookup
};
std::vector<Atom> g_names; // index + kFirstAtom is the atom

} // namespace

std::string UpperAscii(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
        [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return out;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return UpperAscii(a) == UpperAscii(b);
}

UINT AddStringAtom(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameLength)
        return 0;
    const std::string key = UpperAscii(name);
    std::lock_guard lock(g_mutex);
    auto it = std::find_if(g_names.begin(), g_names.end(), [&](const Atom& atom) { return atom.key == key; });
    if (it != g_names.end())
        return kFirstAtom + static_cast<UINT>(it - g_names.begin());
    if (g_names.size() > kLastAtom - kFirstAtom)
        return 0;
    g_names.push_back({ std::string(name), key });
    return kFirstAtom + static_cast<UINT>(g_names.size() - 1);
}

std::optional<std::string> StringAtomName(UINT atom)
{
    std::lock_guard lock(g_mutex);
    if (atom < kFirstAtom || atom - kFirstAtom >= g_names.size())
        return std::nullopt;
    return g_names[atom - kFirstAtom].name;
}

} // namespace user
