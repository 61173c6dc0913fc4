// Run-time classes of the archive test fixtures.
#include "ArchiveFixtures.h"

IMPLEMENT_SERIAL(CTestShape, CObject, 1)
IMPLEMENT_SERIAL(CTestCircle, CTestShape, 2)
IMPLEMENT_SERIAL(CTestNode, CObject, 1)
