// The two pieces every flow holds: its root box, first in the tree, and its closing mark, the
// last top-level node. Both belong to the engine, not the host.
#pragma once

#include <jvword32/DBox.h>
#include <jvword32/DHardBreak.h>

namespace richtext {

class RootBox : public DBlockBox {
public:
    RootBox();
    RootBox(const RootBox&) = default;
    DPiece* Copy() const override;
    void Draw(DPaint* paint, int from, int to) override;
    int GetType() const override;
    int CanInsert(DPiece* piece) override;
    int Home(int* offset) override;

protected:
    void SetMetrics(HDC dc, int a, int b, DMetrics* metrics) override;
};

class ClosingMark : public DHardBreak {
public:
    ClosingMark();
    ClosingMark(const ClosingMark&) = default;
    DPiece* Copy() const override;
    int GetType() const override;
    void Draw(DPaint* paint, int from, int to) override;
    void* GetAttr() override;
    void FreeAttr(void* attributes) override;
    void SetAttr(void* attributes, UNDO_MODE mode, void** out) override;
    int End(int* offset) override;
    int Left(int* offset) override;
    int Right(int* offset) override;
    int GetLeftIndent(int line, int flag) override;
    int GetRightIndent() override;
    int GetListLevel() override;
    int GetSpacing(int before, int between, int after) override;

protected:
    void SetMetrics(HDC dc, int a, int b, DMetrics* metrics) override;
};

} // namespace richtext
