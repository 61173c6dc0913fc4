// DWord: one editable flow of rich text. It owns its document tree and caret, keeps the views
// that show it (with every piece's metrics and every paragraph's lines per view), hands
// finished undo actions to the current view, and leaves painting, piece creation and the
// storage of its content to the host's derived class.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>

#include <memory>
#include <string>
#include <vector>

class DDragDrop;
class DFrProcess;
class DRIFF;
class DSpellProcess;
struct DSymbol;
struct FINDREPLACEA;
struct IMPORT_OBJECT;
struct LOGFONTA;
struct MSG;
struct SELECTTEXT;

// What a flow reports to the host through DoEventAction: bits of WP_EVENT_MASK.
typedef int WP_EVENT_MASK;
enum : WP_EVENT_MASK {
    EVENT_MENU_STATE = 0x7, // the state of the host's commands may have changed
    EVENT_WIDTH = 0x20, // the laid-out width changed by GetXResizeValue
    EVENT_HEIGHT = 0x40, // the laid-out height changed by GetYResizeValue
    EVENT_PARAGRAPH = 0x100, // a paragraph mark came or went
    EVENT_SECTION_REMOVAL = 0x200, // a section's first mark is about to go; 0 refuses
    EVENT_SUPPRESSED = 0x10000000,
};

// The frame DrawBorder draws: 0 none, 2 dotted, 7 three-dimensional, 10 inverted (drawn twice it
// is gone); other values draw nothing.
typedef int BORDER_TYPE;
enum : BORDER_TYPE { BORDER_NONE = 0, BORDER_DOTTED = 2, BORDER_3D = 7, BORDER_INVERTED = 10 };

class JVWORD32_API DWord {
public:
    DWord();
    DWord(const DWord& src);
    DWord& operator=(const DWord& src);

    // Slots 0 to 23, in their order; the pure ones are the host's.
    virtual ~DWord();
    virtual void DrawBackground(HDC dc, int technology, RECT* rect) = 0;
    virtual void DrawBorder(HDC dc, int technology, int borderType, RECT* rect);
    virtual char* GetBorderName();
    virtual void DrawSemiTransparent(HDC dc, RECT* rect, COLORREF colour, int alpha);
    virtual int IsTransparent() = 0;
    virtual void Reserved6() = 0;
    virtual int CanBlitScroll() = 0;
    virtual int GetLeftMargin();
    virtual int GetTopMargin();
    virtual int GetRightMargin();
    virtual int GetBottomMargin();
    virtual void* GetNewFormat() = 0;
    virtual void FreeAttr(void* attributes, int kind) = 0;
    virtual void SetUndoFrame(DUndoFrame* frame, void** out);
    virtual int IsTextOutMode();
    virtual void InsertFormattedText(
        char* text, int length, LOGFONTA* format, COLORREF colour, UNDO_MODE mode, void** out)
        = 0;
    virtual void InsertObject(const IMPORT_OBJECT* object, UNDO_MODE mode, void** out) = 0;

protected:
    virtual int Open(DRIFF& riff);
    virtual int Save(DRIFF& riff, int flag);

    void SetRect(RECT r);
    void SetBorderRect(RECT r);
    // Stores the wrap rectangle; with redraw a non-scrolling flow whose size changed is laid out
    // again and the caret follows. Events wait while it runs without redraw.
    void SetWrapRect(RECT r, int redraw);
    // Moves a rectangle from the flow's own coordinates to those the main flow draws in: less the
    // view's scroll for the main flow, plus the places of the word objects that hold a cell.
    void SetTruePosition(RECT* r);

public:
    virtual DWord* NewWord() = 0;
    virtual DWord* CloneWord() = 0;
    virtual DPiece* NewPiece(int type, void* data, int reserved) = 0;
    virtual DPiece* ConvertPiece(DPiece* source, DPoint* where, UNDO_MODE mode, void** out) = 0;

    // Storing and reading the flow's content through the host's slots 18 and 19.
    int OpenContent(DRIFF& riff) { return Open(riff); }
    int SaveContent(DRIFF& riff, int flag) { return Save(riff, flag); }

    // Views.
    void AttachProcessor(DProcessor* view, int scrollMode, DWordObject* object);
    void DetachProcessor(DProcessor* view);
    int GetCurrentProcessorID() const { return m_currentProcessor; }
    int GetProcessorCount() const { return static_cast<int>(m_processors.size()); }
    DProcessor* GetProcessor(int id) const;
    void SetCurrentProcessor(int id);
    void SetCurrentProcessorID(DProcessor* view);
    HDC GetWordDC();
    int ReleaseWordDC(HDC dc);
    int ToLP(POINT* points, int count);
    int ToDP(POINT* points, int count);

    // Geometry in the current view: the flow's rectangle, its border rectangle and the wrap
    // rectangle its lines are broken in, all zero without a view. Resize places the flow: the
    // wrap rectangle is the rectangle less the margins (a main flow's), its bottom open while
    // the flow scrolls.
    // With truePosition the rectangles are given where the main flow draws (see SetTruePosition).
    void Resize(RECT* r, int redraw);
    void GetRect(RECT* r, int truePosition = 0);
    void GetBorderRect(RECT* r, int truePosition = 0);
    void GetWrapRect(RECT* r, int truePosition = 0);
    SIZE GetWrapSize();
    // Moves the flow's rectangle to `p` and keeps the position type.
    void SetPosition(POINT p, int type);
    int GetPositionType() const { return m_positionType; }
    // The view's scroll rectangle: where the main flow shows.
    void GetScrollRect(RECT* r);
    int IsScrollable();
    // The laid-out content's size in the current view, and the largest margin allowance of its
    // paragraphs in `extra`: the view's stored values when it holds them, else measured from the
    // lines and stored. `full` measures paragraphs unwrapped. Either output may be null.
    void GetContentSize(SIZE* size, int* extra, int full);
    void SetContentSize(SIZE size, int extra, int full);
    int GetEventMask() const { return m_eventMask; }
    // While events are suppressed (bit 0x10000000) only 0 is taken.
    void SetEventMask(int mask);
    // Hands the events in the mask to the current view's host; its answer, or 0 while events
    // are suppressed or without a view.
    int DoEventAction(DPoint* p, UNDO_MODE mode, void** out);
    // Tells the host its commands' state may have changed (mask bits 1, 2 and 4).
    void UpdateMenuState();

    // Drawing. DrawWord paints the flow (the given rectangles of it, else all of it) into `dc`, or
    // into the view's DC without one, with its frame; always 0. Draw takes the DC and the
    // rectangle from a paint message's wParam and lParam.
    long Draw(MSG* msg);
    long DrawWord(HDC dc, BORDER_TYPE border, RECT* rects, int count);
    int IsVisible() const { return m_visible; }
    void SetVisible(int visible) { m_visible = visible; }
    BORDER_TYPE GetBorderType() const { return m_borderType; }
    void SetBorderType(BORDER_TYPE type) { m_borderType = type; }

    // Brings layout and picture up to date after an edit, through the reflow driver of the flow
    // that holds the caret (a cell's flow is laid out whole). Nothing without a view.
    void Update(
        ACTION_FLAG flags, REDRAW_FLAG redraw, DPaint* paint, DPoint* where, DSymbol* symbol, int count);
    // The same after `frame` was undone or redone: only the paragraphs its steps changed are laid
    // out again, or the whole flow when a step cannot tell which.
    void UpdateReplayed(const DUndoFrame& frame);
    // Forgets every measurement of the current view; the next layout measures afresh.
    void UpdateMetrics();
    // The flow whose caret the edits reach: the cell under the caret's word object, or this flow.
    DWord* GetPointer();

    // Word objects around and inside the flow.
    // Whether the caret stands on a word object; the innermost one it reaches through the
    // current cells, or null.
    int IsWordObject();
    DWordObject* GetWordObject();
    // The word object, in this flow or in a cell of one of its word objects at any depth, that
    // holds `cell`; null when none does.
    DWordObject* FindWordObject(DWord* cell);
    // The word object whose cell this flow is: the one the current view records, or without a
    // view the one the parent flow finds; null at top level.
    DWordObject* GetParentWordObject();
    // Puts the carets of the flows on the way to `target` (a word object of this flow or of a
    // cell at any depth) onto the objects that lead there, and makes each such object's cell
    // current; 1 when found. A flow on no such way keeps its caret.
    int PointWordObject(DWordObject* target);

    // Forwarded to the current view; the defaults hold without one.
    HWND GetWindow();
    int GetXScroll();
    void SetXScroll(int x);
    int GetYScroll();
    void SetYScroll(int y);
    int GetScrollLine();
    // Typing inserts (non-zero) or overwrites, as the current view says; inserts without one.
    int IsInsertMode();
    int IsShowBreaksMode();
    int IsFocusGained();
    // The view's caret; nothing without a view.
    void ShowCaret();
    void HideCaret();
    void UpdateCaret(int* p, int scroll);

    DWord* GetCaller();
    DWord* GetMainPointer();
    DWord* GetParentWord() const { return m_parent; }

    // Word objects: a cell's links to the flow that holds its object (none, and itself as its
    // own caller, while it stands alone).
    void SetNesting(DWord* parent, DWord* caller)
    {
        m_parent = parent;
        m_caller = caller;
    }

    // Modes and attributes.
    void SetNewFormatMode(int on);
    int IsNewFormatMode() const { return m_newFormat; }
    void SetMixedFormatMode(int on);
    int IsMixedFormatMode() const { return m_mixedFormat; }
    void GetSpecialAttr(int* a, int* b, int* c, int* d) const;
    void SetSpecialAttr(const int* a, const int* b, const int* c, const int* d);
    int GetCutWords() const { return m_cutWords; }
    void SetCutWords(int on) { m_cutWords = on; }
    int GetXResizeValue() const { return m_xResize; }
    int GetYResizeValue() const { return m_yResize; }
    void SetXResizeValue(int dx) { m_xResize = dx; }
    void SetYResizeValue(int dy) { m_yResize = dy; }

    // Joins the section of the paragraph at `p` (the caret when null) to the one before it.
    void DeleteSection(DPoint* p, UNDO_MODE mode, void** out);

    // Formats, paragraph alignment, sections, capitalisation and size steps over the selection
    // (the caret without one), and the host's iterators over pieces. A piece matches a type mask
    // when all its type bits lie in the mask. Each set form records one named action; a non-zero
    // redraw lays the flow out again and redraws it.
    typedef void (*GetFunc)(const DPiece* piece, void* data);
    typedef void (*SetFunc)(DPiece* piece, void* data, UNDO_MODE mode, void** out);
    // The attributes of the first matching piece, the caller's to free; null when none matches.
    void* GetFormat(int mask);
    void SetFormat(int mask, void* attributes, int redraw, UNDO_MODE mode, void** out);
    int GetParaAlign();
    void SetParaAlign(int align, int redraw, UNDO_MODE mode, void** out);
    // Makes the paragraph at `p` (the caret when null) the first of a new section.
    void InsertSection(DPoint* p, UNDO_MODE mode, void** out);
    // The caret's section, and the number of sections (1 for a new flow).
    int GetSection();
    int GetSectionCount();
    // Shows the properties of the selected box, or of every box of the selection.
    void SetProperties(UNDO_MODE mode, void** out);
    void Capitalize(UNDO_MODE mode, void** out);
    // One size step up or down for the selected runs, or every run without a selection.
    void Enlarge(UNDO_MODE mode, void** out);
    void Reduce(UNDO_MODE mode, void** out);
    // The whole flow; the selection; the caret's paragraph; a section (0: the caret's). A section
    // the flow lacks visits nothing.
    void GetForEach(int mask, GetFunc each, void* data);
    void SetForEach(int mask, SetFunc each, void* data, int redraw, UNDO_MODE mode, void** out);
    void GetForSelected(int mask, GetFunc each, void* data);
    void SetForSelected(int mask, SetFunc each, void* data, int redraw, UNDO_MODE mode, void** out);
    void GetForParagraph(int mask, GetFunc each, void* data);
    void SetForParagraph(int mask, SetFunc each, void* data, int redraw, UNDO_MODE mode, void** out);
    void GetForSection(int mask, GetFunc each, void* data, int section);
    void SetForSection(
        int mask, SetFunc each, void* data, int section, int redraw, UNDO_MODE mode, void** out);

    DSelect& GetSelect() { return *m_select; }
    DPoint& GetCaretPosition() { return *m_caret; }
    void SetCaretPosition(const DPoint& p);
    DContext* GetContext() const { return m_context.get(); }
    // The reflow driver, which lays the flow out in every view.
    DUpdateWord* GetUpdate() const { return m_update.get(); }
    int GetDeviceTechnology(HDC dc);

    // Where finished undo actions go: the current view, or the flow's own hook under mode 5
    // without one. 1 when a receiver took the frame.
    int SetUndoFrame(DUndoFrame* frame, UNDO_MODE mode, void** out);

    // Caret and keyboard: the view's caret as the flow reaches it.
    void DrawCaret();
    int GetYScrollPage();

    // Mouse and drag and drop.
    // The library's drag-and-drop state, shared by every flow of the process.
    static DDragDrop* dragDrop;
    // A dragged selection exists anywhere.
    int IsOnDragDrop();
    // Shows the cursor of a copying (`drop` non-zero) or moving drop.
    void SetDragDropCursor(int drop);
    // The caret's auto-scroll bits (1 left, 2 right, 4 up, 8 down): 0 clears them, other values
    // are added. The caret's timer scrolls the view while they are set.
    void CaretSetScroll(int bits);
    // The caret's blink starts over while an auto-scroll is asked for.
    void CaretResetTimer();
    // The view's scroll-bar mode; 0 without a view.
    int GetScrollType();
    // Hands a context-menu point (screen coordinates; -1 for the caret's place) to the view.
    void ProcessPopup(POINT point);

    // Text, selection, import and clipboard commands. Each command that changes the document
    // records one undo action, named for it, under the caller's mode and out parameter; Cut and
    // Paste always make an action of their own.
public:
    // Puts a piece at the caret, in place of a selection that is not a table's; a section break
    // makes an action of its own, and a word object leaves the caret on it. Non-zero when the
    // flow took the piece; on 0 it stays the caller's.
    int InsertPiece(DPiece* piece, UNDO_MODE mode, void** out);
    // InsertPiece of a new piece of the host's for a type code.
    int CreatePiece(int type, void* data, UNDO_MODE mode, void** out);
    // Inserts `length` bytes of text (-1: up to its zero byte) at the caret: a tab becomes a
    // tab piece, a carriage return (and a line feed after it) a paragraph mark, a lone line
    // feed a line break, and any other control byte, the zero byte too, a blank. The caller's
    // text is not changed.
    void InsertText(const char* text, int length, UNDO_MODE mode, void** out);
    // Deletes the selection and inserts `text` (none: nothing) where it began, or at the caret.
    void ReplaceSel(const char* text, UNDO_MODE mode, void** out);
    // The selection in bytes from the head of the flow, whose first paragraph mark counts one
    // byte; 1 with a selection, else 0 with both outputs 0. Either output may be null.
    int GetSel(int* start, int* end);
    // Selects from character `start` to character `end` of the text, counted after the first
    // paragraph mark; an `end` below 0 selects to the end of the flow, and an `end` below
    // `start` changes nothing.
    void SetSel(int start, int end);
    // The selected text into `buffer`, cut to `size` - 1 bytes and terminated: a paragraph
    // mark gives 13, a line break 10, a tab 9, the closing mark nothing and any other piece a
    // blank. 1 with a selection; 0 without, the buffer untouched.
    int GetSelText(char* buffer, int size);
    // Hides and forgets the selection.
    void HideSelection();
    // Inverts the selection (or the range from `from` to `to`) where it shows.
    void ShowSelection();
    void ShowSelection(DPoint& from, DPoint& to);
    int IsBoxSelected();
    // What the host lets change on the selected box; 0 unless a box is selected.
    CAN_CHANGE CanChangeBox();
    int IsTableSelect();
    // Commands on the table at the caret; nothing unless the caret stands on one.
    // The cell's (none: the table's current cell's) alignment flags or header flag, for every
    // flow of the view's multi-select list instead while it is not empty.
    void SetTableCellAlign(int align, DWord* cell, UNDO_MODE mode, void** out);
    void SetTableCellHeader(int header, DWord* cell, UNDO_MODE mode, void** out);
    // The whole table, or its current row or column.
    void SelectTable();
    void SelectTableRow();
    void SelectTableColumn();
    // On the table's current row or column.
    void InsertTableRow(UNDO_MODE mode, void** out);
    void DeleteTableRow(UNDO_MODE mode, void** out);
    void InsertTableColumn(UNDO_MODE mode, void** out);
    void DeleteTableColumn(UNDO_MODE mode, void** out);
    // Nothing but the closing mark after the first paragraph mark.
    int IsEmpty();
    // Import: files by how they start (RTF, Windows Write, plain text), and the plain text of a
    // Write or text file, ended with a zero byte within the buffer. The RTF reader of memory
    // blocks answers 0 until it comes with its importer.
    unsigned GetText(const char* fileName, char* buffer, int* size);
    int ImportText(HGLOBAL memory, UNDO_MODE mode, void** out);
    int ImportText(const char* fileName, SELECTTEXT* part, UNDO_MODE mode, void** out);

    // The clipboard: text for every program, and a copy of the selected pieces that stays in
    // the process (the private record), pasted first.
    void Copy();
    void Cut();
    void Paste();
    int CanPaste();
    // The private record's pieces, still the record's; null without a record.
    static DContext* GetClipboardContext();
    // The record takes `context` over, deleting the pieces it held; 1 then. 0 without a record
    // (the context stays the caller's). Null frees the record (and answers 0).
    static int SetClipboardContext(DContext* context);
    // Frees the private record: the clipboard's content went (WM_DESTROYCLIPBOARD to `window`).
    static void DestroyClipboard(HWND window);

    // Spelling check, in a modeless dialog owned by the flow's window.
    // Starts a check for the job (a single-flow one of its own when null) and answers its
    // dialog; null when the check could not start, the job then deleted.
    HWND SpellChecker(DSpellProcess* job);
    // One step of the check for the job in lParam, which the dialog sends as the spelling
    // message; 0.
    long OnSpellChecker(unsigned wParam, long lParam);

    // Find and replace through the modeless Find and Replace dialog. FindReplace opens it for a
    // job (a new single-flow one when null), owned by the library from then on; null when no
    // dialog could be made. OnFindReplace runs one request of the dialog (lParam: its record).
    HWND FindReplace(int replace, DFrProcess* job);
    long OnFindReplace(unsigned wParam, long lParam);

    // Finding every match at once, for tools and scripts: the offsets (from the head, each
    // piece that is not text counting one, as GetSel counts) of every match of `what` going
    // down from the head, in order, none overlapping the one before. FR_MATCHCASE and
    // FR_WHOLEWORD in `flags` as the dialog sets them.
    std::vector<int> FindAll(const char* what, unsigned flags);
    // The dictionary optimiser, in a modal dialog owned by the flow's window. While a check
    // runs the user is asked to close it first. 1 when the dialog ran or the user gave up.
    int SpellOptimizer();

protected:
    // Moves a find or spelling dialog off the text at `position` (and the line above it) when
    // it covers it, and shows the dialog.
    void ChangeWindowPos(DPoint& position, HWND dialog);
    // Runs one request from `position`: bit 0 of the result when a match is selected, bit 1
    // when a replacement was made.
    int SearchString(DFrProcess* job, DPoint& position, UNDO_MODE mode, void** out);

private:
    long RunFindRequest(DFrProcess* job, FINDREPLACEA* record);
    void ReplaceMatch(DFrProcess* job, UNDO_MODE mode, void** out);

protected:
    // A private record is there, still stands for the clipboard's content, and the host takes
    // its pieces into this flow.
    int IsPrivateFormatAvailable();
    // Frees the private record and empties the clipboard for this flow's window.
    void ClearClipboard();
    // A copy of the selected pieces, header and footer left out; null without a selection.
    std::unique_ptr<DContext> CopySelected();
    // Inserts copies of the context's pieces, made by the host (ConvertPiece), at the caret;
    // the context stays its holder's.
    void InsertContext(DContext* context, UNDO_MODE mode, void** out);

private:
    // The selected bytes as GetSelText gives them, untruncated.
    std::string SelectedText();
    // Before a layout, the tables sized by their content start again from nothing: their sizes,
    // and with `cellsToo` everything measured in their cells.
    void RemeasureSizedByContent(bool cellsToo);

private:
    // The driver switches the nesting links while it updates the other views.
    friend class DUpdateWord;
    // A drop copies the selected pieces and inserts them as the clipboard does.
    friend class DDragDrop;
    // A cell laid out for a new width measures the tables sized by its content again.
    friend class DWordObject;

    void SetTargetDC(HDC dc);
    void ResetContent();
    void CopySettings(const DWord& src);
    void CopyContext(const DContext& src);
    template <class Each>
    void ForEachPiece(Each each);

    int m_cutWords = 0;
    int m_specialAttr[4] = {};
    int m_xResize = 0;
    int m_yResize = 0;
    int m_visible = 1;
    BORDER_TYPE m_borderType = 0;
    int m_positionType = 0;
    int m_eventMask = 0;
    int m_currentProcessor = 0;
    std::vector<DProcessor*> m_processors; // not owned
    std::unique_ptr<DContext> m_context;
    std::unique_ptr<DPoint> m_caret;
    std::unique_ptr<DSelect> m_select;
    std::unique_ptr<DUpdateWord> m_update;
    DWord* m_caller;
    DWord* m_parent = nullptr;
    int m_newFormat = 0;
    int m_mixedFormat = 0;
};
