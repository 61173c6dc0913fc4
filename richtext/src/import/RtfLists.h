// Lists of imported RTF: the markers given to paragraph marks (RtfReader's list members are
// defined in RtfLists.cpp), and the numbers as the writer showed them. The engine counts a list on from its
// first number, so an item keeps the value it was shown with as its start value only where
// counting would not give it: at the first item of a list, and where the writer's numbers jump
// or start again.
#pragma once

#include <string_view>
#include <vector>

class DHardBreak;

namespace richtext {

class ListNumbers {
public:
    // A paragraph at list level `level` was read: its mark carries the marker the host made of
    // `shown` (the marker's text), or none when `shown` is empty.
    void Take(DHardBreak& mark, int level, std::string_view shown);

private:
    struct Count {
        int format = 0; // 0: no list runs at the level
        int value = 0;
    };
    std::vector<Count> m_levels;
};

// The value of a numeral written in a number format (DNumber::GetFormat); 0 when it is none.
int NumeralValue(std::string_view numeral, int format);

} // namespace richtext
