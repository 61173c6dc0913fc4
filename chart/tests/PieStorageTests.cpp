// Pie charts in storage: the "PCHT" tree and the archive records round trip every pie and
// sector setting, match by key against the current data, and hostile records open safely.
#include <jvchart/Chart.h>

#include "ChartArchiveFixture.h"
#include "ChartFileFixture.h"
#include "PieFixture.h"

#include <testkit/PixelCanvas.h>
#include <win32/Gdi.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using charttest::LoadArchive;
using charttest::StoreArchive;
using pietest::Pies;
using pietest::Sectors;

// A Multiple pie chart of the sample table whose pies and sectors were given settings of their
// own; sector 2 of pie 1 is selected.
std::unique_ptr<DChart> CustomisedPieChart()
{
    // Pies and sectors exist only after Rebuild, so the chart rectangle and line colour are set
    // first and the loops below customise what Rebuild made.
    auto chart = std::make_unique<DChart>(CT_PIE);
    PieChart& engine = *chart->m_pPie;
    engine.m_Data.rcChart = { 0, 0, 800, 600 };
    engine.m_Data.crLine = 0x112233;
    engine.Rebuild();
    int n = 0;
    // The settings are derived from the pie number n, which starts at 1, so a mix-up between pies
    // shows. The fourth pie gets radius 2004, a number StoredPiesMatchTheCurrentDataByKey checks
    // literally.
    for (PIESTRUCT* pie : Pies(engine)) {
        ++n;
        pie->nRadius = 2000 + n;
        pie->nThickness = 300 + n;
        pie->nTiltV = 10 + n;
        // Zero differs from the 50 a new pie starts with, so a pie that lost its stored settings
        // can be told from one that was restored.
        pie->nTiltH = 0;
        pie->nRotation = 40 + n;
        pie->bShowValue = n % 2;
        pie->bStepped = 1;
        // Stays within 1 to 3: pies 1, 2, 3 and 4 get 2, 3, 1 and 2.
        pie->bStepMode = static_cast<uint8_t>(n % 3 + 1);
        pie->tTitle.bStyle = 1;
        int m = 0;
        for (SECTORSTRUCT* sector : Sectors(*pie)) {
            ++m;
            sector->nColorIndex = (n + m) % 16;
            // A grey unique to each sector while both numbers stay below 10: pie 2, sector 3 gives
            // 23, that is 0x171717.
            sector->crColor = 0x010101u * static_cast<COLORREF>(n * 10 + m);
            // Runs through 0, 1 and -1 for sectors 1, 2 and 3, so a negative index has to survive
            // storage as well.
            sector->tValue.nFrameIndex = m % 3 - 1;
        }
    }
    // The lists count from 0, so this is the second sector of the first pie. The cut is a stored
    // setting and must come back; the selection must not.
    Sectors(*Pies(engine)[0])[1]->bSelected = 1;
    Sectors(*Pies(engine)[0])[1]->bCut = 5;
    return chart;
}

// The argument order matters: bKept and bSelected are checked on `read` alone, against fixed
// values, while the other settings are compared with `stored`. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void ExpectSameSettings(const PieChart& stored, const PieChart& read)
{
    EXPECT_EQ(read.m_Data.crLine, stored.m_Data.crLine);
    const auto a = Pies(stored);
    const auto b = Pies(read);
    // The loop indexes both lists with one counter, so unequal lengths have to stop here; the
    // sector lists below are guarded the same way.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b[i]->nKey, a[i]->nKey);
        // The mark expected on a pie whose settings came from a record, so this helper does not
        // suit charts holding pies that are new to the data.
        EXPECT_EQ(b[i]->bKept, 1);
        EXPECT_EQ(b[i]->nRadius, a[i]->nRadius);
        EXPECT_EQ(b[i]->nThickness, a[i]->nThickness);
        EXPECT_EQ(b[i]->nTiltV, a[i]->nTiltV);
        EXPECT_EQ(b[i]->nTiltH, a[i]->nTiltH);
        EXPECT_EQ(b[i]->nRotation, a[i]->nRotation);
        EXPECT_EQ(b[i]->bShowValue, a[i]->bShowValue);
        EXPECT_EQ(b[i]->bStepMode, a[i]->bStepMode);
        EXPECT_EQ(b[i]->tTitle.bStyle, a[i]->tTitle.bStyle);
        const auto x = Sectors(*a[i]);
        const auto y = Sectors(*b[i]);
        ASSERT_EQ(x.size(), y.size());
        for (size_t j = 0; j < x.size(); ++j) {
            EXPECT_EQ(y[j]->crColor, x[j]->crColor);
            EXPECT_EQ(y[j]->nColorIndex, x[j]->nColorIndex);
            EXPECT_EQ(y[j]->bCut, x[j]->bCut);
            EXPECT_EQ(y[j]->tValue.nFrameIndex, x[j]->tValue.nFrameIndex);
            EXPECT_EQ(y[j]->bSelected, 0);
        }
    }
}

// Draws the chart on a small screen and into a metafile: neither may fail or read astray.
void DrawBothWays(DChart& chart)
{
    // There are no expectations here: a test notices trouble only when drawing crashes or a
    // checking tool stops it. The canvas is 160 by 120, so 159 and 119 are its last pixel column
    // and row.
    testkit::PixelCanvas canvas(160, 120);
    chart.m_pPie->DrawGraph(canvas.dc(), 0, 0, 159, 119);
    HDC recorder = CreateMetaFileA(nullptr);
    chart.m_pPie->DrawGraph(recorder, 0, 0, 1600, 1200);
    // CloseMetaFile ends the recording, uses up the device context and returns the metafile
    // handle, which still has to be deleted.
    DeleteMetaFile(CloseMetaFile(recorder));
}

class PieStorage : public ChartFiles {
protected:
    // The ids of the children of "PCHT", and of the first pie's list.
    std::vector<std::string> PieTree()
    {
        return ReadDocument([](DRIFF& riff) {
            std::vector<std::string> names;
            DWORD size = 0;
            DWORD id = 0;
            if (riff.FindBlock("PCHT", &size) == BIO_LIST) {
                // Walks the direct children only: a "pie " list adds one name and is not entered.
                // An error or the end of the level ends the loop, since neither is BIO_DATA or
                // BIO_LIST.
                for (DWORD r = riff.EnterIntoBlock(&id, &size); r == BIO_DATA || r == BIO_LIST;
                     r = riff.NextBlock(&id, &size))
                    names.emplace_back(reinterpret_cast<const char*>(&id), 4);
                riff.ExitFromBlock();
            }
            riff.ExitFromBlock();
            return names;
        });
    }

    // A document whose chart is `chart` with its "PCHT" tree replaced by `plst` and `pies`
    // (each a "pstr" record and its "sstr" records).
    void WriteCraftedPieChart(DChart& chart, const std::vector<uint8_t>& plst,
        const std::vector<std::pair<std::vector<uint8_t>, std::vector<std::vector<uint8_t>>>>& pies)
    {
        WriteDocument([&](DRIFF& riff) {
            // With the pie engine taken out, Save has no pies to write, which leaves room for the
            // crafted tree. The engine must go back afterwards, because the calling test reads its
            // settings again for the next case.
            std::unique_ptr<PieChart> keep = std::move(chart.m_pPie);
            chart.Save(riff, 0); // the model's blocks only
            chart.m_pPie = std::move(keep);
            riff.OpenNewBlock("PCHT", 64);
            riff.MakeBlock("plst", plst.data(), static_cast<DWORD>(plst.size()));
            for (const auto& [pstr, sectors] : pies) {
                // The nesting is "pie " holding "pstr" and the list "SEC ", which holds the "sstr"
                // records. Each OpenNewBlock needs its own CloseBlock, innermost first.
                riff.OpenNewBlock("pie ", 64);
                riff.MakeBlock("pstr", pstr.data(), static_cast<DWORD>(pstr.size()));
                riff.OpenNewBlock("SEC ", 64);
                for (const auto& sstr : sectors)
                    riff.MakeBlock("sstr", sstr.data(), static_cast<DWORD>(sstr.size()));
                riff.CloseBlock();
                riff.CloseBlock();
            }
            riff.CloseBlock();
        });
    }
};

// Copies the raw memory, padding included, so Record must be trivially copyable.
template <class Record>
std::vector<uint8_t> BytesOf(const Record& record)
{
    std::vector<uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

TEST_F(PieStorage, BlocksAndArchivesRoundTripEveryPieAndSectorSetting)
{
    auto chart = CustomisedPieChart();
    WriteDocument([&](DRIFF& riff) { EXPECT_EQ(chart->Save(riff, 0), 1); });
    EXPECT_EQ(Sectors(*Pies(*chart->m_pPie)[0])[1]->bSelected, 0) << "saving clears the selection";
    const std::vector<std::string> tree = PieTree();
    // One settings record and four pies.
    ASSERT_EQ(tree.size(), 5u);
    EXPECT_EQ(tree[0], "plst");
    EXPECT_EQ(tree[1], "pie ");

    // Starting from a bar chart means the pie type has to come from the document and not from the
    // constructor.
    DChart fromBlocks(CT_BAR);
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return fromBlocks.Open(riff); }), 1);
    ASSERT_TRUE(fromBlocks.m_pPie);
    ExpectSameSettings(*chart->m_pPie, *fromBlocks.m_pPie);

    // The earlier Save cleared the selection. Without setting it again, the check after
    // StoreArchive would pass whether or not archiving clears it.
    Sectors(*Pies(*chart->m_pPie)[0])[1]->bSelected = 1;
    const std::string archive = StoreArchive(*chart);
    EXPECT_EQ(Sectors(*Pies(*chart->m_pPie)[0])[1]->bSelected, 0);
    DChart fromArchive(CT_BAR);
    ASSERT_TRUE(LoadArchive(fromArchive, archive));
    ASSERT_TRUE(fromArchive.m_pPie);
    ExpectSameSettings(*chart->m_pPie, *fromArchive.m_pPie);

    // Cut short inside a sector record: refused, the chart as it was.
    EXPECT_FALSE(LoadArchive(fromArchive, archive.substr(0, archive.size() - 100)));
    // The earlier load already made both charts equal, so equality here shows that the refused
    // load changed none of the compared settings.
    ExpectSameSettings(*chart->m_pPie, *fromArchive.m_pPie);
}

TEST_F(PieStorage, SettingsOnlyDocumentsKeepTheSettingsRecordWithoutPies)
{
    auto chart = CustomisedPieChart();
    WriteDocument([&](DRIFF& riff) { EXPECT_EQ(chart->Save(riff, 1), 1); });
    // The second argument of Save, 1 here and 0 in the full round trip, is what leaves the "pie "
    // lists out.
    EXPECT_EQ(PieTree(), std::vector<std::string> { "plst" });
    DChart read(CT_BAR);
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return read.Open(riff); }), 1);
    ASSERT_TRUE(read.m_pPie);
    EXPECT_EQ(read.m_pPie->m_Data.crLine, 0x112233u);
    EXPECT_TRUE(Pies(*read.m_pPie).empty()) << "no table, no pies";
    DrawBothWays(read);
}

TEST_F(PieStorage, StoredPiesMatchTheCurrentDataByKey)
{
    // A pie without sectors has no "SEC " list and reads back all the same.
    DChart noSeries(CT_PIE);
    // Columns are the series and give the sectors; rows are the categories and give the pies. With
    // no columns the four pies remain, each empty, so the tree still has five children.
    noSeries.m_Data.cols = 0;
    noSeries.m_Data.ResizeData(noSeries.m_Data.rows, 0);
    noSeries.UpdateChartData();
    noSeries.m_pPie->Rebuild();
    WriteDocument([&](DRIFF& riff) { EXPECT_EQ(noSeries.Save(riff, 0), 1); });
    EXPECT_EQ(PieTree().size(), 5u);
    DChart read(CT_BAR);
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return read.Open(riff); }), 1);
    EXPECT_EQ(Pies(*read.m_pPie).size(), 4u);

    // One category more than when saved: the extra pie gets the settings of a new pie.
    auto chart = CustomisedPieChart();
    WriteDocument([&](DRIFF& riff) { EXPECT_EQ(chart->Save(riff, 0), 1); });
    // Four series over five categories, against four categories in the document, so the fifth pie
    // finds no record. The document is opened straight into the engine, which keeps its own data.
    auto wider = pietest::EngineOver(4, 5, [](int s, int c) { return s * c; });
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return wider->Open(riff); }), 1);
    const auto pies = Pies(*wider);
    ASSERT_EQ(pies.size(), 5u);
    // Index 3 is the fourth pie, stored with 2000 + 4. The next pie shows the radius and tilt of a
    // new one.
    EXPECT_EQ(pies[3]->nRadius, 2004);
    EXPECT_EQ(pies[4]->nRadius, 2500);
    EXPECT_EQ(pies[4]->nTiltH, 50);
}

TEST_F(PieStorage, HostileRecordsOpenToSaneSettings)
{
    DChart chart(CT_PIE);
    chart.m_pPie->Rebuild();
    const PIESTRUCT goodPie = *Pies(*chart.m_pPie)[0];
    const SECTORSTRUCT goodSector = *Sectors(goodPie)[0];
    // A case first spoils copies of good records, then cuts or pads them to the given byte counts.
    // `sectors` is the number of "sstr" records under the first pie; plstBytes defaults to the
    // full record, so most rows omit it.
    struct Case {
        const char* name;
        std::function<void(tagDATALIST&, PIESTRUCT&, SECTORSTRUCT&)> spoil;
        size_t pstrBytes;
        size_t sstrBytes;
        size_t sectors;
        size_t plstBytes = sizeof(tagDATALIST);
    };
    const auto none = [](tagDATALIST&, PIESTRUCT&, SECTORSTRUCT&) {};
    const Case kCases[] = {
        { "unterminated faces",
            [](tagDATALIST& d, PIESTRUCT& p, SECTORSTRUCT& s) {
                // Fills all 32 bytes, the last included, so no terminator is left; the checks
                // below look for one at index 31.
                std::memset(d.tTitleDefault.szFace, 'x', 32);
                std::memset(p.tTitle.szFace, 'x', 32);
                std::memset(s.tValue.szFace, 'x', 32);
                std::memset(s.tLabel.szFace, 'x', 32);
            },
            sizeof(PIESTRUCT), sizeof(SECTORSTRUCT), 4 },
        { "short records", none, 10, 7, 4 },
        { "empty settings record", none, sizeof(PIESTRUCT), sizeof(SECTORSTRUCT), 4, 0 },
        { "long records", none, 400, 500, 4 },
        { "300 sectors for 4", none, sizeof(PIESTRUCT), sizeof(SECTORSTRUCT), 300 },
        { "garbage handles",
            [](tagDATALIST& d, PIESTRUCT& p, SECTORSTRUCT& s) {
                // Handles read from a record must not be followed. The reader has to link its own
                // pies and sectors, which the sector count and the drawing below exercise.
                d.hPieList = d.hCurPie = d.hCurSector = d.hSaveList = 0xDEADBEEF;
                d.hCacheList[0] = d.hCacheList[1] = 0x1234;
                d.nCacheKey[0] = 1;
                p.hFirstSector = p.hNextPie = p.hBitmap = p.tTitle.hText = 0xFEEDFACE;
                s.hNextSector = s.tValue.hText = s.tLabel.hText = 0x42;
            },
            sizeof(PIESTRUCT), sizeof(SECTORSTRUCT), 4 },
        { "tilts and sizes out of range",
            [](tagDATALIST& d, PIESTRUCT& p, SECTORSTRUCT& s) {
                p.nTiltV = -30;
                p.nTiltH = 400;
                p.nRadius = INT_MAX;
                p.nThickness = INT_MAX;
                p.nRotation = INT_MIN;
                s.nColorIndex = 99;
                s.tValue.nTextIndex = 1000;
                // The width, right minus left, does not fit an int, so any plain subtraction on
                // this rectangle would overflow.
                d.rcChart = { INT_MIN, 0, INT_MAX, INT_MAX };
                d.nShape = 0x7FFF7FFF;
            },
            sizeof(PIESTRUCT), sizeof(SECTORSTRUCT), 4 },
        { "radius below zero", [](tagDATALIST&, PIESTRUCT& p, SECTORSTRUCT&) { p.nRadius = -5; },
            sizeof(PIESTRUCT), sizeof(SECTORSTRUCT), 4 },
        { "no radius", [](tagDATALIST&, PIESTRUCT& p, SECTORSTRUCT&) { p.nRadius = 0; }, sizeof(PIESTRUCT),
            sizeof(SECTORSTRUCT), 4 },
    };
    for (const Case& t : kCases) {
        SCOPED_TRACE(t.name);
        // Fresh copies for each case, so one case's damage does not carry over into the next.
        tagDATALIST settings = chart.m_pPie->m_Data;
        PIESTRUCT pie = goodPie;
        SECTORSTRUCT sector = goodSector;
        t.spoil(settings, pie, sector);
        std::vector<uint8_t> pstr = BytesOf(pie);
        // The filler only appears when the size grows; a smaller size cuts the record, so 10 keeps
        // just its first ten bytes.
        pstr.resize(t.pstrBytes, 0xAB);
        std::vector<uint8_t> sstr = BytesOf(sector);
        sstr.resize(t.sstrBytes, 0xCD);
        std::vector<uint8_t> plst = BytesOf(settings);
        plst.resize(t.plstBytes);
        // Two pies are stored for data that has four, both from the same record bytes and so with
        // a repeated key; the second has a single sector.
        WriteCraftedPieChart(chart, plst,
            { { pstr, std::vector<std::vector<uint8_t>>(t.sectors, sstr) }, { pstr, { sstr } } });
        DChart read(CT_BAR);
        EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return read.Open(riff); }), 1);
        ASSERT_TRUE(read.m_pPie);
        for (const PIESTRUCT* p : Pies(*read.m_pPie)) {
            EXPECT_EQ(p->tTitle.szFace[31], '\0');
            EXPECT_GE(p->nRadius, 0);
            EXPECT_LE(p->nRadius, 10000);
            EXPECT_LE(p->nTiltH, 180);
            EXPECT_GE(p->nTiltV, 0);
            // The sector count follows the current data, not the file: 300 stored sectors, or just
            // one, still give four.
            EXPECT_EQ(Sectors(*p).size(), 4u);
            for (const SECTORSTRUCT* s : Sectors(*p)) {
                EXPECT_EQ(s->tValue.szFace[31], '\0');
                EXPECT_LT(s->nColorIndex, 16);
            }
        }
        // Both 16-bit halves must be 4, matching the table of four by four, even when the record
        // said 0x7FFF7FFF or was empty.
        EXPECT_EQ(read.m_pPie->m_Data.nShape, 4 << 16 | 4);
        DrawBothWays(read);
    }
}

} // namespace
