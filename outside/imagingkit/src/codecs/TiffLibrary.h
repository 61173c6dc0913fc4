// libtiff for the TIFF codec, loaded when a TIFF is first read or written rather than with every
// program that links the kit; with it come the libraries of its compressions.
#pragma once

#include <tiffio.h>

namespace imagingkit {

// The calls the codec makes, named as libtiff names them without "TIFF".
struct TiffCalls {
    decltype(&TIFFOpenOptionsAlloc) OpenOptionsAlloc;
    decltype(&TIFFOpenOptionsFree) OpenOptionsFree;
    decltype(&TIFFOpenOptionsSetMaxSingleMemAlloc) OpenOptionsSetMaxSingleMemAlloc;
    decltype(&TIFFOpenOptionsSetErrorHandlerExtR) OpenOptionsSetErrorHandlerExtR;
    decltype(&TIFFOpenOptionsSetWarningHandlerExtR) OpenOptionsSetWarningHandlerExtR;
    decltype(&TIFFClientOpenExt) ClientOpenExt;
    decltype(&TIFFClose) Close;
    decltype(&TIFFGetField) GetField;
    decltype(&TIFFGetFieldDefaulted) GetFieldDefaulted;
    decltype(&TIFFSetField) SetField;
    decltype(&TIFFIsTiled) IsTiled;
    decltype(&TIFFRGBAImageOK) RGBAImageOK;
    decltype(&TIFFReadRGBAImageOriented) ReadRGBAImageOriented;
    decltype(&TIFFScanlineSize) ScanlineSize;
    decltype(&TIFFReadScanline) ReadScanline;
    decltype(&TIFFWriteScanline) WriteScanline;
    decltype(&TIFFDefaultStripSize) DefaultStripSize;
    decltype(&TIFFWriteDirectory) WriteDirectory;
    decltype(&TIFFNumberOfDirectories) NumberOfDirectories;
    decltype(&TIFFIsCODECConfigured) IsCODECConfigured;
    decltype(&TIFFTileSize) TileSize;
    decltype(&TIFFTileRowSize) TileRowSize;
    decltype(&TIFFComputeTile) ComputeTile;
    decltype(&TIFFReadEncodedTile) ReadEncodedTile;
};

// Loads the library once; null when it or one of its calls cannot be found.
const TiffCalls* LoadLibtiff();
// The calls, once LoadLibtiff has given them.
const TiffCalls& Libtiff();

} // namespace imagingkit
