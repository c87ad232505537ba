#pragma once
// What ProgressTo and ProgressFromTo drive: a node that shows a percentage
// (0 to 100), such as a radial progress timer. Node classes inherit it next
// to their node base; the actions find it with dynamic_cast.

namespace qe {

class ProgressTarget {
public:
    virtual ~ProgressTarget();
    virtual float getPercentage() const = 0;
    virtual void setPercentage(float percentage) = 0;
};

} // namespace qe
