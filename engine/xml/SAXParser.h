#pragma once
// Event-driven XML reading over expat: a delegate receives elements and text
// as the document streams by. Used for TMX maps, plist atlases and the game's
// own tile-set and object scanners.

#include <cstddef>
#include <string>

namespace qe {

class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    // `attributes` is a null-terminated list of name, value, name, value, ...
    virtual void startElement(const char* name, const char** attributes) = 0;
    virtual void endElement(const char* name) = 0;
    // Character data in UTF-8, not terminated; one text run may arrive in
    // several calls.
    virtual void textHandler(const char* text, size_t length) = 0;
};

// Hands every event to each delegator in turn, so that several readers of
// one document share a single parse.
class SAXFanOut : public SAXDelegator {
public:
    SAXFanOut(SAXDelegator* first, SAXDelegator* second) : _first(first), _second(second) {}
    void startElement(const char* name, const char** attributes) override {
        _first->startElement(name, attributes);
        _second->startElement(name, attributes);
    }
    void endElement(const char* name) override {
        _first->endElement(name);
        _second->endElement(name);
    }
    void textHandler(const char* text, size_t length) override {
        _first->textHandler(text, length);
        _second->textHandler(text, length);
    }

private:
    SAXDelegator* _first;
    SAXDelegator* _second;
};

class SAXParser {
public:
    // Not owned; must outlive the parse call.
    void setDelegator(SAXDelegator* delegator) { _delegator = delegator; }

    // False for a malformed or empty document; events already delivered stay delivered.
    [[nodiscard]] bool parse(const char* xml, size_t length);
    [[nodiscard]] bool parse(const std::string& xml) { return parse(xml.data(), xml.size()); }
    // Reads through FileUtils::getDataFromFile, so masked files arrive unmasked.
    [[nodiscard]] bool parseFile(const std::string& name);

    // Why the last parse failed ("" after a success), e.g. "line 3: mismatched tag".
    const std::string& getError() const { return _error; }

    // Looks up an attribute in a startElement list; null when absent.
    static const char* findAttribute(const char** attributes, const char* name);

private:
    SAXDelegator* _delegator = nullptr;
    std::string _error;
};

} // namespace qe
