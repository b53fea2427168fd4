// XglParser: reads XGL text into an element tree. Tags stand in angle
// brackets (a '>' or '<' inside double quotes belongs to the tag); each
// element is closed by the tag of its name with a leading '/', or by a
// '/' before its own '>'; an element's text runs from its tag to the next
// '<'. Tag names are matched without regard to case. An XML declaration
// and comments are passed over; any other tag must be one the format
// knows. The read is iterative and stops at MaxDepth open elements, so a
// hostile nesting cannot exhaust the stack. Text after the root's closing
// tag is not read. A sink, when given, is told of each element as soon as
// it is closed, so that its reader can use the element while the rest of
// the text is still unread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "xgl_element.h"

// Told of each element once its closing tag (or the '/' before its own
// '>') has been read, children before their parent.
class XglElementSink {
public:
    virtual ~XglElementSink() = default;
    // False stops the read, which then fails without a reason of its own.
    virtual bool Closed(XglElement* element) = 0;
};

class XglParser {
public:
    // Called now and then with the share of the text read, 0 to 1.
    using Progress = std::function<void(double)>;

    static constexpr int MaxDepth = 512;

    // The tree of text into tree, its texts views into text; false with
    // Reason() for text that ends before its root is closed, a closing tag
    // that closes another element, an unknown tag, or nesting past
    // MaxDepth, and when the sink stopped the read.
    bool Parse(std::string_view text, XglTree* tree, const Progress& progress, XglElementSink* sink = nullptr);
    const std::string& Reason() const { return reason; }

private:
    bool Fail(const std::string& why, size_t at);
    // The tag text from position to its '>', which is passed; false at the
    // end of the text.
    static bool ReadTag(std::string_view text, size_t* position, std::string_view* tag);
    // Passes a comment or declaration starting at position; false when it
    // does not end.
    static bool SkipMarkup(std::string_view text, size_t* position, const char* end);
    static void ReadAttributes(std::string_view tag, size_t nameEnd, XglElement* element);

    std::string reason;
};
