// The list markers a paragraph mark may own: a bullet (DBullet) or a number (DNumber) counted
// in decimal, roman numerals, letters or a form of the host's.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>

#include <memory>

class JVWORD32_API DBullet {
public:
    DBullet() = default;
    DBullet(const DBullet&) = default;
    DBullet& operator=(const DBullet&) = default;
    virtual ~DBullet() = default;

    virtual int GetBulletWidth(DWord* flow) = 0;
    virtual int GetBulletHeight(DWord* flow) = 0;
    virtual void Draw(DPaint* paint);
    virtual void DrawDing(HDC dc, POINT at, int dingbat);
    virtual void DrawCustom(HDC dc, POINT at, SIZE size);
    virtual DBullet* Clone() = 0;
    virtual COLORREF GetColor(DWord* flow) = 0;

    // The room the bullet takes before the text: its width for the shapes, else a quarter.
    int GetExtent(DWord* flow);
    int ReturnLogWidth() const { return m_logWidth; }
    int ReturnLogHeight() const { return m_logHeight; }
    int GetShape() const { return m_shape; }
    void SetShape(int shape) { m_shape = shape; }
    int GetDingbat() const { return m_dingbat; }
    void SetDingbat(int dingbat) { m_dingbat = dingbat; }

private:
    int m_shape = 1; // 1 filled ellipse, 2 hollow, 4 filled rectangle, 8 hollow, 0x10 dingbat
    int m_dingbat = 0;
    int m_hostValues[2] = { 1, 256 };
    int m_logWidth = 0;
    int m_logHeight = 0;
};

class JVWORD32_API DNumber {
public:
    // Room for any numeral the engine writes, its suffix and two blanks.
    static constexpr int kTextSize = 32;

    DNumber();
    DNumber(const DNumber& other);
    DNumber& operator=(const DNumber& other);
    virtual ~DNumber();

    virtual int GetNumberHeight(DWord* flow) = 0;
    // The host's numeral for formats the engine does not know, appended within `size` bytes.
    virtual void TransferToSpecial(char* text, int size, int number);
    // The host's suffix for suffix values the engine does not know, appended within `size`.
    virtual void AddStringEnd(char* text, int size);
    virtual void Draw(DPaint* paint);
    virtual void DrawNumber(DPaint* paint, char* text, UINT alignment) = 0;
    virtual DNumber* Clone() = 0;
    virtual void IncrementNumber(DPiece* mark, int* number);
    virtual void Reserved7() = 0;

    // The marker's text: numeral, suffix and two blanks, cut to `size` bytes with a terminator.
    void GetString(char* text, int size);
    // Roman numerals (capitals) of 1 to 3999, repeating M; nothing below 1, MMMCMXCIX above.
    static void TransferToRoman(char* text, int size, int number);
    // Bijective base 26 in capitals: A to Z, AA to ZZ, AAA ...; nothing below 1.
    static void TransferToLatin(char* text, int size, int number);
    void SetAutoNumbering() { m_start = 0; }
    int ReturnLogHeight() const { return m_logHeight; }

    int GetFormat() const { return m_format; }
    void SetFormat(int format) { m_format = format; }
    int GetSuffix() const { return m_suffix; }
    void SetSuffix(int suffix) { m_suffix = suffix; }
    int GetCounter() const { return *m_counter; }
    void SetCounter(int value) { *m_counter = value; }
    int GetStart() const { return m_start; }
    void SetStart(int start) { m_start = start; }

private:
    int m_format = 1; // 1 decimal, 2 capital letters, 4 small letters, 8 capital roman, 0x10 small
    int m_suffix = 1; // 0 blank, 1 ".", 2 ")"
    std::unique_ptr<int> m_counter;
    int m_start = 0;
    int m_hostValues[2] = { 0x10000, 0x1000000 };
    int m_logHeight = 0;
};
