// The host's flow: it makes the host's pieces, takes imported text and pictures, keeps the undo
// frames handed to it without a view, and stores its content as blocks.
#pragma once

#include <wordhost/ParagraphMark.h>
#include <wordhost/Pieces.h>
#include <wordhost/TextRun.h>

#include <jvword32/DUndo.h>
#include <jvword32/DWord.h>

#include <memory>
#include <string>
#include <vector>

namespace kernel {
class FirstCorruption;
}

namespace wordhost {

// What a flow's last Open met that it could not take whole.
struct ReadReport {
    // What stopped the read and what it cost; empty when nothing did.
    std::string damage;
    // Blocks and pieces it does not know, passed over beside whole ones, and values kept as stored
    // but laid out otherwise (its table cells' too).
    std::vector<std::string> passedOver;
    // Known blocks of another size than their writer gives them, in the pieces read (its table
    // cells' too): what they hold was not read as stored, so nothing is to be written from the read.
    std::vector<std::string> oddBlocks;
    // The pieces read before any damage.
    int piecesRead = 0;
};

class Flow : public DWord {
public:
    Flow() = default;
    // A copy takes content and the engine's settings, not the frames this flow received.
    Flow(const Flow& other)
        : DWord(other)
    {
    }
    Flow& operator=(const Flow& other)
    {
        DWord::operator=(other);
        return *this;
    }
    // Fills the rectangle with the background colour.
    void DrawBackground(HDC dc, int technology, RECT* rect) override;
    int IsTransparent() override { return 0; }
    void Reserved6() override { }
    int CanBlitScroll() override { return blitScroll; }
    int GetLeftMargin() override { return margins.left; }
    int GetTopMargin() override { return margins.top; }
    int GetRightMargin() override { return margins.right; }
    int GetBottomMargin() override { return margins.bottom; }
    void* GetNewFormat() override { return new TextFormat(DefaultFormat()); }
    void FreeAttr(void* attributes, int) override { delete static_cast<TextFormat*>(attributes); }
    void SetUndoFrame(DUndoFrame* frame, void** out) override;
    using DWord::SetUndoFrame;
    // Imported text: a run of the given format at the caret; the importers' automatic colour
    // (0xFFFFFFFF) is kept as kAutomaticColour and shows in the window text colour.
    void InsertFormattedText(
        char* text, int length, LOGFONTA* format, COLORREF colour, UNDO_MODE mode, void** out) override;
    // An imported picture: a Windows metafile goes in as a box showing it, at its goal size
    // scaled; other kinds, bytes that are no metafile and a metafile that draws nothing are left
    // out (nothing inserted).
    void InsertObject(const IMPORT_OBJECT* object, UNDO_MODE mode, void** out) override;
    DWord* NewWord() override { return new Flow; }
    DWord* CloneWord() override { return new Flow(*this); }
    DPiece* NewPiece(int type, void* data, int reserved) override;
    DPiece* ConvertPiece(DPiece* source, DPoint*, UNDO_MODE, void**) override { return source->Copy(); }

    // Appends at the end of the flow, before the closing mark.
    Mark* AddParagraph(const char* text = nullptr);
    Text* AddText(const char* text, const TextFormat& format = DefaultFormat());
    Box* AddBox(SIZE size, BOX_ALIGN align);
    DPiece* Append(DPiece* piece);

    // Frames handed to the flow's own hook (undo mode 5 without a view).
    std::vector<std::unique_ptr<DUndoFrame>> frames;
    RECT margins {}; // between the flow's rectangle and its wrap rectangle, when it is the main one
    COLORREF background = RGB(255, 255, 255);
    int blitScroll = 0; // whether the window's pixels may move when the flow scrolls

    const ReadReport& LastRead() const { return m_lastRead; }

protected:
    // 0 at damage (named in LastRead and reported as corrupt), the pieces before it kept.
    int Open(DRIFF& riff) override;
    int Save(DRIFF& riff, int flag) override;

private:
    // Reads the members of the flow's list; the damage met, or null.
    // What it passes over goes to `report`; `where` names the flow in what it tells.
    const char* OpenMembers(DRIFF& riff, ReadReport& report, const std::string& where);
    // Reads the piece whose LIST "PIEC" the walk stands on, `number` counted from 1, its type
    // into `type` (-1 when unread); false at damage, which `heard` hears.
    bool OpenPiece(DRIFF& riff, ReadReport& report, const std::string& where, int number, int* type,
        const kernel::FirstCorruption& heard);

    ReadReport m_lastRead;
};

} // namespace wordhost
