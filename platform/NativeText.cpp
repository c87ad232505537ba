/*
 * Cuts a text at each separator.
 */
#include "platform/NativeText.h"

namespace Native {

std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        // "a,,b" gives "a", "" and "b". After a final separator, start equals the length, which
        // substr accepts, giving an empty piece.
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace Native
