// A library that exports nothing: built under the names of FreeType and fontconfig, it stands for
// a system on which they cannot be loaded.
