// The source dialog's record: the registry cache of source names and the applied choice.
#include "TwainSourceList.h"

#include <imagingkit/TwainAddOn.h>
#include <jv32/Settings.h>

#include <win32/Memory.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace jvimage32 {

namespace {

constexpr ULONG kSlotSize = sizeof(TW_STR32);
// A stored count past this is not believed: the stale names it would delete are left.
constexpr int kMaxCachedNames = 1024;

std::string CachedNameValue(int index)
{
    char value[32];
    std::snprintf(value, sizeof value, "TWdsn%d", index);
    return value;
}

// A 34-byte slot's name, cut at byte 33 whatever the source put there.
std::string SlotName(const char* slot)
{
    return std::string(slot, strnlen(slot, kSlotSize - 1));
}

} // namespace

int StoredAcquiringMode()
{
    int mode = 0;
    ReadDialogKey(kTwainSection, kAcquiringModeValue, mode, HKEY_PRODUCT_USER);
    return mode;
}

SourceDialogRecord::SourceDialogRecord(SourceDialogKind kind, CTwain* twain, HWND active)
    : m_twain(twain)
    , m_kind(kind)
    , m_active(active)
{
    ReadDialogKey(kTwainSection, kSelectedValue, m_selected, HKEY_PRODUCT_USER);
    ReadDialogKey(kTwainSection, kAcquiringModeValue, m_acquiringMode, HKEY_PRODUCT_USER);
    RefreshList();
    ApplySelection();
}

void SourceDialogRecord::RefreshList()
{
    int cached = Count();
    ReadDialogKey(kTwainSection, kCountValue, cached, HKEY_PRODUCT_USER);
    if (cached != 0) {
        DeleteDialogKey(kTwainSection, kCountValue, HKEY_PRODUCT_USER);
        for (int i = 0; i < std::min(cached, kMaxCachedNames); ++i)
            DeleteDialogKey(kTwainSection, CachedNameValue(i).c_str(), HKEY_PRODUCT_USER);
    }
    m_names.clear();
    if (m_twain)
        ListThroughTwain();
    else
        ListThroughAddOn();
    if (m_names.empty())
        return;
    WriteDialogKey(kTwainSection, kCountValue, Count(), HKEY_PRODUCT_USER);
    for (int i = 0; i < Count(); ++i) {
        char slot[kSlotSize] = {};
        std::memcpy(slot, m_names[static_cast<size_t>(i)].data(), m_names[static_cast<size_t>(i)].size());
        WriteDialogKey(kTwainSection, CachedNameValue(i).c_str(), static_cast<void*>(slot), kSlotSize,
            HKEY_PRODUCT_USER);
    }
    // A stored index out of the list, also a negative one, is brought into it.
    m_selected = std::clamp(m_selected, 0, Count() - 1);
}

void SourceDialogRecord::ListThroughTwain()
{
    int count = 0;
    HGLOBAL list = m_twain->GetSourceIdList(&count, nullptr);
    if (!list)
        return;
    const auto* ids = static_cast<const TW_IDENTITY*>(GlobalLock(list));
    const size_t listed
        = std::min(static_cast<size_t>(std::max(count, 0)), GlobalSize(list) / sizeof(TW_IDENTITY));
    for (size_t i = 0; ids && i < listed; ++i)
        m_names.push_back(SlotName(ids[i].ProductName));
    GlobalUnlock(list);
    GlobalFree(list);
}

void SourceDialogRecord::ListThroughAddOn()
{
    int count = 0;
    if (TwainListSources(m_active, nullptr, 0, &count) != 0 || count <= 0)
        return;
    // The fill is told the room there is: the list may have grown since it was counted.
    std::vector<char> slots(static_cast<size_t>(count + 1) * kSlotSize, '\0');
    int filled = 0;
    m_error = TwainListSources(m_active, slots.data(), count, &filled);
    for (int i = 0; i < std::clamp(filled, 0, count); ++i)
        m_names.push_back(SlotName(slots.data() + static_cast<size_t>(i) * kSlotSize));
}

void SourceDialogRecord::ApplySelection()
{
    if (m_names.empty()) {
        if (m_twain)
            m_twain->SetSelectedSource(nullptr, nullptr);
        return;
    }
    const std::string& name = NameAt(std::clamp(m_selected, 0, Count() - 1));
    if (m_twain)
        m_twain->SetSelectedSource(name.c_str(), nullptr);
    else
        m_error = TwainSelectByName(m_active, name.c_str());
}

void SourceDialogRecord::StoreChoices() const
{
    WriteDialogKey(kTwainSection, kSelectedValue, m_selected, HKEY_PRODUCT_USER);
    WriteDialogKey(kTwainSection, kAcquiringModeValue, m_acquiringMode, HKEY_PRODUCT_USER);
}

} // namespace jvimage32
