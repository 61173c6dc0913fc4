// The chart object: its engine of the current type and the copy of the model into it.
#include <jvchart/Chart.h>

#include <pravane/kernel/Guards.h>

#include <algorithm>

namespace {

// Keeps one chart engine alive for the current type and fills it from the model in m_Data.
// Constructors, assignment and SetChart create the engine through CreateEngine and then call
// UpdateChartData, which copies sizes, settings, values, labels, colours and series styles across.
// The engine holds copies, so a change in m_Data reaches it only with the next UpdateChartData.
// Types are checked against the known range before an engine is made, because Engine relies on the
// pointer that matches m_Type.
bool IsChartType(int type)
{
    return type >= CT_BAR && type < jvchart::kChartTypeCount;
}

} // namespace

// Starts as a clustered bar and, unlike the other two constructors, sets m_bInit to 1.
DChart::DChart()
    : m_rcHost {}
    , m_nHost(0)
    , m_bInit(1)
    , m_Type(CT_BAR)
{
    m_Data.type = CT_BAR;
    m_Data.grtp = jvchart::kClusteredBar;
    CreateEngine(CT_BAR);
    UpdateChartData();
}

DChart::DChart(const ChartData* data)
    : m_rcHost {}
    , m_nHost(0)
    , m_bInit(0)
    , m_Type(CT_BAR)
{
    // Null data leaves the model at its defaults, and an unknown type becomes a bar before any
    // engine is made.
    if (data)
        m_Data = *data;
    if (!IsChartType(m_Data.type))
        m_Data.type = CT_BAR;
    m_Type = m_Data.type;
    CreateEngine(m_Type);
    UpdateChartData();
}

DChart::DChart(DCHARTTYPE type)
    : m_rcHost {}
    , m_nHost(0)
    , m_bInit(0)
    , m_Type(IsChartType(type) ? type : CT_BAR)
{
    m_Data.type = m_Type;
    m_Data.grtp = jvchart::DefaultSubtype(m_Type);
    CreateEngine(m_Type);
    UpdateChartData();
}

DChart::~DChart() = default;

DChart& DChart::operator=(const DChart& other)
{
    if (this == &other)
        return *this;
    m_rcHost = other.m_rcHost;
    m_nHost = other.m_nHost;
    m_Data = other.m_Data;
    m_bInit = other.m_bInit;
    // Does nothing when the type is unchanged, so the update below is still needed to bring in the
    // new model.
    SetChart(other.m_Type);
    UpdateChartData();
    // The pie and high-low settings live in the engines.
    if (m_pPie && other.m_pPie)
        PietoPie(m_pPie.get(), other.m_pPie.get());
    // Must follow the update, which overwrites this record from m_Data.
    if (m_pHiLo && other.m_pHiLo)
        *m_pHiLo->m_pRecord = *other.m_pHiLo->m_pRecord;
    return *this;
}

// Clears all four pointers first, so at most one engine exists and settings held only in the old
// one are lost. A type outside the switch would leave none.
void DChart::CreateEngine(DCHARTTYPE type)
{
    m_pBar.reset();
    m_pLine.reset();
    m_pPie.reset();
    m_pHiLo.reset();
    switch (type) {
    case CT_BAR:
        m_pBar = std::make_unique<BarChart>();
        break;
    case CT_LINE:
        m_pLine = std::make_unique<LineChart>();
        break;
    case CT_PIE:
        m_pPie = std::make_unique<PieChart>();
        break;
    case CT_HILO:
        m_pHiLo = std::make_unique<HiLoChart>();
        break;
    }
    m_Type = type;
}

void DChart::SetChart(DCHARTTYPE type)
{
    if (type == m_Type || !IsChartType(type))
        return;
    CreateEngine(type);
    // Set before the update, which would otherwise see the old type in the model and build that
    // engine again.
    m_Data.type = type;
    UpdateChartData();
}

// The reference lasts until CreateEngine next runs.
ChartEngine& DChart::Engine()
{
    switch (m_Type) {
    case CT_LINE:
        return *m_pLine;
    case CT_PIE:
        return *m_pPie;
    case CT_HILO:
        return *m_pHiLo;
    default:
        return *m_pBar;
    }
}

void DChart::UpdateChartData()
{
    // The engine of the type asked for; a type that names no engine keeps the one there is.
    if (IsChartType(m_Data.type) && m_Data.type != m_Type)
        CreateEngine(m_Data.type);
    m_Data.type = m_Type;

    ChartEngine& engine = Engine();
    CHARTSETTINGS& settings = *engine.m_pSettings;
    // The new size goes in before the blocks are allocated again.
    engine.m_pSize->nRows = m_Data.rows;
    engine.m_pSize->nCols = m_Data.cols;
    settings.crBackground = m_Data.m_Background;
    engine.FreeBlocks();
    if (!engine.AllocBlocks())
        return; // undrawable until a later update gets its blocks

    settings.grtp = m_Data.grtp;
    // Other subtypes leave the engine's own b3dt as it is.
    if (m_Data.grtp == jvchart::k3DBar)
        settings.b3dt = m_Data.b3dt;
    settings.shfx = m_Data.shfx;
    settings.shfy = m_Data.shfy;
    settings.bwdt = m_Data.bwdt;
    settings.horz = m_Data.horz;
    settings.simm = m_Data.simm;
    settings.tgrx = m_Data.tgrx;
    settings.tgrk = m_Data.tgrk;
    settings.tgy2 = m_Data.tgy2;
    settings.serf = m_Data.serf;
    settings.vy1f = m_Data.vy1f;
    settings.vy2f = m_Data.vy2f;
    settings.xtic = m_Data.xtic;
    settings.y1tc = m_Data.y1tc;
    settings.y2tc = m_Data.y2tc;
    settings.xmnr = m_Data.xmnr;
    settings.y1mn = m_Data.y1mn;
    settings.y2mn = m_Data.y2mn;
    settings.xbst = m_Data.xbst;
    settings.xfst = m_Data.xfst;
    settings.y1bs = m_Data.y1bs;
    settings.y1fs = m_Data.y1fs;
    settings.y2bs = m_Data.y2bs;
    settings.y2fs = m_Data.y2fs;
    settings.xbmi = m_Data.xbmi;
    settings.xfmi = m_Data.xfmi;
    settings.y1bi = m_Data.y1bi;
    settings.y1fi = m_Data.y1fi;
    settings.y2bi = m_Data.y2bi;
    settings.y2fi = m_Data.y2fi;
    settings.xbmx = m_Data.xbmx;
    settings.xfmx = m_Data.xfmx;
    settings.y1bx = m_Data.y1bx;
    settings.y1fx = m_Data.y1fx;
    settings.y2bx = m_Data.y2bx;
    settings.y2fx = m_Data.y2fx;

    // The engine counts series and categories from 1, the model rows and columns from 0 with the
    // row first: series 2, category 3 reads GetData(2, 1).
    engine.SetValues([&](int series, int category) { return m_Data.GetData(category - 1, series - 1); });
    // Bounded by the labels as well as the rows, since the model may hold fewer labels than rows.
    for (int row = 0; row < m_Data.rows && row < static_cast<int>(m_Data.m_RowLabels.size()); ++row)
        engine.SetCategoryLabel(row + 1, m_Data.m_RowLabels[row]);
    for (int col = 0; col < m_Data.cols && col < static_cast<int>(m_Data.m_ColLabels.size()); ++col)
        engine.SetSeriesLabel(col + 1, m_Data.m_ColLabels[col]);
    engine.SetColors([&](int series) { return m_Data.SeriesColor(series - 1); });

    kernel::GlobalLockGuard lock(engine.m_hSeries);
    if (lock) {
        DATASERIES* records = lock.As<DATASERIES>();
        // The model may hold fewer series records than columns; the columns beyond them keep the
        // engine's styles.
        const int stored = std::min(m_Data.cols, static_cast<int>(m_Data.m_Series.size()));
        for (int col = 0; col < stored; ++col) {
            const DATASERIES& from = m_Data.m_Series[col];
            DATASERIES& to = records[col];
            // Copied field by field, because a whole-record copy would overwrite what the engine
            // already holds, such as the colour.
            to.nCurve = from.nCurve;
            to.nSign = from.nSign;
            to.nLineWidth = from.nLineWidth;
            to.nFitAxis = from.nFitAxis;
            to.nFitResult = from.nFitResult;
            to.bTall = from.bTall;
            to.bFat = from.bFat;
        }
    }

    if (m_pHiLo)
        *m_pHiLo->m_pRecord = m_Data.m_HiLoSettings;
}

int DChart::IsEmpty() const
{
    // Goes by the stored values, not by the row and column counts.
    return m_Data.m_Values.empty() ? 1 : 0;
}
