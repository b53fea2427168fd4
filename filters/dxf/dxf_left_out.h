// What one DXF import left out of its drawing, said in one message: the
// first cut the memory budget made, the blocks nested past the depth the
// conversion follows, the insertions and references that lead back into
// what is being drawn, the external references nested past the depth it
// reads and those it could not read. Each part names the first thing it
// left out and how many.
#pragma once

#include <cstdint>
#include <string>

// How the import's result says that the drawing was cut by its memory
// budget: this, then the reason.
constexpr char DxfCutByBudget[] = "The drawing was cut by the load budget: ";

class DxfLeftOut {
public:
    // The budget's cut; only the first is told.
    void CutByBudget(const std::string& why) {
        if (budget.empty()) budget = why;
    }
    // A block not converted because it lies inside maxDepth nested blocks.
    void NestedBlock(const std::string& name, size_t maxDepth) { blocks.Add(name, maxDepth); }
    // A block inserted inside itself, directly or through other blocks:
    // the insertion that closes the loop is not drawn.
    void InsertedInItself(const std::string& name) { loops.Add(name, 0); }
    // An external reference back to a drawing being read already (the
    // drawing imported, or one of the references it lies in).
    void ReferenceBack(const std::string& path) { backReferences.Add(path, 0); }
    // An external reference not read because it lies inside maxDepth
    // references.
    void NestedReference(const std::string& path, size_t maxDepth) { references.Add(path, maxDepth); }
    // An external reference whose file is not found or cannot be read
    // whole.
    void UnreadReference(const std::string& path) { unread.Add(path, 0); }
    // Empty when nothing was left out.
    std::string Text() const {
        std::string said;
        if (!budget.empty()) said = DxfCutByBudget + budget + ".";
        Append(said, blocks, "insertion", " inside " + std::to_string(blocks.depth) + " nested blocks", "block \"");
        Append(said, loops, "insertion", " of a block inside itself", "block \"");
        Append(said, references, "external reference",
               " inside " + std::to_string(references.depth) + " nested references", "\"");
        Append(said, backReferences, "external reference", " back to a drawing it lies in", "\"");
        Append(said, unread, "external reference", " that could not be read", "\"");
        return said;
    }

private:
    struct Cuts {
        int64_t count = 0;
        size_t depth = 0;
        std::string first;
        void Add(const std::string& what, size_t maxDepth) {
            if (count++ == 0) first = what, depth = maxDepth;
        }
    };
    // "2 insertions inside 64 nested blocks are left out (the first: block
    // "B")."
    static void Append(std::string& said, const Cuts& cuts, const char* noun, const std::string& which,
                       const char* first) {
        if (cuts.count == 0) return;
        const bool one = cuts.count == 1;
        if (!said.empty()) said += " ";
        said += std::to_string(cuts.count) + " " + noun + (one ? "" : "s") + which + (one ? " is" : " are") +
                " left out (the first: " + first + cuts.first + "\").";
    }

    std::string budget;
    Cuts blocks, loops, references, backReferences, unread;
};
