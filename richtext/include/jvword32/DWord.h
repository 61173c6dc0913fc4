// DWord: one editable flow of rich text. It owns its document tree and caret, keeps the views
// that show it (with every piece's metrics and every paragraph's lines per view), hands
// finished undo actions to the current view, and leaves painting, piece creation and the
// storage of its content to the host's derived class.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>

#include <memory>
#include <vector>

class DRIFF;
struct IMPORT_OBJECT;
struct LOGFONTA;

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
    void SetWrapRect(RECT r, int redraw);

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
    void Resize(RECT* r, int redraw);
    void GetRect(RECT* r);
    void GetBorderRect(RECT* r);
    void GetWrapRect(RECT* r);
    SIZE GetWrapSize();
    int IsScrollable();
    // The laid-out content's size in the current view, and the largest margin allowance of its
    // paragraphs in `extra`: the view's stored values when it holds them, else measured from the
    // lines and stored. `full` measures paragraphs unwrapped. Either output may be null.
    void GetContentSize(SIZE* size, int* extra, int full);
    void SetContentSize(SIZE size, int extra, int full);
    int GetEventMask() const { return m_eventMask; }
    // While events are suppressed (bit 0x10000000) only 0 is taken.
    void SetEventMask(int mask);

    DWord* GetCaller();
    DWord* GetMainPointer();
    DWord* GetParentWord() const { return m_parent; }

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

    // Events: the current view hears them unless they are suppressed; 0 (a refusal) without one.
    int DoEventAction(DPoint* p, UNDO_MODE mode, void** out);
    // Typing inserts (non-zero) or overwrites, as the current view says; inserts without one.
    int IsInsertMode();
    // Joins the section of the paragraph at `p` (the caret when null) to the one before it.
    void DeleteSection(DPoint* p, UNDO_MODE mode, void** out);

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

private:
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
    int m_borderType = 0;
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
