// Text DXF of release 12 for the programs that write fuzz seeds: a drawing
// of the blocks and entities given, and an insert of a block (an array of
// columns x rows at the spacing given).
#pragma once

#include <string>

inline std::string DxfDrawing(const std::string& blocks, const std::string& entities) {
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
           "0\nENDSEC\n0\nEOF\n";
}

inline std::string DxfInsert(const std::string& block, int columns = 1, int rows = 1, int spacing = 10) {
    const std::string s = std::to_string(spacing);
    return "0\nINSERT\n8\n0\n2\n" + block + "\n10\n1\n20\n2\n30\n0\n70\n" + std::to_string(columns) + "\n71\n" +
           std::to_string(rows) + "\n44\n" + s + "\n45\n" + s + "\n";
}
