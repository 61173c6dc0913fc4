// One property of the character format given to each selected run through the engine's per-run
// walk, so that the runs keep what else they hold; the whole format of one run given to them all
// would make a mixed selection one format.
#include <wordhost/CharacterFormat.h>

#include <wordhost/TextRun.h>

#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/DUndo.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <windows.h>

#include <cstdio>
#include <memory>

namespace wordhost {

namespace {

using Property = CharacterChange::Property;

// The change with its turn-over decided: what every run takes.
struct Setting {
    Property property;
    bool on = false; // bold, italic, underline
    const char* face = nullptr;
    LONG height = 0;
};

// The host's format of a text run; null for a piece that is none of the host's runs.
const TextFormat* FormatOf(const DPiece* piece)
{
    const auto* run = dynamic_cast<const Text*>(piece);
    return run ? &run->Format() : nullptr;
}

bool IsOn(const TextFormat& format, Property property)
{
    switch (property) {
    case Property::Bold:
        return format.font.lfWeight >= FW_BOLD;
    case Property::Italic:
        return format.font.lfItalic != 0;
    case Property::Underline:
        return format.font.lfUnderline != 0;
    default:
        return false;
    }
}

TextFormat Changed(TextFormat format, const Setting& setting)
{
    LOGFONTA& font = format.font;
    switch (setting.property) {
    case Property::Bold:
        font.lfWeight = setting.on ? FW_BOLD : FW_NORMAL;
        break;
    case Property::Italic:
        font.lfItalic = setting.on;
        break;
    case Property::Underline:
        font.lfUnderline = setting.on;
        break;
    case Property::Face:
        std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", setting.face);
        break;
    case Property::Height:
        font.lfHeight = -setting.height; // the characters' height, as the default format gives it
        break;
    }
    return format;
}

Setting SettingFor(const CharacterChange& change, const TextFormat& first)
{
    Setting setting { change.property };
    setting.on = !IsOn(first, change.property);
    setting.face = change.face.c_str();
    setting.height = change.height;
    return setting;
}

struct Survey {
    const Setting* setting;
    bool changes = false;
};

void SurveyRun(const DPiece* piece, void* data)
{
    auto& survey = *static_cast<Survey*>(data);
    const TextFormat* format = FormatOf(piece);
    if (format && !(Changed(*format, *survey.setting) == *format))
        survey.changes = true;
}

void ChangeRun(DPiece* piece, void* data, UNDO_MODE mode, void** out)
{
    const TextFormat* format = FormatOf(piece);
    if (!format)
        return;
    TextFormat changed = Changed(*format, *static_cast<const Setting*>(data));
    piece->SetAttr(&changed, mode, out);
}

} // namespace

void ChangeCharacters(DWord& flow, const CharacterChange& change, UNDO_MODE mode, void** out)
{
    if (flow.GetSelect().IsSelected()) {
        const std::unique_ptr<TextFormat> first(static_cast<TextFormat*>(flow.GetFormat(PIECE_TEXT)));
        if (!first)
            return;
        const Setting setting = SettingFor(change, *first);
        // A selection whose runs all have the property already is left alone: no runs split at
        // its ends and no empty action.
        Survey survey { &setting };
        flow.GetForSelected(PIECE_TEXT, SurveyRun, &survey);
        if (!survey.changes)
            return;
        DUndoState scope(
            mode, out, richtext::LoadEngineString(IDS_ACTION_FORMATTING).c_str(), &flow.GetCaretPosition());
        flow.SetForSelected(
            PIECE_TEXT, ChangeRun, const_cast<Setting*>(&setting), 1, scope.GetMode(), scope.GetHolder());
        scope.Exit(&flow, 1);
        return;
    }
    // The run the caret stands in, judged by its own format.
    const TextFormat* format = FormatOf(flow.GetCaretPosition().GetPiece());
    if (!format)
        return;
    TextFormat changed = Changed(*format, SettingFor(change, *format));
    if (!(changed == *format))
        flow.SetFormat(PIECE_TEXT, &changed, 1, mode, out);
}

} // namespace wordhost
