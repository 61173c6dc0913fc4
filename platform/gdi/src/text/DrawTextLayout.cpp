// DrawText's line layout.
#include "DrawTextLayout.h"

namespace gdi {
namespace {

struct Paragraph {
    std::string text;
    int underline = -1;
};

// "&x" underlines x (the last such character wins), "&&" is one ampersand, a final "&" shows
// nothing.
Paragraph ResolvePrefixes(std::string_view raw, UINT format)
{
    Paragraph p;
    if (format & DT_NOPREFIX) {
        p.text = raw;
        return p;
    }
    p.text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            p.text += raw[i];
            continue;
        }
        if (++i >= raw.size())
            break;
        if (raw[i] != '&')
            p.underline = static_cast<int>(p.text.size());
        p.text += raw[i];
    }
    return p;
}

std::vector<std::string_view> SplitParagraphs(std::string_view text, UINT format)
{
    std::vector<std::string_view> out;
    if (format & DT_SINGLELINE) {
        out.push_back(text);
        return out;
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        out.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        out.push_back(text.substr(start));
    return out;
}

// Start of the character before `end` in a line of mixed single- and double-byte characters.
size_t PreviousCharStart(std::string_view line, size_t end, const DrawTextMeasure& measure)
{
    size_t i = 0, previous = 0;
    while (i < end) {
        previous = i;
        i += measure.isLeadByte(static_cast<BYTE>(line[i])) && i + 1 < end ? 2 : 1;
    }
    return previous;
}

void AddEllipsis(DrawTextLine& line, UINT format, int rectWidth, const DrawTextMeasure& measure)
{
    static constexpr std::string_view kEllipsis = "...";
    size_t keep = line.text.size();
    std::string candidate;
    while (keep > 0) {
        keep = PreviousCharStart(line.text, keep, measure);
        candidate = line.text.substr(0, keep);
        candidate += kEllipsis;
        if (ForEachTextSegment(candidate, format, measure, [](std::string_view, int) {}) <= rectWidth)
            break;
    }
    if (keep == 0)
        candidate = kEllipsis;
    if (line.underline >= static_cast<int>(keep))
        line.underline = -1;
    line.text = std::move(candidate);
}

} // namespace

int ForEachTextSegment(std::string_view line, UINT format, const DrawTextMeasure& measure,
    const std::function<void(std::string_view, int)>& fn)
{
    if (!(format & DT_EXPANDTABS)) {
        fn(line, 0);
        return measure.width(line);
    }
    const int tab = measure.tabWidth > 0 ? measure.tabWidth : 1;
    int x = 0;
    size_t start = 0;
    while (true) {
        size_t end = line.find('\t', start);
        std::string_view piece
            = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!piece.empty()) {
            fn(piece, x);
            x += measure.width(piece);
        }
        if (end == std::string_view::npos)
            return x;
        x = (x / tab + 1) * tab;
        start = end + 1;
    }
}

std::vector<DrawTextLine> LayoutDrawText(
    std::string_view text, UINT format, int rectWidth, const DrawTextMeasure& measure)
{
    auto widthOf = [&](std::string_view s) {
        return ForEachTextSegment(s, format, measure, [](std::string_view, int) {});
    };
    const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    std::vector<DrawTextLine> lines;
    for (std::string_view raw : SplitParagraphs(text, format)) {
        Paragraph p = ResolvePrefixes(raw, format);
        const std::string_view s = p.text;
        size_t pos = 0;
        do {
            // Greedy: take words while the line fits; a word wider than the rectangle stands alone.
            size_t lineEnd = pos, next = s.size();
            bool any = false;
            for (size_t i = pos; i < s.size();) {
                size_t wordEnd = i;
                while (wordEnd < s.size() && s[wordEnd] != ' ')
                    ++wordEnd;
                size_t spaceEnd = wordEnd;
                while (spaceEnd < s.size() && s[spaceEnd] == ' ')
                    ++spaceEnd;
                if (wrap && any && widthOf(s.substr(pos, wordEnd - pos)) > rectWidth) {
                    next = i;
                    break;
                }
                any = true;
                lineEnd = wrap ? wordEnd : s.size();
                i = spaceEnd;
                if (!wrap)
                    break;
            }
            if (!wrap || lineEnd == s.size())
                lineEnd = s.size();
            DrawTextLine line;
            line.text = s.substr(pos, lineEnd - pos);
            if (p.underline >= static_cast<int>(pos) && p.underline < static_cast<int>(lineEnd))
                line.underline = p.underline - static_cast<int>(pos);
            line.width = widthOf(line.text);
            if ((format & DT_END_ELLIPSIS) && line.width > rectWidth) {
                AddEllipsis(line, format, rectWidth, measure);
                line.width = widthOf(line.text);
            }
            lines.push_back(std::move(line));
            pos = next;
        } while (pos < s.size());
    }
    return lines;
}

} // namespace gdi
