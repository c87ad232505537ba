/*
 * Turns an XML property list into a tree of Value objects. parse() hands the whole text to expat,
 * whose callbacks drive a TreeBuilder; open containers wait on its stack and move into their
 * parent when they close. The first error stops the parser, and the root is handed over only after
 * a complete, successful parse. readDictionary() adds the demand that the root be a dictionary.
 */
#include "engine/renderer/PlistReader.h"

#include "engine/base/Log.h"

#include <expat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qe {

namespace {

constexpr char kBinaryPlistMagic[] = "bplist";

// Builds the tree while expat streams elements. Containers are pushed on a
// stack; a finished value is attached to the container on top (under the
// pending key for a dict).
class TreeBuilder {
public:
    explicit TreeBuilder(XML_Parser parser) : _parser(parser) {}

    void start(const char* name) {
        // expat may still deliver the end of an empty tag after being stopped. Without this test,
        // here and in end(), a refused <dict/> would pop a frame that was never pushed.
        if (!_error.empty()) return;
        if (_inLeaf) return fail(std::string("<") + name + "> inside a value");
        _text.clear();
        if (std::strcmp(name, "plist") == 0) return;
        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            // Tested before the push, so the stack never holds more than MAX_DEPTH frames.
            if (static_cast<int>(_stack.size()) >= PlistReader::MAX_DEPTH) return fail("nesting too deep");
            Frame frame;
            frame.isDict = name[0] == 'd';
            frame.value = frame.isDict ? Value(ValueMap()) : Value(ValueVector());
            _stack.push_back(std::move(frame));
            return;
        }
        static const char* const kLeaves[] = {"key", "string", "integer", "real", "true", "false", "date", "data"};
        for (const char* leaf : kLeaves)
            if (std::strcmp(name, leaf) == 0) {
                _inLeaf = true;
                return;
            }
        fail(std::string("unknown element <") + name + ">");
    }

    void end(const char* name) {
        if (!_error.empty() || std::strcmp(name, "plist") == 0) return;
        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            // expat has already matched the tags, so the top frame is the one this element opened.
            if (_stack.back().hasKey) return fail("<key> without a value");
            // The value is taken out and its frame popped before attach(), which must see the
            // parent on top.
            Value done = std::move(_stack.back().value);
            _stack.pop_back();
            return attach(std::move(done));
        }
        _inLeaf = false;
        if (std::strcmp(name, "key") == 0) {
            // This also refuses a second key while the first still waits for its value.
            if (_stack.empty() || !_stack.back().isDict || _stack.back().hasKey) return fail("<key> outside a dict");
            _stack.back().key = _text;
            _stack.back().hasKey = true;
            return;
        }
        if (std::strcmp(name, "integer") == 0) return attachInteger();
        if (std::strcmp(name, "real") == 0) return attachReal();
        if (std::strcmp(name, "true") == 0) return attach(Value(true));
        if (std::strcmp(name, "false") == 0) return attach(Value(false));
        // Strings, dates and data all end up as plain text; data is not decoded.
        attach(Value(_text));
    }

    // expat may deliver one run of text in several pieces, for example around an entity as in
    // a&amp;b, so the pieces are appended. Whitespace between elements is dropped because no leaf
    // is open.
    void text(const char* s, int len) {
        if (_inLeaf) _text.append(s, static_cast<size_t>(len));
    }

    bool finish() {
        if (_error.empty() && !_hasRoot) fail("no value");
        return _error.empty();
    }
    Value& root() { return _root; }
    const std::string& error() const { return _error; }

private:
    struct Frame {
        Value value;
        bool isDict = false;
        bool hasKey = false;
        std::string key;
    };

    // Keeps the first reason only. XML_FALSE makes the stop final, so XML_Parse then returns an
    // error.
    void fail(const std::string& why) {
        if (_error.empty()) _error = why + " at line " + std::to_string(XML_GetCurrentLineNumber(_parser));
        XML_StopParser(_parser, XML_FALSE);
    }

    void attachInteger() {
        errno = 0;
        char* endp = nullptr;
        long long v = std::strtoll(_text.c_str(), &endp, 10);
        // Empty text needs its own test, since strtoll would stop at the terminator as if all was
        // read. "12px" stops at p and is refused; 2147483648 fits a long long but not an int, and
        // is refused too.
        if (_text.empty() || *endp != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
            return fail("bad integer \"" + _text + "\"");
        attach(Value(static_cast<int>(v)));
    }

    void attachReal() {
        char* endp = nullptr;
        double v = std::strtod(_text.c_str(), &endp);
        if (_text.empty() || *endp != '\0') return fail("bad real \"" + _text + "\"");
        attach(Value(v));
    }

    // An empty stack means the value is the root, of which there may be one. In a dict the value
    // uses up the pending key, and a repeated key replaces the earlier value.
    void attach(Value v) {
        if (_stack.empty()) {
            if (_hasRoot) return fail("more than one root value");
            _root = std::move(v);
            _hasRoot = true;
            return;
        }
        Frame& top = _stack.back();
        if (!top.isDict) {
            top.value.asValueVector().push_back(std::move(v));
            return;
        }
        if (!top.hasKey) return fail("dict value without a <key>");
        top.value.asValueMap()[top.key] = std::move(v);
        top.hasKey = false;
    }

    XML_Parser _parser;
    std::vector<Frame> _stack;
    Value _root;
    bool _hasRoot = false;
    bool _inLeaf = false;
    std::string _text;
    std::string _error;
};

// Attributes are ignored, so the version on <plist> is not checked.
void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char**) {
    static_cast<TreeBuilder*>(user)->start(name);
}
void XMLCALL onEnd(void* user, const XML_Char* name) { static_cast<TreeBuilder*>(user)->end(name); }
void XMLCALL onText(void* user, const XML_Char* s, int len) { static_cast<TreeBuilder*>(user)->text(s, len); }

} // namespace

bool PlistReader::parse(const char* data, size_t size) {
    _root = Value();
    _error.clear();
    if (!data || size == 0) {
        _error = "empty input";
        return false;
    }
    // The - 1 leaves out the literal's terminating zero, which the data does not contain.
    if (size >= sizeof kBinaryPlistMagic - 1 && std::memcmp(data, kBinaryPlistMagic, sizeof kBinaryPlistMagic - 1) == 0) {
        _error = "binary property lists are not supported; convert it to XML";
        return false;
    }
    // XML_Parse takes its length as an int.
    if (size > static_cast<size_t>(INT_MAX)) {
        _error = "too large";
        return false;
    }
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) {
        _error = "out of memory";
        return false;
    }
    TreeBuilder builder(parser);
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    XML_Status status = XML_Parse(parser, data, static_cast<int>(size), XML_TRUE);
    // The builder's reason comes first: after a stop, expat itself would only report that parsing
    // was aborted.
    if (!builder.error().empty()) {
        _error = builder.error();
    } else if (status != XML_STATUS_OK) {
        _error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                 std::to_string(XML_GetCurrentLineNumber(parser));
    } else if (builder.finish()) {
        _root = std::move(builder.root());
    } else {
        _error = builder.error();
    }
    // Freed after the last use, as the error code and line number above are read from the parser.
    XML_ParserFree(parser);
    return _error.empty();
}

bool PlistReader::readDictionary(const char* data, size_t size, const std::string& name, ValueMap& out) {
    PlistReader reader;
    if (!reader.parse(data, size)) {
        logDebug("plist %s: %s", name.c_str(), reader.getError().c_str());
        return false;
    }
    if (reader.getRoot().getType() != Value::Type::MAP) {
        logDebug("plist %s: the root is not a dictionary", name.c_str());
        return false;
    }
    // Reached only on success, so a failure leaves the caller's map as it was.
    out = std::move(reader.getRoot().asValueMap());
    return true;
}

} // namespace qe
