// The caret: placed at its flow's caret position, drawn as an inverting line on the flow's DC,
// blinking on the view's timer.
#include <jvword32/DCaret.h>

#include <jvword32/DHardBreak.h>
#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>
#include <jvword32/DWord.h>

#include <pravane/gdi/Guards.h>
#include <windows.h>

namespace {

int Sign(LONG value)
{
    return value < 0 ? -1 : 1;
}

bool InClip(HDC dc, POINT p)
{
    RECT clip;
    if (GetClipBox(dc, &clip) == ERROR)
        return false;
    return p.x >= clip.left && p.x < clip.right && p.y >= clip.top && p.y < clip.bottom;
}

// The piece whose font sizes the caret: the one before the position, passing boxes forward; a
// break or tab met there gives way to the piece after the position.
DPiece* SizingPiece(const DPoint& position)
{
    DPoint walk = position;
    --walk;
    while (walk.GetPiece() && IsPieceKind(walk.GetPiece()->GetType(), PIECE_BOX)) {
        if (!++walk)
            break;
    }
    DPiece* piece = walk.GetPiece();
    if (!piece)
        return nullptr;
    const int type = piece->GetType();
    if (IsPieceKind(type, PIECE_BREAK) || IsPieceKind(type, PIECE_TAB))
        piece = position.GetNextPiece(0);
    return piece;
}

} // namespace

DCaret::~DCaret()
{
    m_bHidden = 1;
    m_bDrawn = 0;
}

void DCaret::Activate(DWord* flow)
{
    m_pWord = flow;
    m_bActive = 1;
    m_bHidden = 1;
    Show();
}

void DCaret::DisActivate()
{
    Erase();
    m_bHidden = 1;
    m_bActive = 0;
}

void DCaret::Show()
{
    if (!m_bActive || !m_bHidden)
        return;
    m_bHidden = 0;
    m_nTicks = 0;
    if (!m_bDrawn)
        Draw();
}

void DCaret::Hide()
{
    if (m_bHidden)
        return;
    Erase();
    m_bHidden = 1;
}

void DCaret::Erase()
{
    if (m_bDrawn)
        Draw();
}

void DCaret::AttachWord(DWord* flow)
{
    if (flow == m_pWord)
        return;
    Erase();
    if (flow)
        m_pWord = flow;
}

void DCaret::DetachWord(DWord* flow)
{
    if (!flow || flow != m_pWord)
        return;
    Erase();
    m_bHidden = 1;
    m_pWord = nullptr;
}

void DCaret::Update(DWord* flow, int* lineStart, int)
{
    AttachWord(flow);
    if (!m_pWord)
        return;
    DPoint& position = m_pWord->GetCaretPosition();
    position.Correct();
    DHardBreak* mark = position.GetHardBreak();
    if (!mark)
        return;
    HDC dc = m_pWord->GetWordDC();
    if (!dc)
        return;
    const SIZE wrap = m_pWord->GetWrapSize();
    DLinePos line {};
    if (wrap.cx != 0 && m_pWord->GetDeviceTechnology(dc) == DT_RASDISPLAY
        && mark->PointToLinePos(position, &line) && line.line >= 0) {
        // A caret on the screen moves line and all: erase it where it was.
        const bool wasDrawn = m_bDrawn != 0;
        Erase();
        DMetrics lineMetrics;
        mark->GetLineMetrics(line.line, lineMetrics);
        position.ToXY(&m_ptCaret, WP_METRICS_LAZY, lineStart);
        m_bLineStart = lineStart ? *lineStart : 1;
        DMetrics pieceMetrics;
        if (DPiece* piece = SizingPiece(position))
            piece->GetMetrics(WP_METRICS_LAZY, dc, m_pWord->IsTextOutMode(), 0, &pieceMetrics);
        if (pieceMetrics.height == 0 || pieceMetrics.ascent == 0)
            pieceMetrics = lineMetrics;
        m_ptCaret.y += (lineMetrics.ascent - pieceMetrics.ascent) * Sign(wrap.cy);
        m_nWidth = 2;
        m_nHeight = pieceMetrics.height;
        if (wasDrawn)
            Draw();
    }
    m_pWord->ReleaseWordDC(dc);
}

void DCaret::BeforeUpdate(int, int)
{
    Update(m_pWord, nullptr, 0);
}

void DCaret::Draw()
{
    if (!m_pWord || !m_bActive)
        return;
    HDC dc = m_pWord->GetWordDC();
    if (!dc)
        return;
    const SIZE wrap = m_pWord->GetWrapSize();
    const POINT top = m_ptCaret;
    const POINT bottom { m_ptCaret.x, m_ptCaret.y + Sign(wrap.cy) * m_nHeight };
    if (InClip(dc, top) || InClip(dc, bottom)) {
        gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, m_nWidth, RGB(0, 0, 0)));
        gdi::ScopedSelect selectPen(dc, pen.Get());
        const int oldMix = SetROP2(dc, R2_NOTXORPEN);
        MoveToEx(dc, top.x, top.y, nullptr);
        LineTo(dc, bottom.x, bottom.y);
        SetROP2(dc, oldMix);
    }
    // The state follows the toggle even when the line fell outside the clip: nothing is on the
    // screen to erase, and the next toggle draws it where it can be seen.
    m_bDrawn = !m_bDrawn;
    m_pWord->ReleaseWordDC(dc);
}

LRESULT DCaret::ProcessMessages(HWND, UINT msg, WPARAM, LPARAM)
{
    if (!m_pWord)
        return 0;
    if (msg != WM_TIMER)
        return 1;
    m_nTicks = 0;
    if (!m_bHidden)
        Draw();
    return 0;
}
