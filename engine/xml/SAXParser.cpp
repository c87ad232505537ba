/*
 * Feeds XML text to expat and passes its element and text events on to the delegator. parseFile()
 * loads the bytes and hands them to parse(), which creates a new parser for each call, so no
 * parser state carries over. Both leave the reason for a failure in _error.
 */
#include "engine/xml/SAXParser.h"

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace qe {

namespace {

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** attributes) {
    // The cast relies on parse() registering a SAXDelegator pointer as the user data.
    static_cast<SAXDelegator*>(user)->startElement(name, attributes);
}

void XMLCALL onEnd(void* user, const XML_Char* name) { static_cast<SAXDelegator*>(user)->endElement(name); }

void XMLCALL onText(void* user, const XML_Char* text, int length) {
    static_cast<SAXDelegator*>(user)->textHandler(text, static_cast<size_t>(length));
}

struct ParserDeleter {
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

} // namespace

bool SAXParser::parse(const char* xml, size_t length) {
    _error.clear();
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate("UTF-8"));
    if (!parser) {
        _error = "out of memory";
        return false;
    }
    // Without a delegator the document is still checked for well-formedness.
    if (_delegator) {
        XML_SetUserData(parser.get(), _delegator);
        XML_SetElementHandler(parser.get(), onStart, onEnd);
        XML_SetCharacterDataHandler(parser.get(), onText);
    }
    // expat takes int lengths: feed very large documents in slices.
    size_t offset = 0;
    // Runs at least once, so an empty document also reaches expat as a final, empty slice and is
    // rejected.
    do {
        size_t slice = std::min(length - offset, static_cast<size_t>(INT_MAX));
        // Tells expat that the input ends here, which turns elements still open into an error.
        bool last = offset + slice == length;
        if (XML_Parse(parser.get(), xml + offset, static_cast<int>(slice), last) != XML_STATUS_OK) {
            _error = "line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                     XML_ErrorString(XML_GetErrorCode(parser.get()));
            return false;
        }
        offset += slice;
    } while (offset < length);
    return true;
}

bool SAXParser::parseFile(const std::string& name) {
    Data data = FileUtils::getInstance()->getDataFromFile(name);
    if (data.isNull()) {
        _error = "cannot read the file";
        logDebug("XML %s: cannot read the file", name.c_str());
        return false;
    }
    bool ok = parse(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
    if (!ok) logDebug("XML %s: %s", name.c_str(), _error.c_str());
    return ok;
}

const char* SAXParser::findAttribute(const char** attributes, const char* name) {
    if (!attributes) return nullptr;
    // Steps over name and value pairs, so a value equal to the name sought is never mistaken for a
    // match.
    for (const char** a = attributes; a[0]; a += 2) {
        if (std::strcmp(a[0], name) == 0) return a[1];
    }
    return nullptr;
}

} // namespace qe
