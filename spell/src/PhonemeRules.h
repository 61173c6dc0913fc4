// The letter-to-sound rule table: 384 slots in 27 groups, each group ended by an empty match.
#pragma once

#include <array>
#include <string_view>

namespace spell {

struct PhonemeRule {
    std::string_view left; // what the text before the match must end with; empty: anything
    std::string_view match; // empty: end of the group
    std::string_view right; // what the text after the match must begin with
    std::string_view phonemes; // may be empty (silent)
};

constexpr int kRuleSlots = 384;
extern const std::array<PhonemeRule, kRuleSlots> kPhonemeRules;

} // namespace spell
