// Resource ids of the library window.
#pragma once

#define IDS_LIBRARY_LOADING 19
