// Median cut over a 32-level-per-channel histogram, nearest-colour search and error diffusion.
#include "Quantizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace imagingkit {

namespace {

// The two constants must change together: a channel value shifted right by kShift has to stay
// below kLevels, as 255 >> 3 = 31 does.
constexpr int kLevels = 32; // histogram cells per channel
constexpr int kShift = 3; // 256 / kLevels == 1 << kShift

// The sums add up full 8-bit channel values, so means taken from them stay finer than the 8-level
// width of a cell.
struct Cell {
    uint64_t count = 0;
    std::array<uint64_t, 3> sum {};
};

// Blue varies fastest: (1, 2, 3) gives (1 * 32 + 2) * 32 + 3 = 1091. CandidatesOf takes this
// number apart again, so the two must keep the same order.
size_t CellIndex(int red, int green, int blue)
{
    return (static_cast<size_t>(red) * kLevels + static_cast<size_t>(green)) * kLevels
        + static_cast<size_t>(blue);
}

// A box of histogram cells, inclusive on each channel.
struct Box {
    // The bounds are cell numbers, 0 to 31, and not colour values.
    std::array<int, 3> low {};
    std::array<int, 3> high {};
    uint64_t count = 0;
    double error = 0; // summed squared distance of its cells' means from the box's mean
};

class MedianCut {
public:
    explicit MedianCut(const std::vector<Cell>& cells)
        : m_cells(cells)
    {
    }

    // Fills the box's count and error and shrinks it to the cells it holds.
    void Measure(Box& box) const
    {
        // The bounds start inside out so that the first occupied cell sets both. A box without any
        // cell keeps its old bounds and gets count 0 and error 0.
        std::array<int, 3> low { kLevels, kLevels, kLevels };
        std::array<int, 3> high { -1, -1, -1 };
        uint64_t count = 0;
        std::array<double, 3> sum {};
        std::array<double, 3> squares {};
        ForEachCell(box, [&](int r, int g, int b, const Cell& cell) {
            const std::array<int, 3> at { r, g, b };
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], at[c]);
                high[c] = std::max(high[c], at[c]);
                // Each cell counts as if all its pixels had the cell's mean, so differences inside
                // one cell do not show in the error.
                const double mean = static_cast<double>(cell.sum[c]) / static_cast<double>(cell.count);
                sum[c] += static_cast<double>(cell.sum[c]);
                squares[c] += mean * mean * static_cast<double>(cell.count);
            }
            count += cell.count;
        });
        box.count = count;
        box.error = 0;
        if (!count)
            return;
        box.low = low;
        box.high = high;
        // This is the sum of squares less the square of the sum over the count. Two one-pixel
        // cells with means 10 and 30 give 1000 - 40 * 40 / 2 = 200, which is 10 squared twice,
        // their distances from the mean 20.
        for (int c = 0; c < 3; ++c)
            box.error += squares[c] - sum[c] * sum[c] / static_cast<double>(count);
    }

    // Splits the box where a cut along one channel takes away the most of that channel's spread;
    // false when it holds one cell.
    bool Split(Box& box, Box& other) const
    {
        int bestChannel = -1;
        int bestCut = 0;
        double bestGain = -1;
        for (int c = 0; c < 3; ++c) {
            // A channel with a single level has nowhere to cut. When this holds for all three,
            // bestChannel stays -1 and the box is reported as unsplittable.
            if (box.low[c] == box.high[c])
                continue;
            std::array<double, kLevels> counts {};
            std::array<double, kLevels> sums {};
            std::array<double, kLevels> squares {};
            ForEachCell(box, [&](int r, int g, int b, const Cell& cell) {
                const int at = c == 0 ? r : (c == 1 ? g : b);
                const double mean = static_cast<double>(cell.sum[c]) / static_cast<double>(cell.count);
                counts[at] += static_cast<double>(cell.count);
                sums[at] += static_cast<double>(cell.sum[c]);
                squares[at] += mean * mean * static_cast<double>(cell.count);
            });
            double totalCount = 0, totalSum = 0, totalSquares = 0;
            for (int i = box.low[c]; i <= box.high[c]; ++i) {
                totalCount += counts[i];
                totalSum += sums[i];
                totalSquares += squares[i];
            }
            const double totalSpread = totalSquares - totalSum * totalSum / totalCount;
            double lowCount = 0, lowSum = 0, lowSquares = 0;
            // The level at `cut` belongs to the lower half, so the loop stops before the last
            // level to leave the upper half something. Running sums give both halves' spread at
            // each step without visiting the cells again.
            for (int cut = box.low[c]; cut < box.high[c]; ++cut) {
                lowCount += counts[cut];
                lowSum += sums[cut];
                lowSquares += squares[cut];
                const double highCount = totalCount - lowCount;
                if (lowCount <= 0 || highCount <= 0)
                    continue;
                const double highSum = totalSum - lowSum;
                const double spread = (lowSquares - lowSum * lowSum / lowCount)
                    + (totalSquares - lowSquares - highSum * highSum / highCount);
                // bestGain starts at -1, so a cut that gains nothing can still be taken. The
                // strict comparison leaves ties with the earlier channel and the lower cut.
                if (totalSpread - spread > bestGain) {
                    bestGain = totalSpread - spread;
                    bestChannel = c;
                    bestCut = cut;
                }
            }
        }
        if (bestChannel < 0)
            return false;
        // The copy has to come before the bounds are narrowed, as both halves start from the full
        // box. Measuring them afterwards refreshes count and error, which still describe the
        // undivided box, and pulls the bounds in to the occupied cells.
        other = box;
        box.high[bestChannel] = bestCut;
        other.low[bestChannel] = bestCut + 1;
        Measure(box);
        Measure(other);
        return true;
    }

    Rgb MeanOf(const Box& box) const
    {
        std::array<uint64_t, 3> sum {};
        ForEachCell(box, [&](int, int, int, const Cell& cell) {
            for (int c = 0; c < 3; ++c)
                sum[c] += cell.sum[c];
        });
        // Rounds to nearest: a sum of 7 over 2 pixels gives (7 + 1) / 2 = 4. The box must have
        // been measured and hold at least one pixel, since its count is the divisor.
        auto mean = [&](int c) { return static_cast<BYTE>((sum[c] + box.count / 2) / box.count); };
        return { mean(0), mean(1), mean(2) };
    }

private:
    template <typename Visit>
    void ForEachCell(const Box& box, Visit visit) const
    {
        for (int r = box.low[0]; r <= box.high[0]; ++r) {
            for (int g = box.low[1]; g <= box.high[1]; ++g) {
                for (int b = box.low[2]; b <= box.high[2]; ++b) {
                    const Cell& cell = m_cells[CellIndex(r, g, b)];
                    // Empty cells are passed over here, which is what lets the visitors divide by
                    // the cell's count.
                    if (cell.count)
                        visit(r, g, b, cell);
                }
            }
        }
    }

    // Held by reference, so the histogram must outlive this object and stay unchanged between
    // measuring a box and taking its mean.
    const std::vector<Cell>& m_cells;
};

uint32_t KeyOf(Rgb color)
{
    return uint32_t { color.red } << 16 | uint32_t { color.green } << 8 | color.blue;
}

// The root is left out because it would not change which of two distances is smaller. The largest
// result, 3 * 255 * 255 = 195075, fits an int.
int Distance(Rgb a, Rgb b)
{
    const int r = a.red - b.red;
    const int g = a.green - b.green;
    const int bl = a.blue - b.blue;
    return r * r + g * g + bl * bl;
}

} // namespace

std::vector<Rgb> MedianCutPalette(const ImageDescriptor& image, int count)
{
    count = std::clamp(count, 1, 256);
    const ImageShape shape = ShapeOf(image);
    std::vector<Rgb> row(static_cast<size_t>(shape.width));
    std::vector<Cell> cells(static_cast<size_t>(kLevels) * kLevels * kLevels);
    std::unordered_set<uint32_t> distinct;
    std::vector<Rgb> own;
    for (LONG y = 0; y < shape.height; ++y) {
        ReadColors(image, shape, y, 0, row);
        for (const Rgb color : row) {
            Cell& cell = cells[CellIndex(color.red >> kShift, color.green >> kShift, color.blue >> kShift)];
            ++cell.count;
            cell.sum[0] += color.red;
            cell.sum[1] += color.green;
            cell.sum[2] += color.blue;
            // The set stops growing at count + 1 colours, which is enough to know that the image
            // has too many and keeps memory small for a photograph. Up to that point `own` lists
            // the colours in order of first appearance.
            if (distinct.size() <= static_cast<size_t>(count) && distinct.insert(KeyOf(color)).second)
                own.push_back(color);
        }
    }
    if (own.size() <= static_cast<size_t>(count))
        return own;

    const MedianCut cut(cells);
    std::vector<Box> boxes(1);
    boxes[0].high = { kLevels - 1, kLevels - 1, kLevels - 1 };
    cut.Measure(boxes[0]);
    // Ends at `count` boxes or when no box has any error left. Colours that share a cell cannot be
    // parted, so the palette may come out smaller than `count`.
    while (boxes.size() < static_cast<size_t>(count)) {
        // The box whose colours lie furthest apart is split next.
        auto widest = boxes.end();
        for (auto it = boxes.begin(); it != boxes.end(); ++it) {
            if (it->error > 0 && (widest == boxes.end() || it->error > widest->error))
                widest = it;
        }
        if (widest == boxes.end())
            break;
        Box other;
        if (!cut.Split(*widest, other)) {
            // With its error at 0 this box is not picked again; otherwise the loop would choose it
            // for ever.
            widest->error = 0;
            continue;
        }
        // Growing the vector can invalidate `widest`, so it is not used after this and each round
        // searches afresh.
        boxes.push_back(other);
    }
    std::vector<Rgb> palette;
    palette.reserve(boxes.size());
    for (const Box& box : boxes)
        palette.push_back(cut.MeanOf(box));
    return palette;
}

// The palette is copied, so the caller's span need not outlive the constructor. Entries are
// numbered in a BYTE, which limits the palette to 256.
NearestColor::NearestColor(std::span<const Rgb> palette)
    : m_palette(palette.begin(), palette.end())
    , m_candidates(static_cast<size_t>(kLevels) * kLevels * kLevels)
    , m_listed(m_candidates.size())
{
}

const std::vector<NearestColor::Candidate>& NearestColor::CandidatesOf(size_t cube)
{
    std::vector<Candidate>& candidates = m_candidates[cube];
    if (m_listed[cube])
        return candidates;
    m_listed[cube] = true;
    // Undoes CellIndex and scales back to colour values: cube 1091 is cell (1, 2, 3), whose lowest
    // corner is (8, 16, 24).
    const std::array<int, 3> low { static_cast<int>(cube / (kLevels * kLevels)) << kShift,
        static_cast<int>(cube / kLevels % kLevels) << kShift, static_cast<int>(cube % kLevels) << kShift };
    constexpr int kSide = (1 << kShift) - 1;
    // An entry can be the nearest only when its nearest point of the cube is no further than the
    // furthest point of the cube is from the entry whose furthest point is nearest.
    std::vector<int> nearestPoint(m_palette.size());
    int bound = std::numeric_limits<int>::max();
    for (size_t i = 0; i < m_palette.size(); ++i) {
        const std::array<int, 3> at { m_palette[i].red, m_palette[i].green, m_palette[i].blue };
        int near = 0;
        int far = 0;
        for (int c = 0; c < 3; ++c) {
            // For a cube side running from 8 to 15, an entry at 20 has gap 5 and reach 12, while
            // an entry at 10 lies within the side and has gap 0 and reach 5.
            const int below = low[c] - at[c];
            const int above = at[c] - (low[c] + kSide);
            const int gap = std::max({ below, above, 0 });
            const int reach = std::max(std::abs(at[c] - low[c]), std::abs(at[c] - low[c] - kSide));
            near += gap * gap;
            far += reach * reach;
        }
        nearestPoint[i] = near;
        bound = std::min(bound, far);
    }
    for (size_t i = 0; i < m_palette.size(); ++i) {
        if (nearestPoint[i] <= bound)
            candidates.push_back({ nearestPoint[i], static_cast<BYTE>(i) });
    }
    // Find relies on this order to stop early.
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.nearestPoint < b.nearestPoint; });
    return candidates;
}

BYTE NearestColor::Find(Rgb color)
{
    const std::vector<Candidate>& candidates
        = CandidatesOf(CellIndex(color.red >> kShift, color.green >> kShift, color.blue >> kShift));
    int best = std::numeric_limits<int>::max();
    BYTE bestIndex = 0;
    for (const Candidate& candidate : candidates) {
        // No entry further on can come nearer than its cube's nearest point.
        if (candidate.nearestPoint > best)
            break;
        const int distance = Distance(m_palette[candidate.index], color);
        // Candidates come in order of distance from the cube, not of index, so equal distances
        // must be settled by index here to give the first of equals.
        if (distance < best || (distance == best && candidate.index < bestIndex)) {
            best = distance;
            bestIndex = candidate.index;
        }
    }
    return bestIndex;
}

void MapToPalette(
    const ImageDescriptor& source, ImageDescriptor& target, std::span<const Rgb> palette, Dither dither)
{
    const ImageShape from = ShapeOf(source);
    const ImageShape to = ShapeOf(target);
    NearestColor nearest(palette);
    const auto width = static_cast<size_t>(from.width);
    std::vector<Rgb> row(width);
    // Errors carried to this row and the next, per channel, with a pixel of margin each side.
    std::vector<int> current((width + 2) * 3);
    std::vector<int> next((width + 2) * 3);
    for (LONG y = 0; y < from.height; ++y) {
        ReadColors(source, from, y, 0, row);
        BYTE* out = RowOf(target, to, y);
        if (dither == Dither::None) {
            for (size_t x = 0; x < width; ++x)
                SetIndex(out, static_cast<LONG>(x), to.bits, nearest.Find(row[x]));
            continue;
        }
        // Serpentine: every other row runs right to left, so errors do not drift one way.
        const bool leftward = y % 2 == 1;
        // After the swap `next` still holds the errors of the row just finished, which must not be
        // added in a second time.
        std::fill(next.begin(), next.end(), 0);
        for (size_t step = 0; step < width; ++step) {
            const size_t x = leftward ? width - 1 - step : step;
            // Slot 0 is the left margin, so pixel x lives at x + 1. The margins take the error
            // pushed past either end of the row, which spares the loop any edge tests.
            const size_t at = (x + 1) * 3;
            // Carried errors are in sixteenths, and adding 8 rounds them: 40 becomes 48 / 16 = 3.
            // Because the clamped value is what the error is measured from, any part outside 0 to
            // 255 is dropped instead of building up along the row.
            const std::array<int, 3> wanted { std::clamp(row[x].red + (current[at] + 8) / 16, 0, 255),
                std::clamp(row[x].green + (current[at + 1] + 8) / 16, 0, 255),
                std::clamp(row[x].blue + (current[at + 2] + 8) / 16, 0, 255) };
            const BYTE index = nearest.Find(
                { static_cast<BYTE>(wanted[0]), static_cast<BYTE>(wanted[1]), static_cast<BYTE>(wanted[2]) });
            SetIndex(out, static_cast<LONG>(x), to.bits, index);
            const Rgb got = palette[index];
            const std::array<int, 3> error { wanted[0] - got.red, wanted[1] - got.green,
                wanted[2] - got.blue };
            // Ahead and behind follow the direction of travel, so on a leftward row the pixel not
            // yet visited is the one at x - 1.
            const size_t ahead = leftward ? at - 3 : at + 3;
            const size_t behind = leftward ? at + 3 : at - 3;
            // The weights 7, 3, 5 and 1 add up to 16, so the whole error is passed on: an error of
            // 10 leaves 70 ahead on this row and 30, 50 and 10 on the next.
            for (size_t c = 0; c < 3; ++c) {
                current[ahead + c] += error[c] * 7;
                next[behind + c] += error[c] * 3;
                next[at + c] += error[c] * 5;
                next[ahead + c] += error[c];
            }
        }
        std::swap(current, next);
    }
}

} // namespace imagingkit
