// DText: a run of characters in one character format. Holds 8-bit ANSI text (a double-byte
// character is stepped, counted and measured as one), edits it with undo, measures and draws
// it, and keeps the table of its words and blanks with their widths for the line breaker.
#pragma once

#include <jvword32/DPiece.h>

#include <win32/GdiText.h>

#include <string>
#include <vector>

class JVWORD32_API DText : public DPiece {
public:
    explicit DText(const char* text = nullptr, DWord* flow = nullptr);
    DText(const DText& other);
    DText& operator=(const DText& other);
    ~DText() override;

    int GetCharsNumber(int from, int to) override;
    int GetStrLength() override;
    void Draw(DPaint* paint, int from, int to) override;
    int GetType() const override;
    using DPiece::CanInsert;
    int Home(int* offset) override;
    int End(int* offset) override;
    int Left(int* offset) override;
    int Right(int* offset) override;
    int IsSeparator(int offset, int flag) override;
    int NonSeparatorHome(int* offset, int flag) override;
    int NonSeparatorEnd(int* offset, int flag) override;
    int SeparatorHome(int* offset, int flag) override;
    int SeparatorEnd(int* offset, int flag) override;
    int GetWidth(WP_METRICS_MODE mode, HDC dc, int flag, int b, int from, int to) override;
    int Open(DRIFF& riff) override;
    int Save(DRIFF& riff, int flag) override;
    void StoreToMemory(CArchive& ar) override;
    void RestoreFromMemory(CArchive& ar) override;

    // Slots 40 to 49.
    virtual int IsTextOutMode();
    virtual int NeedsFormat(void* format) = 0;
    virtual int IsSameFormat(DText* other) = 0;
    virtual int GetColors(COLORREF* text, COLORREF* background) = 0;
    virtual void GetLogFont(LOGFONTA* font) = 0;
    virtual int V_TextOut(
        HDC dc, int x, int y, const char* text, int count, LOGFONTA* font, int xReversed, int yReversed);
    virtual int V_GetTextExtentPoint(
        HDC dc, const char* text, int count, SIZE* size, LOGFONTA* font, int xReversed, int yReversed);
    virtual int PlaceByTop() = 0;
    virtual int PlaceByTopOfLine() = 0;
    virtual void ChangeSize(int step, UNDO_MODE mode, void** out);

    int HasText() const { return m_hasText; }
    const char* GetString() const { return m_hasText ? m_text.c_str() : nullptr; }
    int GetText(char* buffer, int from, int to) const;
    unsigned GetChar(int offset) const;
    int ChangeText(const char* text);
    int CompareAttr(DText* other);
    int CanInsert(int newFormat, int mixedFormat);

    // Editing; each opens an undo scope under the caller's mode. A null DC borrows the flow's.
    int Insert(
        HDC dc, int flag, int insertMode, int offset, const char* text, int n, UNDO_MODE mode, void** out);
    int Delete(HDC dc, int flag, int from, int n, UNDO_MODE mode, void** out);
    int Split(HDC dc, int flag, int offset, DPoint* where, DText* other, UNDO_MODE mode, void** out);
    int Merge(HDC dc, int flag, DPoint* where, DText* other, UNDO_MODE mode, void** out);
    void Capitalize(UNDO_MODE mode, void** out);

    // The run table: alternating stretches of non-blanks and blanks with their widths.
    void InitSubPieces(HDC dc, int flag);
    void DeleteSubPieces();
    int GetSubPieceCount() const { return m_edges.empty() ? 0 : static_cast<int>(m_edges.size()) - 1; }
    int GetSubPieceWidth(HDC dc, int flag, int i);
    int GetSubPieceChars(HDC dc, int flag, int i);
    int GetSubPieceNumber(HDC dc, int flag, int n);
    int GetExistingWidth(int from, int to, long* width) const;
    // The table's bytes and widths, sub-piece by sub-piece.
    std::vector<int> GetSubPieceCounts() const;
    std::vector<int> GetSubPieceWidths() const;

    // Hit testing's running sums of the run's characters measured one by one: entry i is the
    // width of the characters before offset i. Kept while the text and its measures hold, as the
    // run table is; an edit of one character keeps the entries up to it.
    std::vector<int>& CharacterSums() const { return m_characterSums; }

    // The last change of any run's characters on this thread: the run, the bytes it gained
    // (negative: lost), and a count that every change raises. A layout after one typed or
    // deleted character learns from it that nothing else changed since the last.
    struct Change {
        const DText* run = nullptr;
        int growth = 0;
        long long serial = 0;
    };
    static const Change& LastChange();

protected:
    // Open's reading of the list "TLST" that the DRIFF stands on, in one pass. Blocks of ids it
    // does not know are added to `passedOver` when it is given.
    int OpenTextList(DRIFF& riff, std::vector<DWORD>* passedOver);

private:
    void NoteChange(int growth) const;
    void SetText(std::string text);
    void ClearText();
    bool IsLeadByteAt(int offset) const;
    int CharSize(int offset) const;
    // Whether the ANSI page has lead bytes, for loops over a whole run to ask once.
    static bool PageHasLeadBytes();
    int CharStart(int offset) const;
    bool IsSpaceAt(int offset) const;
    // Whether the character that starts at `start` is a blank: there its first byte tells.
    bool IsBlankCharacter(int start) const { return m_text[static_cast<size_t>(start)] == ' '; }
    bool IsWholeSingleByte(int offset) const;
    int StretchHome(int* offset, bool blanks) const;
    int StretchEnd(int* offset, bool blanks) const;
    int MeasureBytes(HDC dc, int flag, int from, int to);
    // The width of bytes `from` to `to` with the run's font `font` already selected when `device`.
    int MeasureSelected(HDC dc, bool device, LOGFONTA& font, int from, int to);
    // The run table alone, measured afresh.
    void BuildSubPieces(HDC dc, int flag);
    void InsertSubChar(HDC dc, int flag, int p);
    void DeleteSubChar(HDC dc, int flag, int p);
    // Moves the edges from `first` on by `bytes` and `width`, as an edit inside the sub-piece
    // before them does.
    void ShiftEdges(size_t first, int bytes, int width);
    void KeepCharacterSumsBefore(int p);
    void RefreshRecordWidth(HDC dc, int flag);
    bool UsesDeviceOutput(int flag) { return flag && IsTextOutMode(); }

    std::string m_text;
    bool m_hasText = false;
    // The run table as the edges of its sub-pieces: where each starts and the widths of those
    // before it, closed by the text's end and the whole width. One array sized once, as a long
    // document holds a table per run. Widths add modulo 2^32, so that a difference of two edges
    // is the int the widths between them sum to, however wide the run.
    struct SubPieceEdge {
        int start;
        unsigned width;
    };
    std::vector<SubPieceEdge> m_edges;
    mutable size_t m_lastEdge = 0; // where the last width asked for ended
    mutable std::vector<int> m_characterSums;
};
