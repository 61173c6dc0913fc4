// ImportWMF and TransformMF: metafiles recorded again with their shapes and text as polygons,
// and a caller's metafile replaced by its import after the user or a policy agreed.
#include <metagfx32/Metafiles.h>

#include "MetafileImport.h"
#include "MetafileTransform.h"

#include <pravane/kernel/ExportBoundary.h>
#include <pravane/user/Guards.h>
#include <win32/Cursors.h>
#include <win32/Input.h>
#include <win32/MessageBox.h>

#include <string>
#include <utility>

namespace {

int CALLBACK ImportRecord(HDC, HANDLETABLE* table, METARECORD* record, int objects, LPARAM param)
{
    return reinterpret_cast<metagfx::MetafileImport*>(param)->OnRecord(table, record, objects);
}

// A recording DC whose metafile is thrown away unless it is closed and taken.
class Recording {
public:
    Recording()
        : m_dc(CreateMetaFileA(nullptr))
    {
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    ~Recording()
    {
        if (m_dc)
            DeleteMetaFile(CloseMetaFile(m_dc));
    }
    HDC Get() const { return m_dc; }
    HMETAFILE Close() { return CloseMetaFile(std::exchange(m_dc, nullptr)); }

private:
    HDC m_dc;
};

// The wait cursor while the import runs.
class WaitCursor {
public:
    WaitCursor()
        : m_previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT)))
    {
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { SetCursor(m_previous); }

private:
    HCURSOR m_previous;
};

SIZE ScreenSize()
{
    const user::WindowDC screen(nullptr);
    return { GetDeviceCaps(screen.Get(), HORZRES), GetDeviceCaps(screen.Get(), VERTRES) };
}

} // namespace

namespace metagfx {

std::string TransformQuestion(int flags)
{
    std::string text = "The picture or the metafile graphics object being used,"
                       "\nhas certain characteristics that may not allow it"
                       "\nThe problems may relate to:";
    constexpr struct {
        int flag;
        const char* line;
    } kProblems[] = {
        { IMF_SMALL, "\n\tSmall size" },
        { IMF_TEXT, "\n\tExtTextOut function" },
        { 0x40, "\n\tTextOut function" },
        { 0x20, "\n\tDrawText function" },
        { IMF_CLIPPING, "\n\tCliping function" },
        { IMF_BITMAPS, "\n\tBitmap function" },
    };
    for (const auto& problem : kProblems) {
        if (flags & problem.flag)
            text += problem.line;
    }
    return text + "\n\nDo you want to proceed anyway?";
}

} // namespace metagfx

HMETAFILE ImportWMF(HMETAFILE source, SIZE* outputSize, int* flags, int quality)
{
    return kernel::ExportBoundary(HMETAFILE(nullptr), [&]() -> HMETAFILE {
        if (flags)
            *flags = 0;
        RECT window {};
        if (!source
            || (!GetMetafileInfo(source, &window, nullptr, nullptr, nullptr, nullptr)
                && GetMetaFileBitsEx(source, 0, nullptr) == 0))
            return nullptr;
        const WaitCursor wait;
        int found = 0;
        const int step
            = metagfx::SubdivisionStep(window, outputSize ? *outputSize : ScreenSize(), quality, found);
        Recording recording;
        if (!recording.Get())
            return nullptr;
        metagfx::MetafileImport import(recording.Get(), window, step, found);
        EnumMetaFile(recording.Get(), source, ImportRecord, reinterpret_cast<LPARAM>(&import));
        if (flags)
            *flags = import.Flags();
        return recording.Close();
    });
}

int TransformMF(void** metafile, int policy, int quality, SIZE* outputSize)
{
    return kernel::ExportBoundary(IMF_AGAIN, [&]() -> int {
        if (!metafile || !*metafile)
            return 1;
        int result = 0;
        bool answered = false;
        for (;;) {
            int flags = 0;
            const HMETAFILE imported
                = ImportWMF(static_cast<HMETAFILE>(*metafile), outputSize, &flags, quality);
            // A failed import must not cost the caller the picture.
            if (!imported)
                return result | IMF_AGAIN;
            if (!answered) {
                result = flags & ~IMF_AGAIN;
                bool proceed = true;
                if (result != 0) {
                    answered = true;
                    if (policy == TMF_ASK) {
                        const std::string question = metagfx::TransformQuestion(result);
                        proceed = MessageBoxA(GetActiveWindow(), question.c_str(), nullptr,
                                      MB_ICONQUESTION | MB_YESNO)
                            == IDYES;
                    } else {
                        proceed = (result & policy) == 0;
                    }
                }
                if (!proceed) {
                    DeleteMetaFile(imported);
                    return result | IMF_AGAIN;
                }
            }
            DeleteMetaFile(static_cast<HMETAFILE>(*metafile));
            *metafile = imported;
            if (!(flags & IMF_AGAIN))
                return result;
        }
    });
}
