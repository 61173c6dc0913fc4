// A dialog template built in memory, as the resource compiler lays one out (DS_SETFONT, standard
// form, items 32-bit aligned), for dialogs the tests make without a resource module.
#pragma once

#include <win32/Controls.h>

#include <cstring>
#include <string>
#include <vector>

class TestTemplate {
public:
    TestTemplate(DWORD style, short cx, short cy, const std::string& title)
    {
        Dword(style | DS_SETFONT), Dword(0);
        Word(0), Word(0), Word(0), Word(static_cast<WORD>(cx)), Word(static_cast<WORD>(cy));
        Word(0), Word(0), String(title), Word(8), String("MS Sans Serif");
    }

    // classOrdinal: 0x80 button, 0x81 edit, 0x82 static, 0x83 list box, 0x85 combo box.
    TestTemplate& Item(WORD classOrdinal, DWORD style, short x, short y, short cx, short cy, WORD id,
        const std::string& text = {})
    {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
        Dword(style | WS_CHILD | WS_VISIBLE), Dword(0);
        Word(static_cast<WORD>(x)), Word(static_cast<WORD>(y)), Word(static_cast<WORD>(cx)),
            Word(static_cast<WORD>(cy));
        Word(id), Word(0xFFFF), Word(classOrdinal), String(text), Word(0);
        ++m_count;
        m_bytes[8] = static_cast<BYTE>(m_count);
        return *this;
    }

    const DLGTEMPLATE* Get()
    {
        m_words.assign((m_bytes.size() + 3) / 4, 0);
        std::memcpy(m_words.data(), m_bytes.data(), m_bytes.size());
        return reinterpret_cast<const DLGTEMPLATE*>(m_words.data());
    }

private:
    void Word(WORD w)
    {
        m_bytes.push_back(static_cast<BYTE>(w)), m_bytes.push_back(static_cast<BYTE>(w >> 8));
    }
    void Dword(DWORD d) { Word(static_cast<WORD>(d)), Word(static_cast<WORD>(d >> 16)); }
    void String(const std::string& s)
    {
        for (char c : s)
            Word(static_cast<BYTE>(c));
        Word(0);
    }

    std::vector<BYTE> m_bytes;
    std::vector<DWORD> m_words;
    int m_count = 0;
};
