// Moving a find or spelling dialog off the text it points at, so the user sees the match or the
// misspelt word.
#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>
#include <jvword32/DText.h>
#include <jvword32/DWord.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Lines kept between the text and a dialog moved above or below it.
constexpr int kLinesClear = 5;

// The height of the text run's font at the position, in device units; 0 for any other piece.
int TextHeight(DWord& flow, const DPoint& position)
{
    DPiece* piece = position.GetPiece();
    if (!piece || !IsPieceKind(piece->GetType(), PIECE_TEXT))
        return 0;
    LOGFONTA font {};
    static_cast<DText*>(piece)->GetLogFont(&font);
    POINT ends[2] = { { 0, 0 }, { 0, std::abs(font.lfHeight) } };
    flow.ToDP(ends, 2);
    return std::abs(ends[1].y - ends[0].y);
}

} // namespace

void DWord::ChangeWindowPos(DPoint& position, HWND dialog)
{
    if (!dialog || !IsWindow(dialog))
        return;
    const int lineHeight = TextHeight(*this, position);
    POINT text {};
    position.ToXY(&text, WP_METRICS_LAZY, nullptr);
    ToDP(&text, 1);
    if (const HWND window = GetWindow())
        ClientToScreen(window, &text);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const bool hidden = !IsWindowVisible(dialog);
    if (hidden)
        SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rc {};
    GetWindowRect(dialog, &rc);
    // The text, or the line above it, lies under the dialog: move it to the other side of the
    // screen, clear of the text by a few lines.
    if (rc.left < text.x && text.x < rc.right && rc.top - lineHeight < text.y && text.y < rc.bottom) {
        const int width = rc.right - rc.left;
        const int height = rc.bottom - rc.top;
        const int left = text.x > screenWidth / 2 ? 0 : screenWidth - width;
        const int top = text.y > screenHeight / 2
            ? std::max(0, text.y - kLinesClear * lineHeight - height)
            : std::min(text.y + kLinesClear * lineHeight, screenHeight - height);
        SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (hidden)
        ShowWindow(dialog, SW_SHOW);
}
