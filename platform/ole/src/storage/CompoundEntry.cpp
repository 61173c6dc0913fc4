#include "storage/CompoundEntry.h"

#include <algorithm>

namespace ole {
namespace {

// Upper case for ordering names: ASCII and Latin-1 letters, which is what element names use.
char16_t UpperUnit(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return c - (u'a' - u'A');
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    return c;
}

} // namespace

bool EntryNameLess::operator()(std::u16string_view a, std::u16string_view b) const
{
    if (a.size() != b.size())
        return a.size() < b.size();
    for (size_t i = 0; i < a.size(); ++i) {
        const char16_t ua = UpperUnit(a[i]);
        const char16_t ub = UpperUnit(b[i]);
        if (ua != ub)
            return ua < ub;
    }
    return false;
}

bool IsValidEntryName(std::u16string_view name)
{
    if (name.empty() || name.size() > kMaxEntryNameUnits)
        return false;
    return std::none_of(name.begin(), name.end(),
        [](char16_t c) { return c == u'/' || c == u'\\' || c == u':' || c == u'!' || c == 0; });
}

std::shared_ptr<CompoundEntry> CompoundEntry::DeepCopy() const
{
    auto copy = std::make_shared<CompoundEntry>();
    copy->type = type;
    copy->name = name;
    copy->clsid = clsid;
    copy->stateBits = stateBits;
    copy->data = data;
    copy->stored = stored; // the runs are shared: their bytes never change
    for (const auto& [childName, child] : children)
        copy->children.emplace(childName, child->DeepCopy());
    return copy;
}

void CompoundEntry::TakeContents(CompoundEntry&& other)
{
    clsid = other.clsid;
    stateBits = other.stateBits;
    data = std::move(other.data);
    stored = std::move(other.stored);
    children = std::move(other.children);
}

bool CompoundEntry::Materialize()
{
    if (!stored)
        return true;
    std::vector<uint8_t> bytes(stored->size);
    if (!stored->Read(0, bytes))
        return false;
    data = std::move(bytes);
    stored.reset();
    return true;
}

std::shared_ptr<CompoundEntry> MakeRootEntry()
{
    auto root = std::make_shared<CompoundEntry>();
    root->type = EntryType::Root;
    root->name = u"Root Entry";
    return root;
}

} // namespace ole
