/*
 * Builds the element tree in one forward pass, with a stack of open elements instead of recursion.
 * Parse goes from one '<' to the next: it skips comments and declarations, links the element of an
 * opening tag under the top of the stack, and lets a closing tag pop that top only when the two
 * match. The sink hears of each element as it closes, so children come before their parent. The
 * pass ends as soon as the root closes, and what follows it in the text is not looked at.
 */
#include "xgl_parser.h"

#include <cstring>
#include <vector>

#include "xgl_reference_index.h"

namespace {

constexpr size_t ProgressEvery = 4096;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where a tag's name ends: at a blank, '=', ';' or a quote.
bool EndsName(char c) { return IsSpace(c) || c == '=' || c == ';' || c == '"' || c == '<' || c == '>'; }

std::string_view Trimmed(std::string_view text, size_t begin, size_t end) {
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// An open element and its last child so far.
struct OpenElement {
    XglElement* element;
    // Null until the first child; with it Parse appends a child without walking its siblings.
    XglElement* lastChild;
};

// Whether the text at position is the tag's name (in any case) and '>'.
bool ClosesByName(std::string_view text, size_t position, int tag) {
    // Only the text is raised to upper case, so a match needs the name in capitals. A mismatch is
    // no error: the caller then reads the tag in full, as for a blank before the '>'.
    const char* name = XglTagName(tag);
    size_t i = 0;
    for (; name[i] != '\0'; ++i, ++position) {
        if (position >= text.size()) return false;
        char c = text[position];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != name[i]) return false;
    }
    return position < text.size() && text[position] == '>';
}

}  // namespace

bool XglParser::Fail(const std::string& why, size_t at) {
    // The first reason is kept; later ones do not replace it.
    if (reason.empty()) reason = why + " at byte " + std::to_string(at);
    return false;
}

// Expects position just after the '<' and moves it past the matching '>'. Outside quotes, inner
// pairs are counted: in "A <B> C>" the first '>' only takes depth from 1 back to 0, and the second
// ends the tag. On false, position and tag are unchanged.
bool XglParser::ReadTag(std::string_view text, size_t* position, std::string_view* tag) {
    int depth = 0;
    bool quoted = false;
    for (size_t i = *position; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == '<') ++depth;
        else if (c == '>' && depth-- == 0) {
            *tag = text.substr(*position, i - *position);
            *position = i + 1;
            return true;
        }
    }
    return false;
}

bool XglParser::SkipMarkup(std::string_view text, size_t* position, const char* end) {
    size_t found = text.find(end, *position);
    if (found == std::string_view::npos) return false;
    *position = found + std::strlen(end);
    return true;
}

void XglParser::ReadAttributes(std::string_view tag, size_t nameEnd, XglElement* element) {
    size_t i = nameEnd;
    while (i < tag.size()) {
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        size_t start = i;
        while (i < tag.size() && !IsSpace(tag[i])) ++i;
        if (i == start) break;
        std::string_view word = tag.substr(start, i - start);
        // The first word after the name is kept whole, even when it is the ID.
        if (element->attribute.empty()) element->attribute = word;
        if (word.substr(0, 3) == "ID=" || word.substr(0, 3) == "id=") {
            std::string_view number = word.substr(3);
            // Only the opening quote is dropped: ID="7" passes on 7 with its closing quote still
            // attached.
            if (!number.empty() && number[0] == '"') number.remove_prefix(1);
            element->id = XglLeadingNumber(number);
        }
    }
}

bool XglParser::Parse(std::string_view text, XglTree* tree, const Progress& progress, XglElementSink* sink) {
    std::vector<OpenElement> open;
    size_t position = text.find('<');
    std::string_view tag;
    size_t read = 0;
    while (position != std::string_view::npos && position < text.size()) {
        const size_t at = ++position;  // just after the '<'
        const char first = at < text.size() ? text[at] : '\0';
        if (first == '!' && text.compare(at, 3, "!--") == 0) {
            if (!SkipMarkup(text, &position, "-->")) return Fail("a comment is not closed", at);
            position = text.find('<', position);
            continue;
        }
        if (first == '?') {
            if (!SkipMarkup(text, &position, "?>")) return Fail("a declaration is not closed", at);
            position = text.find('<', position);
            continue;
        }
        // Most closing tags close the open element by its name alone: they
        // need no tag read or name lookup.
        if (first == '/' && !open.empty() && ClosesByName(text, at + 1, open.back().element->tag)) {
            XglElement* closed = open.back().element;
            open.pop_back();
            // A refusal by the sink stops the parse without setting a reason, unlike the failures
            // that go through Fail.
            if (sink && !sink->Closed(closed)) return false;
            if (open.empty()) return true;  // the root is closed
            position = text.find('<', at);
            continue;
        }
        if (!ReadTag(text, &position, &tag)) return Fail("the text ends inside a tag", at);
        const bool selfClosing = !tag.empty() && tag.back() == '/';
        if (selfClosing) tag.remove_suffix(1);
        size_t nameEnd = 0;
        while (nameEnd < tag.size() && !EndsName(tag[nameEnd])) ++nameEnd;
        const int id = XglTagId(tag.data(), nameEnd);
        if (id == 0) return Fail("unknown tag <" + std::string(tag.substr(0, nameEnd < 40 ? nameEnd : 40)) + ">", at);
        // Counts only tags read in full, so closing tags matched by name above do not advance it.
        if (progress && ++read % ProgressEvery == 0) progress(double(at) / double(text.size()));
        const size_t next = text.find('<', position);
        const size_t contentEnd = next == std::string_view::npos ? text.size() : next;
        // A closing tag has the negated id of its opening tag, hence the comparison with -id.
        if (id < 0) {
            if (open.empty()) return Fail(std::string("</") + XglTagName(id) + "> closes no element", at);
            if (open.back().element->tag != -id)
                return Fail(
                    std::string("</") + XglTagName(id) + "> closes <" + XglTagName(open.back().element->tag) + ">", at);
            XglElement* closed = open.back().element;
            open.pop_back();
            if (sink && !sink->Closed(closed)) return false;
            if (open.empty()) return true;  // the root is closed
            position = next;
            continue;
        }
        XglElement* e = tree->Add();
        e->tag = int16_t(id);
        e->position = int64_t(at);
        ReadAttributes(tag, nameEnd, e);
        // Content is the text up to the next '<' of any kind; text after a child or a comment is
        // not added to it.
        e->content = Trimmed(text, position, contentEnd);
        if (open.empty()) {
            tree->root = e;
        } else {
            OpenElement& parent = open.back();
            e->parent = parent.element;
            if (parent.lastChild) parent.lastChild->nextSibling = e;
            else parent.element->firstChild = e;
            parent.lastChild = e;
            ++parent.element->childCount;
            // Ids 32 apart share a bit, as 3 and 35 do: a clear bit proves that there is no such
            // child, a set bit only that there may be one.
            parent.element->childTags |= uint32_t(1) << (id & 31);
        }
        if (selfClosing) {
            if (sink && !sink->Closed(e)) return false;
            // The element was never pushed, so an empty stack means that it was the root itself.
            if (open.empty()) return true;
        } else {
            if (open.size() >= size_t(MaxDepth))
                return Fail("elements nest deeper than " + std::to_string(MaxDepth), at);
            // Must come after the linking above, because parent refers into open and push_back may
            // move its entries.
            open.push_back({e, nullptr});
        }
        position = next;
    }
    if (!tree->root) return Fail("the text holds no element", text.size());
    // open cannot be empty here: a root exists, and closing it would have returned from inside the
    // loop.
    return Fail(std::string("the text ends before </") + XglTagName(open.back().element->tag) + ">", text.size());
}
