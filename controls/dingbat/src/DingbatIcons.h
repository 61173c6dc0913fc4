// The icons and names behind the picker: icon i is resource kFirstIcon + i and its name is
// string i + 1 of the library's own table; string kEmptyName stands for a missing name.
#pragma once

#include <windows.h>

#include <string>

namespace dingbat {

constexpr int kIconCount = 41;
constexpr int kFirstIcon = 553;
constexpr UINT kEmptyName = 42;
// Names are cut to this many characters.
constexpr size_t kLongestName = 255;

bool IsIcon(int index);
// Icon `index` as found along the resource chain (the current resource module first); null
// for an index outside the icons.
HICON LoadDingbatIcon(int index);
// String `id` of the library's table, cut to kLongestName; empty when there is none.
std::string NameString(UINT id);

} // namespace dingbat
