// The RTF reader's shapes (\shp, \shpgrp), drawing objects (\do) and embedded objects (\object).
// Their properties and data are read past. The text of a text box (\shptxt) or drawing object
// (\dptxbxtext) is read as paragraphs of their own where it is anchored (one first in its
// paragraph is anchored to it: its text is held and read after the paragraph), and then the \shprslt
// after it, which repeats it for readers that take no shapes, is skipped; a shape without text
// gives its \shprslt. An embedded object gives its \result, picture or text, as if it stood there
// alone. One that gives nothing (no text, result or picture, kept or counted) is counted as a
// drawing or an embedded object left out.
#include "RtfKeywords.h"
#include "RtfReader.h"

#include <climits>
#include <numeric>
#include <utility>

namespace richtext {

namespace {

uint64_t PicturesCounted(const ImportReport& report)
{
    return std::accumulate(report.picturesLeftOut.begin(), report.picturesLeftOut.end(), uint64_t(0),
        [](uint64_t sum, const PicturesLeftOut& p) { return sum + p.count; });
}

} // namespace

bool RtfReader::EnterFrame(int id, State& state)
{
    // Each begins its own group: the word is the group's first.
    if (!m_wordFirstInGroup)
        return false;
    switch (id) {
    case RTF_SHP:
    case RTF_SHPGRP:
    case RTF_DO:
    case RTF_OBJECT:
        OpenFrame(id == RTF_OBJECT, state);
        return true;
    default:
        return false;
    }
}

void RtfReader::OpenFrame(bool object, State& state)
{
    if (m_unpushedDepth > 0)
        return; // its group shares its parent's state: read on as that
    const size_t group = m_groups.size() - 1;
    if (m_frames.empty() || m_frames.back().group != group) {
        FlushRun(); // the text before it is not its own
        m_frames.push_back({ group, object, 0, false, m_inserted, PicturesCounted(m_losses) });
    }
    state.destination = Destination::Drawing;
}

void RtfReader::ActInDrawing(int id, State& state)
{
    const Frame& frame = m_frames.back();
    switch (id) {
    case RTF_SHP:
    case RTF_SHPGRP:
    case RTF_DO:
    case RTF_OBJECT:
        EnterFrame(id, state); // a shape of a group shape
        break;
    case RTF_SHPTXT:
    case RTF_DPTXBXTEXT:
        if (!frame.object && !HoldFrameText(id))
            BeginFrameText(state);
        break;
    case RTF_SHPRSLT:
        state.destination = frame.textRead ? Destination::Skipped : Destination::Body;
        KeepTableAround(state);
        break;
    case RTF_RESULT:
        if (frame.object)
            state.destination = Destination::Body;
        KeepTableAround(state);
        break;
    default:
        break;
    }
}

void RtfReader::BeginFrameText(State& state)
{
    Frame& frame = m_frames.back();
    state.destination = Destination::Body;
    // The text stands in the cell its box is anchored in (tables that ended before the box end
    // now); the box's own tables count their depths from there.
    EnterContent();
    state.tableBase = state.tableDepth = std::max(state.tableDepth, static_cast<int>(ContentDepth()));
    KeepTableAround(state);
    frame.textRead = true;
    if (frame.textGroup == 0)
        frame.textGroup = m_groups.size() - 1;
    // The paragraph the box is anchored in ends before the box's text.
    if (ParagraphHasContent())
        EndParagraph();
}

bool RtfReader::HoldFrameText(int id)
{
    // A frame first in its paragraph is anchored to it: its text follows the paragraph's. One
    // inside a paragraph's text stands where it is (anchored as a character).
    if (!m_wordFirstInGroup || ParagraphHasContent() || m_dropped + m_position < m_replayEnd)
        return false;
    // The text's group, up to the brace that closes it; a group cut short is read as it comes.
    size_t at = m_position;
    for (int depth = 0;; ++at) {
        if (!InputHolds(at))
            return false;
        const char c = m_input[at];
        if (c == '\\') {
            ++at; // the escaped character, or the first letter of a word
            if (InputHolds(at + 3) && m_input.compare(at, 3, "bin") == 0 && !IsAsciiLetter(m_input[at + 3])) {
                size_t digits = at + 3;
                long long count = 0;
                while (InputHolds(digits) && IsAsciiDigit(m_input[digits]) && count < INT_MAX)
                    count = count * 10 + (m_input[digits++] - '0');
                at = digits + (InputHolds(digits) && m_input[digits] == ' ' ? 1 : 0)
                    + static_cast<size_t>(count) - 1;
            }
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && depth-- == 0) {
            break;
        }
    }
    const bool shape = id == RTF_SHPTXT;
    m_heldFrameText += shape ? R"({\shp{\*\shpinst{\shptxt )" : R"({\*\do{\dptxbxtext )";
    m_heldFrameText.append(m_input, m_position, at - m_position);
    m_heldFrameText += shape ? "}}}" : "}}";
    m_position = at; // the group closes as it would have
    for (Frame& frame : m_frames)
        frame.textRead = true; // the text is given, and the shapes holding it gave it
    return true;
}

void RtfReader::ReplayHeldFrameText(std::string_view before)
{
    std::string replay = std::exchange(m_heldFrameText, {});
    replay += before;
    m_input.insert(m_position, replay);
    m_replayEnd = m_dropped + m_position + replay.size();
    m_replayed += replay.size();
}

void RtfReader::CloseFrameGroup()
{
    const size_t closing = m_groups.size() - 1;
    Frame& frame = m_frames.back();
    if (closing == frame.textGroup) {
        // What follows the box's text begins a paragraph of its own.
        EndFrameTables();
        if (ParagraphHasContent())
            EndParagraph();
        frame.textGroup = 0;
    }
    if (closing != frame.group)
        return;
    FlushRun();
    SettleShapePicture();
    const uint64_t pictures = PicturesCounted(m_losses);
    if (!frame.textRead && m_inserted == frame.insertedAt && pictures == frame.picturesAt)
        m_losses.AddTextLeftOut(frame.object ? ImportTextKind::EmbeddedObject : ImportTextKind::Drawing);
    m_frames.pop_back();
}

} // namespace richtext
