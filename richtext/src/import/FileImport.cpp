#include "FileImport.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/SelectText.h>
#include <win32/GdiText.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace fileimport {

namespace {

constexpr COLORREF kNoColour = 0xFFFFFFFF;

int AlignmentOf(int justification)
{
    constexpr int kAlignments[] = { 0, 6, 2, 0x80 };
    return kAlignments[justification & 3];
}

// Character properties: byte 1 bold, italic and the font number's low six bits; byte 2 the size
// in half points; byte 3 underline; byte 4 the font number's bits 6 to 8.
LOGFONTA FormatOf(const writefile::CharRun& run, const writefile::Document& doc)
{
    const uint8_t* p = run.props;
    LOGFONTA font {};
    font.lfWeight = (p[1] & 1) ? 700 : 0;
    font.lfItalic = (p[1] & 2) ? 1 : 0;
    font.lfHeight = p[2] / 2;
    font.lfUnderline = p[3] & 1;
    const size_t number = (p[1] >> 2) | (size_t(p[4] & 7) << 6);
    if (number < doc.fonts.size()) {
        const writefile::Font& face = doc.fonts[number];
        font.lfPitchAndFamily = face.family;
        const size_t length = std::min(face.name.size(), sizeof(font.lfFaceName) - 1);
        std::memcpy(font.lfFaceName, face.name.data(), length);
    }
    return font;
}

bool ValidBuffer(const SELECTTEXT& part)
{
    return part.buffer && part.size >= 2;
}

} // namespace

int TwipsToFlowUnits(DWord& flow, int twips)
{
    DProcessor* view = flow.GetProcessor(flow.GetCurrentProcessorID());
    return view ? view->FPtoLP(twips) / 20 : twips / 20;
}

void FormatCaretParagraph(DWord& flow, const ParagraphLook& look, UNDO_MODE mode, void** out)
{
    DPoint at = flow.GetCaretPosition();
    DHardBreak* mark = at.GetHardBreak();
    if (!mark || IsPieceKind(mark->GetType(), PIECE_CLOSING))
        return;
    DPoint end = at;
    at.ParaAlignTo(end, look.align, mode, out);
    std::unique_ptr<DPiece> copy(mark->Copy());
    auto& formatted = static_cast<DHardBreak&>(*copy);
    formatted.ImportIndent(look.firstIndent, look.leftIndent);
    formatted.ImportListLevel(look.listLevel);
    formatted.ImportSpacing(look.spaceBefore, look.spaceAfter);
    if (void* attributes = formatted.GetAttr()) {
        mark->SetAttr(attributes, mode, out);
        formatted.FreeAttr(attributes);
    }
}

void FlowWriter::Text(char* text, int length, LOGFONTA* format, const ParagraphLook& look)
{
    if (length <= 0)
        return;
    if (std::exchange(m_atStart, false) && m_pendingLineEnds == 0 && !(look == m_look)) {
        FormatCaretParagraph(m_flow, look, m_mode, m_out);
        m_look = look;
    }
    PutLineEnds(look);
    m_flow.InsertFormattedText(text, length, format, kNoColour, m_mode, m_out);
}

void FlowWriter::Finish()
{
    // The file's last line end ends its last line; it begins no empty line after it.
    if (m_pendingLineEnds > 0)
        --m_pendingLineEnds;
    PutLineEnds(m_look);
}

void FlowWriter::PutLineEnds(const ParagraphLook& next)
{
    for (; m_pendingLineEnds > 0; --m_pendingLineEnds) {
        if (m_pendingLineEnds > 1 || next == m_look) {
            m_flow.CreatePiece(PIECE_LINE_BREAK, nullptr, m_mode, m_out);
            continue;
        }
        m_flow.CreatePiece(PIECE_PARAGRAPH, nullptr, m_mode, m_out);
        m_flow.SetParaAlign(next.align, 0, m_mode, m_out);
        // The mark is the import's own: the hooks set it, and undoing the import removes it.
        if (DHardBreak* mark = m_flow.GetCaretPosition().GetHardBreak()) {
            mark->ImportIndent(next.firstIndent, next.leftIndent);
            mark->ImportListLevel(next.listLevel);
            mark->ImportSpacing(next.spaceBefore, next.spaceAfter);
        }
        m_look = next;
    }
}

int ImportPlainText(std::span<const uint8_t> bytes, SELECTTEXT& part, FlowWriter& writer)
{
    if (bytes.empty() || !ValidBuffer(part))
        return 0;
    LineSplitter lines;
    const size_t chunkSize = size_t(part.size) - 1;
    for (size_t at = 0; at < bytes.size(); at += chunkSize) {
        const size_t length = std::min(chunkSize, bytes.size() - at);
        std::memcpy(part.buffer, bytes.data() + at, length);
        char* chunk = part.buffer;
        lines.Feed(chunk, length, [&](size_t start, size_t lineLength, bool lineEnd) {
            writer.Text(chunk + start, int(lineLength), nullptr, ParagraphLook {});
            if (lineEnd)
                writer.LineEnd();
        });
    }
    writer.Finish();
    return 1;
}

int ImportWrite(const writefile::Document& doc, const SELECTTEXT& part, FlowWriter& writer)
{
    if (!ValidBuffer(part))
        return 0;
    uint32_t first = 0;
    uint32_t last = uint32_t(doc.text.size());
    if (part.last > part.first) {
        first = part.first;
        last = std::min<uint32_t>(part.last, last);
    }
    LineSplitter lines;
    for (const writefile::Paragraph& paragraph : doc.paragraphs) {
        if (paragraph.picture || paragraph.end <= first || paragraph.begin >= last)
            continue;
        writefile::Paragraph cut = paragraph;
        cut.begin = std::max(cut.begin, first);
        cut.end = std::min(cut.end, last);
        std::string text = doc.ParagraphText(cut);
        const ParagraphLook look { AlignmentOf(paragraph.justification),
            TwipsToFlowUnits(writer.Flow(), paragraph.firstIndent),
            TwipsToFlowUnits(writer.Flow(), paragraph.leftIndent) };
        lines.Feed(text.data(), text.size(), [&](size_t start, size_t length, bool lineEnd) {
            // One insert per character run the line crosses.
            for (size_t at = start; at < start + length;) {
                const writefile::CharRun run = doc.RunAt(uint32_t(cut.begin + at));
                const size_t runEnd = std::min<size_t>(run.end - cut.begin, start + length);
                LOGFONTA format = FormatOf(run, doc);
                writer.Text(text.data() + at, int(runEnd - at), &format, look);
                at = runEnd;
            }
            if (lineEnd)
                writer.LineEnd();
        });
    }
    writer.Finish();
    return 1;
}

} // namespace fileimport
