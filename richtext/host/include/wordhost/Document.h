// The host's block document: RIFF "WDOC" holding LIST "FLOW" with one LIST "PIEC" per piece in
// document order ("Type", then the piece's blocks).
#pragma once

#include <string>

class DWord;

namespace wordhost {

// Writes `flow` as the only content of a new block document; 1 on success.
int WriteDocument(const std::string& path, DWord& flow);
// Reads the flow of a block document written by WriteDocument; 1 on success.
int ReadDocument(const std::string& path, DWord& flow);

} // namespace wordhost
