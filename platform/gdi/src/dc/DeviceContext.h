// The device context: its kind, its device, its attribute state, saved states and selections.
#pragma once

#include "Device.h"
#include "ObjectBase.h"
#include "Mapping.h"

#include <win32/GdiText.h>

#include <memory>
#include <optional>
#include <vector>

namespace gdi {
namespace emf {
struct Path;
class Placement;
}

class Bitmap;
class Brush;
class RealizedFont;
class Pen;
class Palette;

enum class DCKind {
    Display, // draws into the desktop at an origin, limited to a visible region
    Memory, // draws into its selected bitmap
    Device, // a printer or plotter: its own surface, its own capabilities
    Metafile, // OBJ_METADC
    EnhMetafile, // OBJ_ENHMETADC
};

// Everything SaveDC saves and RestoreDC brings back.
struct DCState {
    ObjectRef pen;
    ObjectRef brush;
    ObjectRef font;
    ObjectRef bitmap;
    ObjectRef palette;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = 0;
    int charExtra = 0;
    int justifyExtra = 0; // SetTextJustification: extra space spread over the break characters
    int justifyCount = 0;
    DWORD mapperFlags = 0;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int graphicsMode = GM_COMPATIBLE;
    POINT brushOrg { 0, 0 };
    POINT currentPos { 0, 0 };
    Mapping mapping;
    std::optional<Region> clip; // device coordinates; none means unclipped
};

// Makes a DC of a kind on its device and returns its handle (null when the table is full).
// Exported for the tests, which put DCs on devices of their own.
PLATFORM_API HDC CreateDeviceContext(DCKind kind, std::unique_ptr<Device> device);

class DeviceContext {
public:
    DeviceContext(DCKind kind, std::unique_ptr<Device> device);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // The DC behind a handle, or null when the handle is stale or not a DC.
    static DeviceContext* FromHandle(HDC hdc);
    static std::unique_ptr<DeviceContext> Unregister(HDC hdc);

    HDC Handle() const { return m_handle; }
    DCKind Kind() const { return m_kind; }
    // Where the DC's drawing goes and what answers for the device.
    Device& GetDevice() const { return *m_device; }

    DCState& State() { return m_state; }
    const DCState& State() const { return m_state; }
    Mapping& Map() { return m_state.mapping; }
    const Mapping& Map() const { return m_state.mapping; }
    int Save();
    bool Restore(int savedDC);
    // How many states SaveDC has saved and RestoreDC not yet brought back.
    int SavedDepth() const { return static_cast<int>(m_saved.size()); }
    // While a metafile plays onto the DC: the level its playback saved, which the metafile's
    // records may not restore (nor any level below it, the caller's own).
    int PlaybackFloor() const { return m_playbackFloor; }
    void SetPlaybackFloor(int level) { m_playbackFloor = level; }
    // The path enhanced metafile records build on the DC while they play.
    emf::Path& MetafilePath();
    // While an enhanced metafile plays into a rectangle: how its mapping is placed; null
    // otherwise. Returns the placement it replaces.
    emf::Placement* MetafilePlacement() { return m_metafilePlacement.get(); }
    std::unique_ptr<emf::Placement> SwapMetafilePlacement(std::unique_ptr<emf::Placement> placement);

    // Selected objects (never null for pen and brush; the bitmap only on memory DCs).
    Pen& SelectedPen() const;
    Brush& SelectedBrush() const;
    Bitmap* SelectedBitmap() const;
    Palette& SelectedPalette() const;
    HGDIOBJ SelectedFont() const { return m_state.font.Handle(); }
    // Selects an object of any kind but regions; returns the previous one, null on failure.
    HGDIOBJ Select(ObjectBase& object);

    // The font the text calls last realized on this DC, with the device font it stands for and
    // the selected font's record and the mapping's scales that gave that device font: text is
    // measured word after word in one font, and this spares each call the font engine's look-up
    // under its lock and the device font's working out.
    struct RealizedText {
        LOGFONTA logicalFont {};
        double scaleX = 0;
        double scaleY = 0;
        LOGFONTA deviceFont {};
        std::shared_ptr<RealizedFont> font;
    };
    RealizedText& LastRealizedText() { return m_lastRealizedText; }

    // Tells the device about a state call the DC has applied.
    void Notify(StateCall call, std::array<int, 4> args = {}, const ObjectBase* object = nullptr)
    {
        m_device->StateChanged(*this, StateChange { call, args, object });
    }

    // The clip region within the device's area, in device coordinates (GetClipBox, RectVisible).
    Region DeviceClip() const { return m_device->DeviceClip(*this); }
    // Counts changes of what the clip depends on (the clip region, the selected bitmap), so that
    // a device can keep what it derives from them until the next change.
    unsigned ClipGeneration() const { return m_clipGeneration; }
    void ClipChanged() { ++m_clipGeneration; }

private:
    friend HDC CreateDeviceContext(DCKind kind, std::unique_ptr<Device> device);

    DCKind m_kind;
    std::unique_ptr<Device> m_device;
    HDC m_handle = nullptr;
    DCState m_state;
    std::vector<DCState> m_saved;
    unsigned m_clipGeneration = 0;
    int m_playbackFloor = 0;
    std::unique_ptr<emf::Path> m_metafilePath;
    std::unique_ptr<emf::Placement> m_metafilePlacement;
    RealizedText m_lastRealizedText;
};

// RestoreDC as a metafile's record asks it: refused when it would restore the playback's own
// save or a state the caller saved before.
bool RestoreForRecord(HDC hdc, int savedDC);

// The capabilities of the screen, which display and memory DCs report.
DeviceCaps ScreenCaps();

} // namespace gdi
