// VrmlDefinitions: the names of one naming scope (DEF names, or prototype
// names) with every definition each has had, in file order. The last one
// is in force. When the read leaves out a node, the definitions its tree
// made are taken back and the one each replaced is in force again, so that
// a later USE still names the earlier node.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

class VrmlNode;

template <class Node>
class VrmlDefinitions {
public:
    // Defines name as node; serial counts the definitions of the read, so
    // that the ones made since a point of it can be told.
    void Define(const std::string& name, Node* node, uint64_t serial) { byName[name].push_back({serial, node}); }

    // The node name stands for; null when it stands for none.
    Node* Find(const std::string& name) const {
        auto at = byName.find(name);
        return at == byName.end() ? nullptr : at->second.back().node;
    }

    // Takes back the definitions of name made by the nodes of gone, which
    // were all read from the definition serial since on: only the last
    // definitions of the name are looked at.
    void Forget(const std::string& name, const std::unordered_set<const VrmlNode*>& gone, uint64_t since) {
        auto at = byName.find(name);
        if (at == byName.end()) return;
        std::vector<Entry>& list = at->second;
        auto recent = list.end();
        while (recent != list.begin() && (recent - 1)->serial >= since) --recent;
        list.erase(std::remove_if(recent, list.end(), [&](const Entry& e) { return gone.count(e.node) != 0; }),
                   list.end());
        if (list.empty()) byName.erase(at);
    }

private:
    struct Entry {
        uint64_t serial;
        Node* node;
    };
    std::map<std::string, std::vector<Entry>> byName;
};
