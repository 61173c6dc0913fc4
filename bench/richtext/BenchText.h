// The text of the benchmarks' large flow: 10,000 paragraphs of 100 bytes each, about 1 MB.
#pragma once

#include <string>

constexpr int kParagraphs = 10000;

inline std::string ParagraphText(int i)
{
    std::string text = "Paragraph " + std::to_string(i) + " holds a few words of text";
    while (text.size() < 100)
        text += " and more";
    return text.substr(0, 100);
}
