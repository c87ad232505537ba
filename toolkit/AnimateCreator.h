#pragma once
// Frame animations from the sprite-frame cache, by a numbered name pattern or a list of names.

#include <string>
#include <vector>

namespace qe {
class Animate;
class Animation;
}

class AnimateCreator {
public:
    // Frames named pattern % n for n from first to last (counting down when
    // first > last); frames missing from the cache are skipped. Plays once and
    // keeps the last frame. Null when no frame was found.
    static qe::Animation* createAnimation(const std::string& pattern, int first, int last, float delay);
    static qe::Animation* createAnimation(const std::vector<std::string>& frameNames, float delay);
    static qe::Animate* createAnimate(const std::string& pattern, int first, int last, float delay);
    static qe::Animate* createAnimate(const std::vector<std::string>& frameNames, float delay);
};
