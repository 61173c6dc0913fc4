// The block-file library: nested RIFF chunks in a file, walked and written one level at a time
// through an opaque handle. Result codes, open flags and the twelve exported functions.
#pragma once

#include <win32/WinTypes.h>

#define CHUNKIO32_API __attribute__((visibility("default")))

// The opaque handle of an open block file; null on failure.
typedef void* BIO_HANDLE;

// Open flags of BIO_OpenFile, as the multimedia file functions define them.
#define MMIO_READ 0x00000000
#define MMIO_WRITE 0x00000001
#define MMIO_READWRITE 0x00000002
#define MMIO_COMPAT 0x00000000
#define MMIO_EXCLUSIVE 0x00000010
#define MMIO_DENYWRITE 0x00000020
#define MMIO_DENYREAD 0x00000030
#define MMIO_DENYNONE 0x00000040
#define MMIO_PARSE 0x00000100
#define MMIO_DELETE 0x00000200
#define MMIO_CREATE 0x00001000
#define MMIO_EXIST 0x00004000
#define MMIO_ALLOCBUF 0x00010000
#define MMIO_GETTEMP 0x00020000

// Flags of BIO_OpenNewBlock: a RIFF or a LIST container whose type is the id.
#define MMIO_CREATERIFF 0x0020
#define MMIO_CREATELIST 0x0040

// Multimedia file errors, returned by the same names and values.
#define MMIOERR_BASE 256
#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_OUTOFMEMORY (MMIOERR_BASE + 2)
#define MMIOERR_CANNOTOPEN (MMIOERR_BASE + 3)
#define MMIOERR_CANNOTCLOSE (MMIOERR_BASE + 4)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTWRITE (MMIOERR_BASE + 6)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 7)
#define MMIOERR_CANNOTEXPAND (MMIOERR_BASE + 8)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)
#define MMIOERR_UNBUFFERED (MMIOERR_BASE + 10)
#define MMIOERR_PATHNOTFOUND (MMIOERR_BASE + 11)
#define MMIOERR_ACCESSDENIED (MMIOERR_BASE + 12)
#define MMIOERR_SHARINGVIOLATION (MMIOERR_BASE + 13)
#define MMIOERR_NETWORKERROR (MMIOERR_BASE + 14)
#define MMIOERR_TOOMANYOPENFILES (MMIOERR_BASE + 15)
#define MMIOERR_INVALIDFILE (MMIOERR_BASE + 16)

// Block results.
#define BIO_RIFF 100001u // the block reached is a RIFF container (id out: its type)
#define BIO_LIST 100002u // the block reached is a LIST container (id out: its type)
#define BIO_DATA 100003u // the block reached is a plain block (id out: its id)
#define BIO_ERR_NOBLOCK 100004u // no further block at the top level; a read got 0 bytes
#define BIO_ERR_ENDOFRIFF 100005u // next ran past the end of the enclosing RIFF block
#define BIO_ERR_ENDOFLIST 100006u // next ran past the end of the enclosing LIST block
#define BIO_ERR_ENDOFBLOCK 100007u // next ran past the end of an enclosing plain block
#define BIO_ERR_EMPTYFILE 100008u // enter at file level in an empty file
#define BIO_ERR_EMPTYRIFF 100009u // enter into a RIFF block without children
#define BIO_ERR_EMPTYLIST 100010u // enter into a LIST block without children
#define BIO_ERR_EMPTYBLOCK 100011u // enter into an empty plain block; read of a 0-byte block
#define BIO_ERR_NOTOPEN 100012u // exit or close at file level
#define BIO_ERR_NOTDATA 100013u // read at file level or of a container
#define BIO_ERR_READ 100014u // the read failed
#define BIO_ERR_SHORTREAD 100015u // fewer bytes read than the block holds, or a length of 0
#define BIO_ERR_NOTWRITABLE 100016u // append at file level or to a container
#define BIO_ERR_WRITE 100017u // a write of content failed
#define BIO_ERR_HANDLE 100018u // null handle

extern "C" {

// Flags of exactly MMIO_DELETE delete the file and answer non-null when it was deleted: that
// answer is not a handle. MMIO_PARSE, MMIO_EXIST and MMIO_GETTEMP open nothing and give null.
CHUNKIO32_API BIO_HANDLE BIO_OpenFile(const char* pszFileName, DWORD dwFlags);
CHUNKIO32_API DWORD BIO_CloseFile(BIO_HANDLE hBIO);
CHUNKIO32_API DWORD BIO_GetBlockID(const char* pszName);
CHUNKIO32_API DWORD BIO_FindBlock(BIO_HANDLE hBIO, DWORD dwID, DWORD* pdwSize);
CHUNKIO32_API DWORD BIO_NextBlock(BIO_HANDLE hBIO, DWORD* pdwID, DWORD* pdwSize);
CHUNKIO32_API DWORD BIO_EnterIntoBlock(BIO_HANDLE hBIO, DWORD* pdwID, DWORD* pdwSize);
CHUNKIO32_API DWORD BIO_ExitFromBlock(BIO_HANDLE hBIO);
CHUNKIO32_API DWORD BIO_ReadBlock(BIO_HANDLE hBIO, char* pBuffer, DWORD dwLength);
CHUNKIO32_API DWORD BIO_OpenNewBlock(BIO_HANDLE hBIO, DWORD dwID, UINT uFlags);
CHUNKIO32_API DWORD BIO_CloseBlock(BIO_HANDLE hBIO);
CHUNKIO32_API DWORD BIO_MakeBlock(BIO_HANDLE hBIO, DWORD dwID, char* pData, DWORD dwLength);
CHUNKIO32_API DWORD BIO_WriteToBlock(BIO_HANDLE hBIO, char* pData, DWORD dwLength);

} // extern "C"
