// DSpellProcess: one spelling check of a flow (or of a chain of flows the host names), from
// DWord::SpellChecker until its dialog closes. The dialog and the flow talk through the
// registered message DProcessor::SpellMessage() (wParam 0, lParam the job).
#pragma once

#include <jvword32/Export.h>

#include <win32/WinTypes.h>

class DWord;

// Job flags.
enum : int {
    SPELL_CLOSE = 0x1, // end the check at the next step
    SPELL_LOADED = 0x2, // the spelling library is loaded and the dictionaries are open
    SPELL_IGNORE = 0x4, // go on past the word
    SPELL_CHANGE = 0x8, // change the selected word into the replacement
    SPELL_USER_CHANGED = 0x10, // the user dictionary choice changed
    SPELL_MAIN_CHANGED = 0x20, // the main dictionary choice changed
    SPELL_FROM_CARET = 0x40, // continue from the caret (clear: start at the head of the flow)
    SPELL_BACKWARD = 0x80,
};

class JVWORD32_API DSpellProcess {
public:
    explicit DSpellProcess(int multiFlow = 0);
    DSpellProcess(const DSpellProcess&) = delete;
    DSpellProcess& operator=(const DSpellProcess&) = delete;

    virtual ~DSpellProcess();
    // For a multi-flow job: the flow being checked, the one before and the one after it.
    virtual DWord* Current();
    virtual DWord* UpWord();
    virtual DWord* DownWord();

    int m_nSize;
    HWND m_hOwner = nullptr;
    HWND m_hDialog = nullptr;
    HINSTANCE m_hModule;
    HFONT m_hWordFont = nullptr;
    int m_nFlags = 0;
    char m_word[30] = {};
    char m_replacement[30] = {};
    char m_mainDictionary[260] = {};
    char m_secondDictionary[260] = {};
    char m_userDictionary[260] = {};
    char m_method[22] = {};
    int m_nWordLength = 30;
    int m_nReplacementLength = 30;
    int m_nPathLength = 260;
    int m_nMethodLength = 22;
    void* m_pCustomData;
    int m_bMultiFlow;
    int m_nSavedFlags = 0;
};
