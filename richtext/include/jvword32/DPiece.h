// DPiece: the abstract node of every flow, with its measurements per view, placeholder and
// protection attributes and its own blocks; DMetrics, the measurement record; DPaint, the
// context of one drawing pass; DStringServer, a pool of strings.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>

#include <memory>
#include <string>
#include <vector>

class CArchive;
class CMapPtrToPtr;
class DRIFF;
class DLinkInfo;
class DResourcePointer;
class DTagStack;
class CUndoAction;

struct JVWORD32_API DMetrics {
    int width = 0;
    int height = 0; // ascent + descent
    int ascent = 0;
    int leading = 0;
    int ownWidth = 0; // a box's size before adjustment
    int ownHeight = 0;

    // Merges a piece into a line: widths add, ascent and descent take the larger, the leading
    // comes with the operand whose ascent + leading is larger (the right one on a tie).
    DMetrics& operator+=(const DMetrics& other);
    bool operator==(const DMetrics&) const = default;
};

// The context of one drawing pass over a flow (see DPaint::Begin in DWord).
struct JVWORD32_API DPaint {
    HDC dc = nullptr;
    int technology = 1;
    int dcUpdatesPosition = 0;
    int showBreaks = 0;
    int deviceTextOutput = 0;
    RECT wrapRect {};
    int xReversed = 0;
    int yReversed = 0;
    int baselineAdvance = 0;
    POINT current {};
    int lineTop = 0;
    int lineBottom = 0;
    WP_METRICS_MODE metricsMode = 0;
    DWord* flow = nullptr;
};

// A pool of strings addressed by index.
class JVWORD32_API DStringServer {
public:
    // The index of an equal string, or of a copy appended now.
    int Set(const char* text);
    // Copies string `index` and a terminator into a buffer of `size` bytes, cut to fit; 0 (the
    // buffer untouched) for an index out of range or no room, else 1.
    int Get(int index, char* buffer, int size) const;
    int GetCount() const { return static_cast<int>(m_strings.size()); }

protected:
    int Find(const char* text) const;

private:
    std::vector<std::string> m_strings;
};

class JVWORD32_API DPiece {
public:
    explicit DPiece(DWord* flow = nullptr);
    DPiece(const DPiece& other);
    DPiece& operator=(const DPiece& other);

    // Slots 0 to 39, in their order; the pure ones are the host's.
    virtual ~DPiece();
    virtual DPiece* Copy() const = 0;
    virtual DPiece* Paste(const DPoint* where);
    virtual void AttachRelations(const DPoint* where, UNDO_MODE mode, void** out);
    virtual void DetachRelations(const DPoint* where, UNDO_MODE mode, void** out);
    virtual int GetCharsNumber(int from, int to);
    virtual int GetStrLength();
    virtual void Draw(DPaint* paint, int from, int to) = 0;
    virtual int GetType() const = 0;
    virtual int CanInsert(DPiece* piece);
    virtual int CanDelete(DPiece* piece);
    virtual CAN_CHANGE CanChange();
    virtual int Properties(UNDO_MODE mode, void** out);
    virtual void* GetAttr() = 0;
    virtual void FreeAttr(void* attributes) = 0;
    virtual void SetAttr(void* attributes, UNDO_MODE mode, void** out) = 0;
    virtual int Home(int* offset);
    virtual int End(int* offset);
    virtual int Left(int* offset);
    virtual int Right(int* offset);
    virtual int IsSeparator(int offset, int flag);
    virtual int NonSeparatorHome(int* offset, int flag);
    virtual int NonSeparatorEnd(int* offset, int flag);
    virtual int SeparatorHome(int* offset, int flag);
    virtual int SeparatorEnd(int* offset, int flag);
    virtual int GetWidth(WP_METRICS_MODE mode, HDC dc, int a, int b, int from, int to);
    virtual int GetSpecialWidth(HDC dc, int a, int b, DMetrics* metrics);
    virtual DLinkInfo* GetLink();
    virtual void SetLink(DLinkInfo* link);
    virtual int DeleteDynamicElement(unsigned long id, UNDO_MODE mode, void** out);
    virtual COLORREF GetSlotColor();
    virtual int UpdateRelations(CMapPtrToPtr* map, UNDO_MODE mode, void** out);
    virtual int DeleteResource(DResourcePointer* resource, CUndoAction** out);
    virtual int Open(DRIFF& riff);
    virtual int Save(DRIFF& riff, int flag);
    virtual void StoreToMemory(CArchive& ar);
    virtual void RestoreFromMemory(CArchive& ar);
    virtual int GenHTML(DTagStack& tags);
    virtual int ReadHTML();

protected:
    virtual void SetMetrics(HDC dc, int a, int b, DMetrics* metrics) = 0;
    // Open's reading of the list "PLST" that the DRIFF stands on, in one pass. Blocks of ids it
    // does not know are added to `passedOver` when it is given.
    int OpenPieceList(DRIFF& riff, std::vector<DWORD>* passedOver);

public:
    int IsSlot() const { return m_slotMode; }
    int IsProtected() const { return m_protectionMode; }
    int GetInsertionLock() const { return m_insertionLock; }
    DWord* GetWord() const;
    int GetCurrentProcessorID() const;
    void SetProtected(PROTECTION_MODE mode, UNDO_MODE undo, void** out);
    void SetSlot(SLOT_MODE mode, UNDO_MODE undo, void** out);

    // Measuring: see the modes of WP_METRICS_MODE.
    void GetMetrics(WP_METRICS_MODE mode, HDC dc, int a, int b, DMetrics* out);
    void GrowMetricsHolder(int views);
    // Drops every record and leaves one empty entry per view: a piece entering a flow keeps
    // nothing measured for another flow's views.
    void FitMetricsHolder(int views);
    void AttachMetrics(int id);
    void DetachMetrics(int id);
    void ResetMetrics();
    void ResetAllMetrics();
    void CalcMetrics(HDC dc, int a, int b);
    // The record of view `id`, or null; for tests and the views' bookkeeping.
    const DMetrics* GetMetricsOf(int id) const;
    int GetMetricsHolderSize() const { return static_cast<int>(m_metrics.size()); }

    // The piece's position in its flow: 1 and `p` set, or 0.
    int GetContextLocation(DPoint& p);
    void SetContextLocation(const DPoint& p);
    void ClearContextLocation();
    const DPoint* GetCachedLocation() const { return m_location.get(); }

protected:
    DMetrics* GetMetrics();
    void SetMetrics(DMetrics* metrics);
    void SetModes(PROTECTION_MODE protection, SLOT_MODE slot)
    {
        m_protectionMode = protection;
        m_slotMode = slot;
    }

private:
    friend class DUndoPieceMode;

    std::vector<std::unique_ptr<DMetrics>> m_metrics; // by view id
    SLOT_MODE m_slotMode = 0;
    PROTECTION_MODE m_protectionMode = 0;
    int m_insertionLock = 0;
    std::unique_ptr<DPoint> m_location;
};
