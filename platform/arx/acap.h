// The host's documents: each open drawing is an AcApDocument with its
// database; the document manager knows the current one and tells its
// reactors when documents come, go, become current or change their lock.
// The host program (hostsim) opens, switches and closes documents here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "acdb.h"

namespace AcAp {
enum DocLockMode : int32_t {
    kNone = 0,
    kAutoWrite = 1,
    kNotLocked = 2,
    kWrite = 4,
    kProtectedAutoWrite = 8,
    kRead = 0x20,
    kXWrite = 0x40
};
}  // namespace AcAp

class AcApDocument {
public:
    AcApDocument(std::unique_ptr<AcDbDatabase> database, const char* fileName);
    AcDbDatabase* database() const { return database_.get(); }
    const char* fileName() const { return fileName_.c_str(); }
    AcAp::DocLockMode lockMode() const { return lock_; }
    void setLockMode(AcAp::DocLockMode mode) { lock_ = mode; }

private:
    std::unique_ptr<AcDbDatabase> database_;
    std::string fileName_;
    AcAp::DocLockMode lock_ = AcAp::kNotLocked;
};

class AcApDocManagerReactor {
public:
    virtual ~AcApDocManagerReactor() = default;
    virtual void documentCreateStarted(AcApDocument*) {}
    virtual void documentCreated(AcApDocument*) {}
    virtual void documentToBeDestroyed(AcApDocument*) {}
    virtual void documentDestroyed(const char*) {}
    virtual void documentCreateCanceled(AcApDocument*) {}
    virtual void documentLockModeWillChange(AcApDocument*, AcAp::DocLockMode, AcAp::DocLockMode, AcAp::DocLockMode,
                                            const char*) {}
    virtual void documentLockModeChangeVetoed(AcApDocument*, const char*) {}
    virtual void documentLockModeChanged(AcApDocument* document, AcAp::DocLockMode myPreviousMode,
                                         AcAp::DocLockMode myCurrentMode, AcAp::DocLockMode currentMode,
                                         const char* globalCommandName) {
        (void)document, (void)myPreviousMode, (void)myCurrentMode, (void)currentMode, (void)globalCommandName;
    }
    virtual void documentBecameCurrent(AcApDocument*) {}
    virtual void documentToBeActivated(AcApDocument*) {}
    virtual void documentToBeDeactivated(AcApDocument*) {}
    virtual void documentActivationModified(bool) {}
    virtual void documentActivated(AcApDocument*) {}

    // Vetoes the lock change being reported (from documentLockModeChanged).
    void veto() { vetoed_ = true; }
    bool TakeVeto() {
        bool v = vetoed_;
        vetoed_ = false;
        return v;
    }

private:
    bool vetoed_ = false;
};

class AcApDocManager {
public:
    AcApDocument* curDocument() const { return current_; }
    AcApDocument* mdiActiveDocument() const { return current_; }
    void addReactor(AcApDocManagerReactor* reactor);
    void removeReactor(AcApDocManagerReactor* reactor);
    int documentCount() const { return int(documents_.size()); }
    AcApDocument* document(int i) const { return documents_[size_t(i)].get(); }

    // The host program's side.
    // A new document on the database; it becomes current. Reactors hear
    // of its creation and that it became current.
    AcApDocument* OpenDocument(std::unique_ptr<AcDbDatabase> database, const char* fileName);
    // Makes the document current (reactors hear of it); false for none of ours.
    bool Activate(AcApDocument* document);
    // Destroys the document; another one becomes current, if any.
    bool CloseDocument(AcApDocument* document);
    // A lock change as a command starting or ending reports it; true when a
    // reactor vetoed it.
    bool ChangeLock(AcApDocument* document, AcAp::DocLockMode mode, const char* globalCommandName);

private:
    std::vector<std::unique_ptr<AcApDocument>> documents_;
    std::vector<AcApDocManagerReactor*> reactors_;
    AcApDocument* current_ = nullptr;
};

AcApDocManager* acDocManagerPtr();
