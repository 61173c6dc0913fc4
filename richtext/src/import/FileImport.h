// The readers behind the file import: plain text and Windows Write files into a flow at its
// caret, line by line, under the caller's undo mode.
#pragma once

#include "WriteDocument.h"

#include <jvword32/DWord.h>

#include <cstddef>
#include <utility>
#include <span>

struct SELECTTEXT;

namespace fileimport {

// Splits text into lines: a line feed ends a line, with a carriage return before it as part of
// the same line end; a lone carriage return ends one too. Other control characters than the tab
// become blanks, in place. The state carries across chunks, so a carriage return at the end of
// one chunk and a line feed at the start of the next make one line end.
class LineSplitter {
public:
    // emit(start, length, lineEnd) for each line or part of a line in `text`.
    template <class Emit>
    void Feed(char* text, size_t length, Emit&& emit)
    {
        size_t start = 0;
        for (size_t i = 0; i < length; ++i) {
            const char c = text[i];
            if (c == '\n' && std::exchange(m_afterCarriageReturn, false)) {
                start = i + 1;
                continue;
            }
            m_afterCarriageReturn = c == '\r';
            if (c == '\n' || c == '\r') {
                emit(start, i - start, true);
                start = i + 1;
            } else if (static_cast<unsigned char>(c) < ' ' && c != '\t') {
                text[i] = ' ';
            }
        }
        if (start < length)
            emit(start, length - start, false);
    }

private:
    bool m_afterCarriageReturn = false;
};

// How an imported paragraph is set: its alignment (as marks hold it), first-line and left
// indents in the flow's logical units, its list level, and the space before and after it in
// logical units.
struct ParagraphLook {
    int align = 0;
    int firstIndent = 0;
    int leftIndent = 0;
    int listLevel = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    bool operator==(const ParagraphLook&) const = default;
};

// Twips of a document in the flow's logical units.
int TwipsToFlowUnits(DWord& flow, int twips);

// Gives the paragraph the caret stands in the look of an imported first paragraph, as steps
// under `mode`: the alignment through the engine's step, the indents and list level through the
// host's own attribute change (a copy of the mark takes them from the import hooks).
void FormatCaretParagraph(DWord& flow, const ParagraphLook& look, UNDO_MODE mode, void** out);

// Inserts lines into a flow at its caret. A mark begins its paragraph, so a line end becomes a
// paragraph mark only once the line after it is known: a mark with that line's look when it
// differs from the look of the paragraph being written, else a line break (as every line end of
// plain text is). Line ends with no text after them are line breaks. The first line joins the
// caret's paragraph, which takes its look when that is not the plain one.
class FlowWriter {
public:
    FlowWriter(DWord& flow, UNDO_MODE mode, void** out)
        : m_flow(flow)
        , m_mode(mode)
        , m_out(out)
    {
    }
    // Text of a line whose paragraph has `look`.
    void Text(char* text, int length, LOGFONTA* format, const ParagraphLook& look);
    void LineEnd() { ++m_pendingLineEnds; }
    // Puts in the line ends still waiting for text but the last, which ended the file's last line.
    void Finish();
    DWord& Flow() { return m_flow; }

private:
    void PutLineEnds(const ParagraphLook& next);

    DWord& m_flow;
    UNDO_MODE m_mode;
    void** m_out;
    ParagraphLook m_look; // of the paragraph being written
    bool m_atStart = true; // nothing was written yet
    int m_pendingLineEnds = 0;
};

// 1 when something was read; 0 for an empty file or a work buffer under two bytes.
int ImportPlainText(std::span<const uint8_t> bytes, SELECTTEXT& part, FlowWriter& writer);
// Imports the paragraphs of a parsed Write file (or the part's first..last of them).
int ImportWrite(const writefile::Document& doc, const SELECTTEXT& part, FlowWriter& writer);

} // namespace fileimport
