// The RTF reader's pictures: a \pict group's kind, sizes and hexadecimal (or \bin) data, handed
// to the host's InsertObject when the group closes; a picture the host does not keep is counted
// by kind. A \shppict picture and the \nonshppict stand-in right after it are one picture: the
// stand-in is read only when the first form was not kept, and the two count once.
#include "RtfKeywords.h"
#include "RtfReader.h"

#include <jvword32/DContext.h>
#include <jvword32/DWord.h>
#include <jvword32/ImportObject.h>

#include <utility>

namespace richtext {

namespace {

constexpr int kPictureAlignment = 18;

} // namespace

void RtfReader::ActInPicture(int id, int number)
{
    Picture& p = m_picture;
    // Kinds the host does not take are left out; they are named in the report.
    static constexpr struct {
        int id;
        int kind;
        ImportPictureKind named;
    } kKinds[] = { { RTF_WMETAFILE, IMPORT_METAFILE, ImportPictureKind::Metafile },
        { RTF_WBITMAP, IMPORT_BITMAP, ImportPictureKind::Bitmap },
        { RTF_PNGBLIP, -1, ImportPictureKind::Png }, { RTF_JPEGBLIP, -1, ImportPictureKind::Jpeg },
        { RTF_EMFBLIP, -1, ImportPictureKind::EnhancedMetafile },
        { RTF_DIBITMAP, -1, ImportPictureKind::DeviceIndependentBitmap } };
    for (const auto& k : kKinds) {
        if (k.id == id) {
            p.kind = k.kind;
            p.named = k.named;
            return;
        }
    }
    switch (id) {
    case RTF_PICW:
        p.width = number;
        break;
    case RTF_PICH:
        p.height = number;
        break;
    case RTF_PICWGOAL:
        p.goalWidth = number;
        break;
    case RTF_PICHGOAL:
        p.goalHeight = number;
        break;
    case RTF_PICSCALEX:
        p.scaleX = number;
        break;
    case RTF_PICSCALEY:
        p.scaleY = number;
        break;
    case RTF_WBMPLANES:
        p.planes = number;
        break;
    case RTF_WBMBITSPIXEL:
        p.bitsPerPixel = number;
        break;
    default:
        break;
    }
}

void RtfReader::InsertPicture()
{
    Picture& p = m_picture;
    p.digits.resize(p.digits.size() & ~size_t(1));
    if (p.digits.empty())
        return; // nothing to keep or lose
    const bool kept = p.kind >= 0 && KeepPicture();
    switch (m_groups.back().pictureForm) {
    case PictureForm::Only:
        if (!kept)
            m_losses.AddPictureLeftOut(p.named);
        break;
    case PictureForm::Shape:
        SettleShapePicture();
        m_shape = kept ? ShapeOutcome::Kept : ShapeOutcome::LeftOut;
        m_shapeKind = p.named;
        m_insertedAfterShape = m_inserted;
        m_runAfterShape = m_run.size();
        break;
    case PictureForm::StandIn:
        // It stands for the picture left out before it: that one is kept now, or counted once.
        if (kept)
            m_shape = ShapeOutcome::None;
        SettleShapePicture();
        break;
    }
    p = {};
}

void RtfReader::EnterPictureForm(int id, State& state)
{
    if (id == RTF_SHPPICT) {
        SettleShapePicture();
        state.pictureForm = PictureForm::Shape;
        return;
    }
    const bool follows = m_shape != ShapeOutcome::None && m_inserted == m_insertedAfterShape
        && m_run.size() == m_runAfterShape;
    if (follows && m_shape == ShapeOutcome::Kept) {
        state.destination = Destination::Skipped;
        m_shape = ShapeOutcome::None;
        return;
    }
    if (!follows)
        SettleShapePicture();
    state.pictureForm = follows ? PictureForm::StandIn : PictureForm::Only;
}

void RtfReader::SettleShapePicture()
{
    if (std::exchange(m_shape, ShapeOutcome::None) == ShapeOutcome::LeftOut)
        m_losses.AddPictureLeftOut(m_shapeKind);
}

bool RtfReader::KeepPicture()
{
    Picture& p = m_picture;
    EnterContent();
    FlushRun();
    InsertWaitingMark();
    IMPORT_OBJECT object {};
    object.kind = p.kind;
    object.goalWidth = ToFlowUnits(p.goalWidth);
    object.goalHeight = ToFlowUnits(p.goalHeight);
    object.scaleX = p.scaleX > 0 ? p.scaleX : 100;
    object.scaleY = p.scaleY > 0 ? p.scaleY : 100;
    object.alignment = kPictureAlignment;
    object.data = p.digits.data();
    object.header.biSize = sizeof(BITMAPINFOHEADER);
    const bool bitmap = p.kind == IMPORT_BITMAP;
    object.header.biWidth = bitmap ? p.width : ToFlowUnits(p.width);
    object.header.biHeight = bitmap ? p.height : ToFlowUnits(p.height);
    object.header.biPlanes = static_cast<WORD>(bitmap ? p.planes : 0);
    object.header.biBitCount = static_cast<WORD>(bitmap ? p.bitsPerPixel : 0);
    object.header.biSizeImage = static_cast<DWORD>(p.digits.size() / 2);
    // The host answers nothing: a picture it kept is a piece more in the flow.
    DContext* pieces = Target().GetContext();
    const int before = pieces->GetCount();
    Target().InsertObject(&object, TargetMode(), TargetOut());
    if (pieces->GetCount() == before)
        return false;
    ++m_inserted;
    return true;
}

} // namespace richtext
