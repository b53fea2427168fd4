/*
 * Keeps the list of open documents and the one that is current, and tells the registered reactors
 * about each change. Opening stores the document, announces it and then activates it; closing
 * announces the end, frees the document and activates the last remaining one if none is current.
 * Every round of calls walks a copy of the reactor list, so a callback may add or remove reactors
 * without upsetting the loop.
 */
#include "acap.h"

#include <algorithm>

AcApDocument::AcApDocument(std::unique_ptr<AcDbDatabase> database, const char* fileName)
    : database_(std::move(database)), fileName_(fileName ? fileName : "") {}

void AcApDocManager::addReactor(AcApDocManagerReactor* reactor) {
    // A null or already registered reactor is ignored, so no reactor hears an event twice.
    if (reactor && std::find(reactors_.begin(), reactors_.end(), reactor) == reactors_.end())
        reactors_.push_back(reactor);
}

void AcApDocManager::removeReactor(AcApDocManagerReactor* reactor) {
    reactors_.erase(std::remove(reactors_.begin(), reactors_.end(), reactor), reactors_.end());
}

AcApDocument* AcApDocManager::OpenDocument(std::unique_ptr<AcDbDatabase> database, const char* fileName) {
    documents_.push_back(std::make_unique<AcApDocument>(std::move(database), fileName));
    AcApDocument* document = documents_.back().get();
    for (AcApDocManagerReactor* r : std::vector<AcApDocManagerReactor*>(reactors_)) r->documentCreated(document);
    Activate(document);
    return document;
}

bool AcApDocManager::Activate(AcApDocument* document) {
    auto found = std::find_if(documents_.begin(), documents_.end(), [&](const auto& d) { return d.get() == document; });
    if (found == documents_.end()) return false;
    current_ = document;
    for (AcApDocManagerReactor* r : std::vector<AcApDocManagerReactor*>(reactors_)) r->documentBecameCurrent(document);
    return true;
}

bool AcApDocManager::CloseDocument(AcApDocument* document) {
    auto found = std::find_if(documents_.begin(), documents_.end(), [&](const auto& d) { return d.get() == document; });
    if (found == documents_.end()) return false;
    for (AcApDocManagerReactor* r : std::vector<AcApDocManagerReactor*>(reactors_)) r->documentToBeDestroyed(document);
    // The name is copied because the erase below frees the document that holds it.
    std::string name = document->fileName();
    documents_.erase(found);
    if (current_ == document) current_ = nullptr;
    for (AcApDocManagerReactor* r : std::vector<AcApDocManagerReactor*>(reactors_)) r->documentDestroyed(name.c_str());
    // Closing a document that was not current leaves the current one alone.
    if (!current_ && !documents_.empty()) Activate(documents_.back().get());
    return true;
}

bool AcApDocManager::ChangeLock(AcApDocument* document, AcAp::DocLockMode mode, const char* globalCommandName) {
    if (!document) return false;
    AcAp::DocLockMode previous = document->lockMode();
    bool vetoed = false;
    for (AcApDocManagerReactor* r : std::vector<AcApDocManagerReactor*>(reactors_)) {
        r->documentLockModeChanged(document, previous, mode, mode, globalCommandName);
        // TakeVeto stands first so that it runs even after an earlier veto; otherwise that
        // reactor's flag would stay set and veto the next change.
        vetoed = r->TakeVeto() || vetoed;
    }
    if (!vetoed) document->setLockMode(mode);
    return vetoed;
}

AcApDocManager* acDocManagerPtr() {
    static AcApDocManager manager;
    return &manager;
}
