// The exported numeric and text helpers, strings and message boxes from the engine's module.
#include <jvword32/TextHelpers.h>

#include "AnsiPage.h"

#include <windows.h>

#include <pravane/classlib/ComponentModule.h>
#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

int Sign(int value)
{
    return value < 0 ? -1 : 1;
}

int PtInRect(RECT* rect, POINT* point)
{
    if (!rect || !point)
        return 0;
    auto within = [](LONG v, LONG a, LONG b) { return std::min(a, b) <= v && v <= std::max(a, b); };
    return within(point->x, rect->left, rect->right) && within(point->y, rect->top, rect->bottom);
}

namespace {

int CopyCharacters(const char* source, char* target, int length)
{
    if (!source || !target)
        return 0;
    if (length < 0)
        length = static_cast<int>(std::strlen(source));
    std::memmove(target, source, static_cast<size_t>(length));
    target[length] = '\0';
    return length;
}

} // namespace

int CharToAnsi(const char* source, char* target, int length)
{
    return CopyCharacters(source, target, length);
}

int AnsiToChar(const char* source, char* target, int length)
{
    return CopyCharacters(source, target, length);
}

int GetCharsNumber(const char* text, int bytes)
{
    if (!text)
        return 0;
    const size_t length = bytes < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(bytes));
    if (!richtext::AnsiPageHasLeadBytes())
        return static_cast<int>(length);
    // A lead byte takes the byte after it along, as the page's character steps do; one that ends
    // the text is a character of its own.
    int count = 0;
    for (size_t i = 0; i < length; ++count)
        i += i + 1 < length && IsDBCSLeadByte(static_cast<BYTE>(text[i])) ? 2 : 1;
    return count;
}

namespace richtext {

namespace {

// The engine loads its strings, cursors and dialogs from its own module and stays out of the
// class library's resource chain.
const classlib::ComponentModule g_module(classlib::ResourceChain::StayOut);

} // namespace

HINSTANCE EngineModule()
{
    return g_module.Instance();
}

std::string LoadEngineString(UINT id, int size)
{
    if (size <= 0)
        return {};
    // The engine's own strings never change while it is loaded, and every editing call asks for
    // its action's name (an import, once per piece it inserts): each is loaded once.
    static std::mutex guard;
    static std::unordered_map<UINT, std::string> loaded;
    std::string text;
    {
        const std::lock_guard lock(guard);
        auto found = loaded.find(id);
        if (found == loaded.end())
            found = loaded.emplace(id, g_module.Text(id)).first;
        text = found->second;
    }
    text.resize(std::min(text.size(), static_cast<size_t>(size - 1)));
    return text;
}

int EngineMessageBox(HWND owner, UINT textId, UINT captionId, UINT style)
{
    std::string text = LoadEngineString(textId, 257);
    std::string caption = LoadEngineString(captionId, 129);
    return MessageBoxA(owner, text.c_str(), caption.c_str(), style);
}

WaitCursor::WaitCursor()
    : m_previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT)))
{
}

WaitCursor::~WaitCursor()
{
    SetCursor(m_previous);
}

} // namespace richtext
