// The pie list: value texts, the pies of each subtype, angles, cuts, what rebuilds keep, the
// parked lists of subtype switches, and builds that run out of memory.
#include "PieFixture.h"

#include <jvchart/Chart.h>

#include <pravane/kernel/Faults.h>
#include <testkit/UiLog.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#undef MessageBox // the ANSI alias hides the log's event kind of that name

namespace {

using pietest::EngineOver;
using pietest::Pies;
using pietest::Sectors;
using pietest::Text;

// The last sector takes what the rounded shares before it leave of 100. For 0, -3 and 1 the total
// is 4.001; the first two shares round to 0.02 and 74.98, so the last shows 25.00, although its
// own share of 24.994 would round to 24.99.
TEST(PieModel, ValueTextsOfAPieAddUpToExactly100)
{
    struct Case {
        std::vector<double> values;
        int showValue;
        std::vector<std::string> texts;
    };
    const Case kCases[] = {
        { { 1, 1, 1 }, 0, { "33.33%", "33.33%", "33.34%" } },
        { { 5 }, 0, { "100.00%" } },
        { { 12.05, 87.95 }, 0, { "12.05%", "87.95%" } },
        { { 12, 88 }, 0, { "12.00%", "88.00%" } },
        { { 7, 21 }, 1, { "25.00%(7.00)", "75.00%(21.00)" } },
        // A stored 0 reads as 0.001 and a negative cell counts by its magnitude.
        { { 0, -3, 1 }, 1, { "0.02%(0.00)", "74.98%(3.00)", "25.00%(1.00)" } },
    };
    for (const Case& t : kCases) {
        SCOPED_TRACE(t.texts.front());
        const int n = static_cast<int>(t.values.size());
        auto engine = EngineOver(n, 1, [&](int s, int) { return t.values[static_cast<size_t>(s - 1)]; });
        // The option is read while the texts are built, so setting it on a finished pie needs a
        // second build to show. The sectors are fetched only after that build, because pointers
        // taken before it belong to the earlier list.
        Pies(*engine)[0]->bShowValue = t.showValue;
        engine->Rebuild(); // the option is taken over by key
        const auto sectors = Sectors(*Pies(*engine)[0]);
        ASSERT_EQ(sectors.size(), t.texts.size());
        for (size_t i = 0; i < sectors.size(); ++i)
            EXPECT_EQ(Text(sectors[i]->tValue.hText), t.texts[i]);
    }
}

// Each cell holds 10 x category + series, so a value tells where it came from: 32 is category 3 of
// series 2. A sector filled from the wrong row or column fails by its number.
TEST(PieModel, EachSubtypeBuildsItsPies)
{
    struct Case {
        const char* name;
        int linked;
        int complex;
        int series;
        int categories;
        // A complex pie covers two categories and is keyed by the first, so five categories give
        // 1, 3 and 5, the last without a partner. Without series there is still a pie for each
        // category, with no sectors.
        std::vector<int> keys;
        std::vector<size_t> sectorCounts;
    };
    const Case kCases[] = {
        { "linked, one category", 1, 0, 3, 1, { 1 }, { 3 } },
        { "linked, two categories", 1, 0, 3, 2, { 1, 2 }, { 3, 3 } },
        { "linked, four categories", 1, 0, 3, 4, { 1, 2, 3, 4 }, { 3, 3, 3, 3 } },
        { "multiple", 0, 0, 2, 3, { 1, 2, 3 }, { 2, 2, 2 } },
        { "complex, five categories", 0, 1, 2, 5, { 1, 3, 5 }, { 2, 2, 2 } },
        { "no series", 0, 0, 0, 2, { 1, 2 }, { 0, 0 } },
    };
    for (const Case& t : kCases) {
        SCOPED_TRACE(t.name);
        auto engine = EngineOver(
            t.series, t.categories, [](int s, int c) { return 10.0 * c + s; }, t.linked, t.complex);
        const auto pies = Pies(*engine);
        ASSERT_EQ(pies.size(), t.keys.size());
        // The index counts from 0 while keys count from 1: three pies give 2.
        EXPECT_EQ(engine->m_Data.nLastPie, static_cast<int>(pies.size()) - 1);
        for (size_t i = 0; i < pies.size(); ++i) {
            EXPECT_EQ(pies[i]->nKey, t.keys[i]);
            EXPECT_EQ(Sectors(*pies[i]).size(), t.sectorCounts[i]);
        }
    }

    // Two categories: the second pie splits category 2 by series and has no sector labels.
    auto two = EngineOver(
        3, 2, [](int s, int c) { return 10.0 * c + s; }, 1);
    EXPECT_EQ(two->m_Data.bBySeries, 1);
    for (const SECTORSTRUCT* sector : Sectors(*Pies(*two)[1])) {
        EXPECT_EQ(sector->tLabel.hText, 0u);
        // Sector numbers count from 1 and equal the series here, so sector 3 must hold 23, the
        // cell of series 3 in category 2.
        EXPECT_EQ(sector->dValue, 20.0 + sector->nNumber);
    }

    // Four categories: pies 2..4 detail series 1..3 over categories 2..4, titled by series.
    auto four = EngineOver(
        3, 4, [](int s, int c) { return 10.0 * c + s; }, 1);
    const auto pies = Pies(*four);
    EXPECT_EQ(four->m_Data.bBySeries, 0);
    EXPECT_EQ(Text(pies[0]->tTitle.hText), "C1");
    for (int key = 2; key <= 4; ++key) {
        EXPECT_EQ(Text(pies[static_cast<size_t>(key - 1)]->tTitle.hText), "S" + std::to_string(key - 1));
        const auto sectors = Sectors(*pies[static_cast<size_t>(key - 1)]);
        for (const SECTORSTRUCT* sector : sectors) {
            // Category 1 belongs to the first pie, so sector n of a detail pie stands for category
            // n + 1. For key 3 and sector 1 that is category 2 of series 2, with the value 22.
            EXPECT_EQ(sector->dValue, 10.0 * (sector->nNumber + 1) + (key - 1));
            EXPECT_EQ(Text(sector->tLabel.hText), "C" + std::to_string(sector->nNumber + 1));
        }
    }

    // Complex: second values from the next category, none for the last pie, heights by them.
    auto complex = EngineOver(
        2, 5, [](int s, int c) { return 10.0 * c + s; }, 0, 1);
    const auto complexPies = Pies(*complex);
    const auto first = Sectors(*complexPies[0]);
    EXPECT_EQ(first[0]->dValue2, 21.0);
    EXPECT_EQ(first[1]->dValue2, 22.0);
    // The height is the sector's percentage of the pie's second values, cut to a whole number: 21
    // of 43 is 48.8, so 48. In the last pie these values add up to 0 and the heights must come out
    // as 0, too.
    EXPECT_EQ(first[0]->nHeight, static_cast<int>(21.0 / 43.0 * 100));
    for (const SECTORSTRUCT* sector : Sectors(*complexPies[2])) {
        EXPECT_EQ(sector->dValue2, 0.0);
        EXPECT_EQ(sector->nHeight, 0);
    }
}

TEST(PieModel, AnglesEndAt360AndANewPieCentresItsFirstSector)
{
    auto engine = EngineOver(5, 2, [](int s, int c) { return s * 3.0 + c; });
    for (const PIESTRUCT* pie : Pies(*engine)) {
        const auto sectors = Sectors(*pie);
        EXPECT_EQ(sectors.front()->nStartAngle, 0);
        // Angles are whole degrees, so rounded shares need not add up to a full circle. The last
        // end is fixed at 360 and each start repeats the end before it, which leaves neither gap
        // nor overlap.
        EXPECT_EQ(sectors.back()->nEndAngle, 360);
        for (size_t i = 1; i < sectors.size(); ++i)
            EXPECT_EQ(sectors[i]->nStartAngle, sectors[i - 1]->nEndAngle);
        // In the first pie the values 4, 7, 10, 13 and 16 add up to 50. Its first sector spans
        // 28.8 degrees, and half of the whole-degree end is 14.
        EXPECT_EQ(pie->nRotation, sectors.front()->nEndAngle / 2);
        EXPECT_EQ(pie->nLastSector, 4);
    }
}

TEST(PieModel, CutsMarkTheirNeighboursAndStopAtTheirLimits)
{
    auto engine = EngineOver(4, 1, [](int, int) { return 1.0; });
    PIESTRUCT& pie = *Pies(*engine)[0];
    auto sectors = Sectors(pie);
    EXPECT_EQ(engine->PIncCut(pie), 0) << "nothing selected";
    sectors[1]->bSelected = 1;
    EXPECT_EQ(engine->PIncCut(pie), 1);
    // The first step goes from 0 straight to 2, because level 1 is the mark of a sector that
    // merely borders on a cut one.
    EXPECT_EQ(sectors[1]->bCut, 2);
    EXPECT_EQ(sectors[0]->bCut, 1);
    EXPECT_EQ(sectors[2]->bCut, 1);
    EXPECT_EQ(sectors[0]->bCutSides, 2) << "its next sector is cut";
    EXPECT_EQ(sectors[2]->bCutSides, 1) << "its previous sector is cut";
    EXPECT_EQ(sectors[3]->bCut, 0);
    // The loop ends only because a step at the limit of 255 changes nothing and returns 0.
    while (engine->PIncCut(pie)) { }
    EXPECT_EQ(sectors[1]->bCut, 255);
    // Going down, 3 becomes 2 and then 0, passing over the neighbour level. The marks on both
    // sides must go with the cut, as the loop below checks for the whole pie.
    sectors[1]->bCut = 3;
    EXPECT_EQ(engine->PDecCut(pie), 1);
    EXPECT_EQ(engine->PDecCut(pie), 1) << "level 2 joins";
    EXPECT_EQ(sectors[1]->bCut, 0);
    for (const SECTORSTRUCT* sector : sectors) {
        EXPECT_EQ(sector->bCut, 0);
        EXPECT_EQ(sector->bCutSides, 0);
    }
    EXPECT_EQ(engine->PDecCut(pie), 0);

    // The only sector of a pie is its own neighbour on both sides.
    auto single = EngineOver(1, 1, [](int, int) { return 1.0; });
    PIESTRUCT& onePie = *Pies(*single)[0];
    Sectors(onePie)[0]->bSelected = 1;
    EXPECT_EQ(single->PIncCut(onePie), 1);
    // Both side bits are set at once: 1 for the previous sector and 2 for the next, which are the
    // same sector here.
    EXPECT_EQ(Sectors(onePie)[0]->bCutSides, 3);
}

TEST(PieModel, RebuildsKeepWhatTheUserSetByKeyAndNumber)
{
    auto engine = EngineOver(3, 2, [](int s, int c) { return s + c; });
    PIESTRUCT& pie = *Pies(*engine)[1];
    pie.nRadius = 3000;
    pie.nTiltH = 20;
    pie.nRotation = 77;
    SECTORSTRUCT& sector = *Sectors(pie)[2];
    sector.nColorIndex = 5;
    sector.crColor = 0x123456;
    // Written directly, the cut leaves the neighbours unmarked. The level 1 found on the second
    // sector further down can therefore only come from the rebuild.
    sector.bCut = 7;
    // Series 1 of category 2 is the first sector of the second pie, whose value goes from 3 to 50.
    // The third sector's colour and cut must survive a change elsewhere in its pie.
    engine->SetValue(1, 2, 50.0); // an edit of the data
    ASSERT_EQ(engine->Rebuild(), 1);

    const PIESTRUCT& rebuilt = *Pies(*engine)[1];
    EXPECT_EQ(rebuilt.bKept, 1);
    EXPECT_EQ(rebuilt.nRadius, 3000);
    EXPECT_EQ(rebuilt.nTiltH, 20);
    EXPECT_EQ(rebuilt.nRotation, 77);
    const auto sectors = Sectors(rebuilt);
    EXPECT_EQ(sectors[0]->dValue, 50.0);
    EXPECT_EQ(sectors[2]->crColor, 0x123456u);
    EXPECT_EQ(sectors[2]->bCut, 7);
    EXPECT_EQ(sectors[1]->bCut, 1) << "neighbours are marked again";
    // A pie counts as kept when its key was in the old list, even if nothing in it was altered;
    // its radius is still the initial 2500.
    EXPECT_EQ(Pies(*engine)[0]->bKept, 1);
    EXPECT_EQ(Pies(*engine)[0]->nRadius, 2500);
}

TEST(PieModel, SubtypeSwitchesParkListsAndBringThemBack)
{
    auto engine = EngineOver(3, 4, [](int s, int c) { return s + c; });
    Pies(*engine)[0]->nRadius = 3333;
    // The order matters: the switch is announced first, then the layout setting changes, and the
    // rebuild carries both out. The radii 3333 and 4000 act as tags that tell which family's list
    // is current.
    const auto switchTo = [&](int grtp) {
        engine->PSwitchSubtype(grtp);
        engine->m_pSettings->nPieLayout = grtp;
        ASSERT_EQ(engine->Rebuild(), 1);
    };
    switchTo(1);
    EXPECT_EQ(engine->m_Data.bLinked, 1);
    EXPECT_EQ(engine->m_Data.nListKey, 1);
    EXPECT_EQ(Pies(*engine)[0]->nRadius, 2500) << "a new family starts fresh";
    Pies(*engine)[0]->nRadius = 4000;
    switchTo(2); // Pie-Pie to Pie-Bar keeps the family
    EXPECT_EQ(Pies(*engine)[0]->nRadius, 4000);
    switchTo(3);
    EXPECT_EQ(Pies(*engine)[0]->nRadius, 3333) << "Multiple's pies come back from their slot";
    switchTo(1);
    EXPECT_EQ(Pies(*engine)[0]->nRadius, 4000);

    // Both slots held by other families than the one asked for: the older parked list goes.
    switchTo(4);
    // The keys are written by hand to reach a state with both slots taken and neither matching the
    // wanted family 0. The first slot is the older one: its list is dropped, the second moves
    // down, and the current list of family 1 is parked behind it.
    engine->m_Data.nCacheKey[0] = 1;
    engine->m_Data.nCacheKey[1] = 2;
    engine->m_Data.nListKey = 1;
    engine->m_nNewListKey = 0;
    ASSERT_EQ(engine->Rebuild(), 1);
    EXPECT_EQ(engine->m_Data.nCacheKey[0], 2);
    EXPECT_EQ(engine->m_Data.nCacheKey[1], 1);
    EXPECT_EQ(engine->m_Data.nListKey, 0);
    EXPECT_NE(engine->m_Data.hCacheList[1], 0u);
}

TEST(PieModel, ABuildThatRunsOutOfMemoryIsAbandonedOnce)
{
    auto engine = EngineOver(3, 3, [](int s, int c) { return s + c; });
    // 3 pies, each with a title and 3 sectors with labels and value texts: 1 + 1 + 3 x 3 blocks.
    for (int nth = 1; nth <= 33; nth += 4) {
        // At 11 blocks a pie, steps of 4 place three failures in each pie, at nine different
        // positions within the 11. The last, 33, hits the final allocation of the build, when
        // everything else already exists.
        SCOPED_TRACE(nth);
        testkit::ClearUiLog();
        {
            kernel::ScopedFaults faults;
            kernel::InjectFault(kernel::Fault::GlobalAlloc, nth);
            EXPECT_EQ(engine->Rebuild(), 0);
        }
        EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(), 1u);
        // A failed build leaves no partial list, so the next one starts from the table alone. It
        // runs after the fault scope has closed.
        EXPECT_EQ(engine->m_Data.hPieList, 0u);
        EXPECT_EQ(engine->Rebuild(), 1) << "the next build works";
        EXPECT_EQ(Pies(*engine).size(), 3u);
    }
}

TEST(PieModel, CountsComeFromTheTableAndOddValuesBuildThinSectors)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN, infinity and 0 all become 0.001, which keeps them from spoiling the total. The
    // magnitude 1e308 is still below the largest double, about 1.8e308, so the sum stays finite.
    auto engine = EngineOver(4, 2, [&](int s, int) {
        return s == 1 ? nan : s == 2 ? inf : s == 3 ? 0.0 : -1e308;
    });
    engine->m_Data.nShape = 0x7FFF7FFF;
    ASSERT_EQ(engine->Rebuild(), 1);
    // Series are in the high word and categories in the low word: 4 and 2 give 0x40002. The
    // oversized counts written before the rebuild must be replaced from the table, not used as
    // loop bounds.
    EXPECT_EQ(engine->m_Data.nShape, 4 << 16 | 2);
    const auto pies = Pies(*engine);
    ASSERT_EQ(pies.size(), 2u);
    const auto sectors = Sectors(*pies[0]);
    ASSERT_EQ(sectors.size(), 4u);
    EXPECT_EQ(sectors[0]->dValue, 0.001);
    EXPECT_EQ(sectors[1]->dValue, 0.001);
    EXPECT_EQ(sectors[2]->dValue, 0.001);
    EXPECT_TRUE(std::isfinite(pies[0]->dTotal));
    EXPECT_EQ(sectors[3]->nEndAngle, 360);
}

TEST(PieModel, ChartCopiesOwnTheirPies)
{
    // The copy is declared outside the block so that it outlives its source. It starts as a bar
    // chart, so the assignment also has to bring it a pie engine.
    DChart copy(CT_BAR);
    {
        DChart chart(CT_PIE);
        chart.m_pPie->Rebuild();
        Pies(*chart.m_pPie)[1]->nRadius = 1234;
        copy = chart;
        ASSERT_TRUE(copy.m_pPie);
        EXPECT_NE(copy.m_pPie->m_Data.hPieList, chart.m_pPie->m_Data.hPieList);
    }
    // The source and its blocks are gone; the copy's are its own.
    EXPECT_EQ(Pies(*copy.m_pPie)[1]->nRadius, 1234);
    // The rebuild works on the copied list itself and must find the radius there by key, with the
    // source already destroyed.
    EXPECT_EQ(copy.m_pPie->Rebuild(), 1);
    EXPECT_EQ(Pies(*copy.m_pPie)[1]->nRadius, 1234);
}

} // namespace
