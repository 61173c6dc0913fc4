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

// Inserts lines into a flow: text at the caret, and at each line end a line break while the
// alignment stays that of the last paragraph mark inserted, else a new paragraph mark with the
// alignment. Each import starts from alignment 0.
class FlowWriter {
public:
    FlowWriter(DWord& flow, UNDO_MODE mode, void** out)
        : m_flow(flow)
        , m_mode(mode)
        , m_out(out)
    {
    }
    void Text(char* text, int length, LOGFONTA* format);
    void LineEnd(int align);

private:
    DWord& m_flow;
    UNDO_MODE m_mode;
    void** m_out;
    int m_lastAlign = 0;
};

// 1 when something was read; 0 for an empty file or a work buffer under two bytes.
int ImportPlainText(std::span<const uint8_t> bytes, SELECTTEXT& part, FlowWriter& writer);
// Imports the paragraphs of a parsed Write file (or the part's first..last of them).
int ImportWrite(const writefile::Document& doc, const SELECTTEXT& part, FlowWriter& writer);

} // namespace fileimport
