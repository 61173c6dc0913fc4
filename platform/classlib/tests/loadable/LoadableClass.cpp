// A library the run-time class tests load and unload: its class registers by name while it is
// loaded.
#include <classlib/Archive.h>
#include <classlib/Object.h>

class PLATFORM_API CLoadableShape : public CObject {
    DECLARE_SERIAL(CLoadableShape)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_nSides;
        else
            ar >> m_nSides;
    }
    int m_nSides = 5;
};

IMPLEMENT_SERIAL(CLoadableShape, CObject, 1)
