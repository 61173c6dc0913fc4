// Resource ids of the library bar.
#pragma once

#define IDS_LIBRARYBAR_TITLE 20
