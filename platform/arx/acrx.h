// The host's run-time registry as a plug-in meets it: the application
// messages of its entry point, the dynamic linker that a plug-in unlocks
// itself with and declares itself able to serve several drawings, and the
// command stack that plug-in commands are registered in and the host runs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace AcRx {
enum AppMsgCode : int32_t { kNullMsg = 0, kInitAppMsg = 1, kUnloadAppMsg = 2, kLoadDwgMsg = 3, kUnloadDwgMsg = 4 };
enum AppRetCode : int32_t { kRetOK = 0, kRetError = 3 };
}  // namespace AcRx

// The signature of the plug-in's exported entry point.
using AcRxEntryPoint = AcRx::AppRetCode (*)(AcRx::AppMsgCode message, void* packet);

class AcRxObject {
public:
    virtual ~AcRxObject() = default;
};

class AcRxDynamicLinker : public AcRxObject {
public:
    bool unlockApplication(void* packet);
    bool registerAppMDIAware(void* packet);
    // What the plug-ins asked for, for the host program to check.
    std::vector<void*> unlocked, mdiAware;
};

// Command flags.
namespace ACRX_CMD {
constexpr int32_t kTransparent = 1, kUsePickSet = 2, kDocReadLock = 0x80000;
}  // namespace ACRX_CMD

using AcRxFunctionPtr = void (*)();

class AcEdCommandStack : public AcRxObject {
public:
    struct Command {
        std::string group, globalName, localName;
        int32_t flags;
        AcRxFunctionPtr function;
    };
    // Adds the command to its group; false when the name is taken.
    bool addCommand(const char* group, const char* globalName, const char* localName, int32_t flags,
                    AcRxFunctionPtr function, void* uiContext = nullptr, int32_t functionCode = -1,
                    void* resourceInstance = nullptr, void** commandOut = nullptr);
    // Removes every command of the group; false when there was none.
    bool removeGroup(const char* group);
    // The command of that global name (without regard to case), or null.
    const Command* lookup(const char* name) const;
    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};

class AcRxDictionary : public AcRxObject {
public:
    // "DynamicLinker" and "ACAD_REGISTERED_COMMANDS".
    AcRxObject* at(const char* key);
};

AcRxDictionary* acrxSysRegistry();
AcRxDynamicLinker* acrxDynamicLinker();
AcEdCommandStack* acedRegCmds();
