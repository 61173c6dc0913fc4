// Messages the colour library's windows send to their owners.
#pragma once

// From the palette window, sent: wParam the picked colour (0xFFFFFFFF for the "none" swatch),
// lParam the palette's current DColorItem, valid during the send.
#define WM_CHOOSECOLOR 0x0DE9
#define WM_CHOOSECOLORDOUBLE 0x0DEA
// From a colour button to its parent after the user confirmed a new colour; both parameters 0.
#define WM_COLORBUTTONCHANGED 0x0907
