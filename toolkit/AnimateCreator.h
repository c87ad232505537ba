#pragma once
// Frame animations from sprite-frame names: a printf pattern with one
// number ("coin_%d.png", first to last, counting down when first > last)
// or an explicit list. Played once, not restoring the first frame. Frames
// missing from the sprite-frame cache are left out.

#include <string>
#include <vector>

namespace qe {
class Animate;
class Animation;
}

class AnimateCreator {
public:
    static qe::Animation* createAnimation(const std::string& pattern, int first, int last, float delay);
    static qe::Animation* createAnimation(const std::vector<std::string>& frameNames, float delay);
    // Null when no frame was found.
    static qe::Animate* createAnimate(const std::string& pattern, int first, int last, float delay);
    static qe::Animate* createAnimate(const std::vector<std::string>& frameNames, float delay);
};
