#include "importer_xgl.h"

#include "filter_memory_budget.h"
#include "xgl_emitter.h"
#include "xgl_parser.h"
#include "zgl_stream.h"

ImporterXgl::ImporterXgl(ViewDocument* document_, FilterHostCallback host_) : document(document_), host(host_) {}

// The percentage only grows.
void ImporterXgl::Progress(int32_t percent) {
    if (percent <= lastPercent) return;
    lastPercent = percent;
    ProgressArgs args{percent};
    host(HostCbProgress, &args, 0);
}

int32_t ImporterXgl::Run(const char* path) {
    Progress(0);
    XglText text;
    ZglStream stream;
    // Reading the file is the first tenth of the read, parsing the rest.
    if (!stream.ReadFile(path, &text, [this](double share) { Progress(int32_t(share * 10)); })) {
        reason = stream.Reason();
        return 0;
    }
    return RunOnText(text.View());
}

int32_t ImporterXgl::RunOnText(std::string_view text) {
    Progress(0);
    XglTree tree;
    XglParser parser;
    // The text is held while the scene is made from it.
    XglEmitter emitter(document, host, &tree, text, FilterMemoryBudget(), text.size());
    // The scene reaches the host as the text is read.
    const bool parsed = parser.Parse(
        text, &tree, [this](double share) { Progress(10 + int32_t(share * 89)); }, &emitter);
    if (emitter.HostFailed()) {
        reason = emitter.FirstError();
        return 0;
    }
    if (!parsed) {
        reason = parser.Reason();
        return 0;
    }
    if (tree.root->tag != XglWorld) {
        reason = std::string("the root element is <") + XglTagName(tree.root->tag) + ">, not <WORLD>";
        return 0;
    }
    Progress(100);
    leftOut = emitter.LeftOut();
    if (emitter.ErrorCount() == 0) return 1;
    reason = "the file has generated " + std::to_string(emitter.ErrorCount()) + " parse error" +
             (emitter.ErrorCount() == 1 ? "" : "s") + "; the first: " + emitter.FirstError();
    return 0;
}
