// Compares code-page text character by character, double-byte characters as 16-bit units.
#pragma once

#include "CodePageTables.h"

#include <cstddef>

namespace kernel {

enum class CaseRule { Exact, Fold };

// -1, 0 or 1. Fold compares single-byte characters through the page's lower-case table.
// `limit` bounds the bytes read from each string.
int CompareText(const CodePage& page, const BYTE* a, const BYTE* b, CaseRule rule,
    size_t limit = static_cast<size_t>(-1));

// Among strings that compare equal under Fold: -1 when a's first differing character is the
// lower-case one, 1 when b's is, else the order of the first differing units.
int CompareCaseTie(const CodePage& page, const BYTE* a, const BYTE* b);

} // namespace kernel
