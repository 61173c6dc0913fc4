// The Effect page: the basic list holds the presets in their order, the library combo the
// user's effects sorted by name; whatever changes, both lists move to the entry nearest the
// line's effect, and the basic entry's labels say which percentages the effect reads.
#include "EffectPage.h"

#include "TextPropIds.h"

#include <zqtext32/TextPropDlg.h>

#include <classlib/DataExchange.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace textline {

namespace {

constexpr int kMaxPercent = 100;
// A library entry further than this from the line's percentages is not the line's.
constexpr int kLibraryReach = 11;
constexpr int kBasicListExtent = 200;

// Where the line's effect is among entries whose effects `effectAt` gives, searched from the
// last to the first: the entry of the same number whose percentages are nearest, the last of
// equals. -1 when none has the number or the nearest is further than `reach`.
template <class EffectAt>
int NearestEntry(const tagEFFECT& line, int count, EffectAt effectAt, int reach)
{
    int best = -1;
    int bestDistance = std::numeric_limits<int>::max();
    for (int entry = count - 1; entry >= 0; --entry) {
        const tagEFFECT& effect = effectAt(entry);
        if (effect.nEffect != line.nEffect)
            continue;
        const int distance
            = std::abs(line.nParam1 - effect.nParam1) + std::abs(line.nParam2 - effect.nParam2);
        if (distance < bestDistance) {
            best = entry;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return bestDistance <= reach ? best : -1;
}

} // namespace

BEGIN_MESSAGE_MAP(DEffectPage, CDialog)
    ON_LBN_SELCHANGE(IDC_TLINE_BASIC_EFFECTS, OnSelchangeBasic)
    ON_CBN_SELCHANGE(IDC_TLINE_EFFECT_LIBRARY, OnSelchangeLibrary)
    ON_EN_CHANGE(IDC_TLINE_HORIZONTAL_PERCENT, OnChangePercent)
    ON_EN_CHANGE(IDC_TLINE_VERTICAL_PERCENT, OnChangePercent)
    ON_BN_CLICKED(IDC_TLINE_BOLD_BORDER, OnBoldBorder)
    ON_BN_CLICKED(IDC_TLINE_SAVE_AS, OnSaveAs)
    ON_BN_CLICKED(IDC_TLINE_DELETE, OnDelete)
END_MESSAGE_MAP()

DEffectPage::DEffectPage(DTLine* pLine, DTextPropDlg* pDialog)
    : m_pLine(pLine)
    , m_pDialog(pDialog)
    , m_nHorizontal(pLine->m_effect.nParam1)
    , m_nVertical(pLine->m_effect.nParam2)
    , m_bBold(pLine->m_aWidths[1] > 1)
{
}

BOOL DEffectPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_presets = zqtext32::EffectPresets();
    for (size_t preset = 0; preset < m_presets.size(); ++preset)
        m_lstBasic.AddString(m_presets[preset].name.c_str());
    for (zqtext32::EffectEntry& effect : zqtext32::ReadEffects().entries)
        AddEffect(std::make_unique<zqtext32::EffectEntry>(std::move(effect)));
    m_spinHorizontal.SetRange32(-kMaxPercent, kMaxPercent);
    m_spinVertical.SetRange32(-kMaxPercent, kMaxPercent);
    UpdateData(FALSE); // now that the lists are full, they find the line's entries
    m_lstBasic.SetHorizontalExtent(kBasicListExtent);
    return TRUE;
}

int DEffectPage::AddEffect(std::unique_ptr<zqtext32::EffectEntry> effect)
{
    const int entry = m_cmbLibrary.AddString(effect->name.c_str());
    if (entry < 0)
        return entry;
    m_cmbLibrary.SetItemData(entry, reinterpret_cast<DWORD_PTR>(effect.get()));
    m_effects.push_back(std::move(effect));
    return entry;
}

void DEffectPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    const bool wasLoading = m_bLoading;
    m_bLoading = !pDX->m_bSaveAndValidate;
    DDX_Control(pDX, IDC_TLINE_DELETE, m_btnDelete);
    DDX_Control(pDX, IDC_TLINE_EFFECT_LIBRARY, m_cmbLibrary);
    DDX_Control(pDX, IDC_TLINE_VERTICAL_SPIN, m_spinVertical);
    DDX_Control(pDX, IDC_TLINE_HORIZONTAL_SPIN, m_spinHorizontal);
    DDX_Control(pDX, IDC_TLINE_BASIC_EFFECTS, m_lstBasic);
    DDX_Text(pDX, IDC_TLINE_HORIZONTAL_PERCENT, m_nHorizontal);
    DDV_MinMaxInt(pDX, m_nHorizontal, -kMaxPercent, kMaxPercent);
    DDX_Text(pDX, IDC_TLINE_VERTICAL_PERCENT, m_nVertical);
    DDV_MinMaxInt(pDX, m_nVertical, -kMaxPercent, kMaxPercent);
    DDX_Check(pDX, IDC_TLINE_BOLD_BORDER, m_bBold);

    m_pLine->m_effect.nParam1 = m_nHorizontal;
    m_pLine->m_effect.nParam2 = m_nVertical;
    SelectNearestEntries();
    m_bLoading = wasLoading;
    m_pDialog->Preview();
}

void DEffectPage::SelectNearestEntries()
{
    const tagEFFECT& line = m_pLine->m_effect;
    const int library = NearestEntry(
        line, m_cmbLibrary.GetCount(),
        [this](int entry) -> const tagEFFECT& {
            return reinterpret_cast<const zqtext32::EffectEntry*>(m_cmbLibrary.GetItemData(entry))->effect;
        },
        kLibraryReach);
    m_cmbLibrary.SetCurSel(library);
    m_btnDelete.EnableWindow(library >= 0);

    const int basic = NearestEntry(
        line, m_lstBasic.GetCount(),
        [this](int entry) -> const tagEFFECT& { return m_presets[static_cast<size_t>(entry)].effect; },
        std::numeric_limits<int>::max());
    m_lstBasic.SetCurSel(basic);
    EnablePercents(basic);
}

void DEffectPage::EnablePercents(int basic)
{
    const zqtext32::EffectPreset* preset = basic >= 0 && basic < static_cast<int>(m_presets.size())
        ? &m_presets[static_cast<size_t>(basic)]
        : nullptr;
    if (preset) {
        SetDlgItemText(IDC_TLINE_HORIZONTAL_LABEL, preset->horizontalLabel.c_str());
        SetDlgItemText(IDC_TLINE_VERTICAL_LABEL, preset->verticalLabel.c_str());
    }
    const BOOL horizontal = preset && !preset->horizontalLabel.empty();
    const BOOL vertical = preset && !preset->verticalLabel.empty();
    for (int id : { IDC_TLINE_HORIZONTAL_PERCENT, IDC_TLINE_HORIZONTAL_SPIN, IDC_TLINE_HORIZONTAL_LABEL })
        GetDlgItem(id)->EnableWindow(horizontal);
    for (int id : { IDC_TLINE_VERTICAL_PERCENT, IDC_TLINE_VERTICAL_SPIN, IDC_TLINE_VERTICAL_LABEL })
        GetDlgItem(id)->EnableWindow(vertical);
    GetDlgItem(IDC_TLINE_EFFECT_GROUP)->EnableWindow(horizontal || vertical);
}

void DEffectPage::TakeEffect(const tagEFFECT& effect)
{
    zqtext32::ApplyEffect(*m_pLine, effect, m_bBold ? zqtext32::BoldBorder::On : zqtext32::BoldBorder::Off);
    m_nHorizontal = m_pLine->m_effect.nParam1;
    m_nVertical = m_pLine->m_effect.nParam2;
    UpdateData(FALSE);
}

void DEffectPage::OnSelchangeBasic()
{
    const int entry = m_lstBasic.GetCurSel();
    if (entry >= 0 && entry < static_cast<int>(m_presets.size()))
        TakeEffect(m_presets[static_cast<size_t>(entry)].effect);
}

void DEffectPage::OnSelchangeLibrary()
{
    const int entry = m_cmbLibrary.GetCurSel();
    if (entry >= 0)
        TakeEffect(reinterpret_cast<const zqtext32::EffectEntry*>(m_cmbLibrary.GetItemData(entry))->effect);
}

void DEffectPage::OnChangePercent()
{
    if (!m_bLoading && m_spinHorizontal.m_hWnd && m_spinVertical.m_hWnd)
        UpdateData(TRUE);
}

void DEffectPage::OnBoldBorder()
{
    const WORD width = IsDlgButtonChecked(IDC_TLINE_BOLD_BORDER) == BST_CHECKED ? 151 : 1;
    m_pLine->m_aWidths.fill(width);
    UpdateData(TRUE);
}

void DEffectPage::OnSaveAs()
{
    std::vector<std::string> names;
    for (const auto& effect : m_effects)
        names.push_back(effect->name);
    const std::optional<std::string> name = zqtext32::SaveEffectAs(this, names, m_pLine->m_effect);
    if (!name)
        return;
    int entry = m_cmbLibrary.FindStringExact(-1, name->c_str());
    if (entry < 0) {
        auto effect = std::make_unique<zqtext32::EffectEntry>();
        effect->name = *name;
        entry = AddEffect(std::move(effect));
    }
    if (entry < 0)
        return;
    // What the file holds: the number and the four parameters; the reserved words as a preset's.
    const tagEFFECT& line = m_pLine->m_effect;
    auto* saved = reinterpret_cast<zqtext32::EffectEntry*>(m_cmbLibrary.GetItemData(entry));
    saved->effect = { line.nEffect, { line.nReserved[0], 0, 0, 0 }, line.nParam1, line.nParam2, line.nParam3,
        line.nParam4 };
    m_cmbLibrary.SetCurSel(entry);
    UpdateData(FALSE);
}

void DEffectPage::OnDelete()
{
    const int entry = m_cmbLibrary.GetCurSel();
    if (entry < 0)
        return;
    const auto* effect = reinterpret_cast<const zqtext32::EffectEntry*>(m_cmbLibrary.GetItemData(entry));
    if (!zqtext32::DeleteEntryAsked(this, zqtext32::TextLibrary::Effects, effect->name))
        return;
    m_cmbLibrary.DeleteString(entry);
    std::erase_if(m_effects, [effect](const auto& owned) { return owned.get() == effect; });
    UpdateData(FALSE);
}

} // namespace textline
