// A small word object for the tests of flows holding cells: one row of cells side by side, walked
// left and right, recording the edge feedback and the edge changes the view asks of it.
#pragma once

#include "TestHost.h"

#include <jvword32/DWordObject.h>

#include <gtest/gtest.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace testhost {

class Strip : public DWordObject {
public:
    Strip() = default;
    Strip(const Strip& other)
        : DWordObject(other)
    {
    }
    ~Strip() override
    {
        for (DWord* cell : cells)
            DeleteCell(cell);
    }
    DPiece* Copy() const override { return new Strip(*this); }
    void CalcLogSize(HDC, int, int, SIZE* size) override { *size = GetLogSize(); }

    class Walk : public DWordObjectIterator {
    public:
        explicit Walk(Strip* strip)
            : DWordObjectIterator(strip)
            , m_strip(strip)
        {
        }
        void Restart() override { m_at = 0; }
        void SetCurrent(DWordObjectIterator& other) override { m_at = static_cast<Walk&>(other).m_at; }
        DWord* Current(int* more) override
        {
            if (m_at < 0 || m_at >= static_cast<int>(m_strip->cells.size()))
                return DWordObjectIterator::Current(more);
            if (more)
                *more = 1;
            return m_strip->cells[static_cast<size_t>(m_at)];
        }
        DWord* Right(int* more) override
        {
            m_at = std::min(m_at + 1, static_cast<int>(m_strip->cells.size()));
            return Current(more);
        }
        DWord* Left(int* more) override
        {
            m_at = std::max(m_at - 1, -1);
            return Current(more);
        }

    private:
        Strip* m_strip;
        int m_at = 0;
    };
    DWordObjectIterator* CreateIterator() override { return new Walk(this); }

    // One cell `size` large for each text, side by side from `at` with the cell spacing between
    // them, each laid out.
    void Build(const std::vector<const char*>& texts, POINT at, SIZE size)
    {
        SIZE spacing;
        GetBorderSizes(nullptr, &spacing, nullptr);
        for (const char* text : texts) {
            auto* cell = static_cast<Flow*>(CreateCell(1));
            cell->AddParagraph(text);
            const LONG left = at.x + static_cast<LONG>(cells.size()) * (size.cx + spacing.cx);
            RECT r { left, at.y, left + size.cx, at.y + size.cy };
            cell->Resize(&r, 0);
            cells.push_back(cell);
            cell->Update(ACTION_FULL_LAYOUT, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
        }
    }
    Flow* Cell(size_t i) { return static_cast<Flow*>(cells.at(i)); }

    // With `fit`, every cell is as high as its content, and the strip as large as its cells.
    int SetWordObjectRects(RECT, RECT* object, int) override
    {
        if (!fit)
            return 0;
        SIZE all {};
        for (DWord* cell : cells) {
            SIZE content {};
            cell->GetContentSize(&content, nullptr, 0);
            RECT r;
            cell->GetRect(&r);
            r.bottom = r.top + content.cy;
            cell->Resize(&r, 0);
            all.cx += gdi::Width(r);
            all.cy = std::max(all.cy, gdi::Height(r));
        }
        *object = RECT { object->left, object->top, object->left + all.cx, object->top + all.cy };
        return 1;
    }
    int Resize(DWord* cell) override
    {
        resized.push_back(cell);
        return answer < 0 ? DWordObject::Resize(cell) : answer;
    }

    struct Feedback {
        char kind; // 'r' resizing, 's' spanning
        POINT p;
        SELECT edge;
    };
    void ShowResizing(POINT p, SELECT edge) override { feedback.push_back({ 'r', p, edge }); }
    void ShowSpaning(POINT p, SELECT edge) override { feedback.push_back({ 's', p, edge }); }
    // Feedback drawn an odd number of times at one place stays on the screen.
    int Unerased() const
    {
        std::map<std::pair<char, std::pair<LONG, LONG>>, int> times;
        for (const Feedback& f : feedback)
            ++times[{ f.kind, { f.p.x, f.p.y } }];
        int left = 0;
        for (const auto& [where, n] : times)
            left += n % 2;
        return left;
    }

    struct Change {
        char kind; // 'r' sizes, 's' spans
        DWord* cell;
        POINT p;
        SELECT edge;
        int shift;
    };
    void ChangeSizes(DWord* cell, SIZE, POINT p, SELECT edge, int shift, UNDO_MODE, void**) override
    {
        changes.push_back({ 'r', cell, p, edge, shift });
    }
    void ChangeSpans(DWord* cell, SIZE, POINT p, SELECT edge, UNDO_MODE, void**) override
    {
        changes.push_back({ 's', cell, p, edge, 0 });
    }

    using DWordObject::CreateCell;

    std::vector<DWord*> cells;
    bool fit = false;
    int answer = -1; // what Resize answers; below 0 the word object's own answer
    std::vector<DWord*> resized;
    std::vector<Feedback> feedback;
    std::vector<Change> changes;
};

} // namespace testhost
