/*
 * Holds the run-time registry as three process-wide objects, each built on first use. The
 * dictionary answers its two known keys with the linker and the command stack, so a plug-in
 * reaching them by key meets the same objects as the host calling the functions directly.
 */
#include "acrx.h"

#include <cctype>
#include <cstring>

#include "acdb.h"

bool AcRxDynamicLinker::unlockApplication(void* packet) {
    unlocked.push_back(packet);
    return true;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* packet) {
    mdiAware.push_back(packet);
    return true;
}

bool AcEdCommandStack::addCommand(const char* group, const char* globalName, const char* localName, int32_t flags,
                                  AcRxFunctionPtr function, void*, int32_t, void*, void** commandOut) {
    if (commandOut) *commandOut = nullptr;
    // The name must be free in all groups, not just this one; local names are not compared.
    if (!group || !globalName || !function || lookup(globalName)) return false;
    commands_.push_back({group, globalName, localName ? localName : globalName, flags, function});
    return true;
}

bool AcEdCommandStack::removeGroup(const char* group) {
    size_t before = commands_.size();
    std::string wanted = group ? group : "";
    // Runs from the back because erasing shifts later commands down: after erasing index 2, the
    // old index 3 has already been checked.
    for (size_t i = commands_.size(); i-- > 0;)
        if (SymbolNamesEqual(commands_[i].group, wanted.c_str())) commands_.erase(commands_.begin() + long(i));
    return commands_.size() != before;
}

const AcEdCommandStack::Command* AcEdCommandStack::lookup(const char* name) const {
    if (!name) return nullptr;
    for (const Command& c : commands_)
        if (SymbolNamesEqual(c.globalName, name)) return &c;
    return nullptr;
}

AcRxObject* AcRxDictionary::at(const char* key) {
    if (!key) return nullptr;
    if (std::strcmp(key, "DynamicLinker") == 0) return acrxDynamicLinker();
    if (std::strcmp(key, "ACAD_REGISTERED_COMMANDS") == 0) return acedRegCmds();
    return nullptr;
}

AcRxDictionary* acrxSysRegistry() {
    static AcRxDictionary registry;
    return &registry;
}

AcRxDynamicLinker* acrxDynamicLinker() {
    static AcRxDynamicLinker linker;
    return &linker;
}

AcEdCommandStack* acedRegCmds() {
    static AcEdCommandStack stack;
    return &stack;
}
