// What the source manager expects of a data-source module (`*.ds` in the Windows folder's
// twain_32 folder), beyond the protocol's triplets:
// - It exports `DS_Entry` (DSENTRYPROC).
// - DG_CONTROL/DAT_IDENTITY/MSG_GETFIRST and MSG_GETNEXT, with no origin, list the devices it
//   serves, one identity each, then TWRC_ENDOFLIST. The manager assigns the Ids.
// - DG_CONTROL/DAT_IDENTITY/MSG_OPENDS, with the application as origin, opens the device whose
//   ProductName the identity holds; MSG_CLOSEDS closes it. One device is open at a time.
// - Events reach the application's window (the hParent of MSG_ENABLEDS) as the registered
//   message below, the protocol message in wParam; the source turns it back into a
//   TWRC_DSEVENT when the application passes it through DAT_EVENT/MSG_PROCESSEVENT.
#pragma once

constexpr const char* kTwainSourceEventMessage = "PravaneTwainSourceEvent";
