// The control ids the common dialogs' templates share, so that a hook or a child template can
// name the standard controls (the Open dialog's type list is cmb1, its name field edt1, ...).
#pragma once

#define chx1 0x0410
#define chx2 0x0411
#define psh1 0x0400
#define psh2 0x0401
#define pshHelp 0x040E
#define rad1 0x0420
#define rad2 0x0421
#define grp1 0x0430
#define stc1 0x0440
#define stc2 0x0441
#define stc3 0x0442
#define stc4 0x0443
#define stc32 0x045F // in a child template: where the standard controls go
#define lst1 0x0460
#define cmb1 0x0470
#define cmb2 0x0471
#define edt1 0x0480
#define edt2 0x0481
