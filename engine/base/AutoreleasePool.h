#pragma once
// The pool of references handed over by autorelease(); the director drains it
// at the end of every frame, so objects nobody retained by then are freed.

#include <cstddef>
#include <vector>

namespace qe {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every pooled reference once. Objects autoreleased while the
    // pool drains wait for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    bool _clearing = false;
};

} // namespace qe
