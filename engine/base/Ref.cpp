/*
 * Implements the reference count and the pool that releases references later. autorelease() leaves
 * the count unchanged, and the matching release() comes from the pool's clear().
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <algorithm>

namespace qe {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0 && "retain on a freed object");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release on a freed object");
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    if (_clearing) return;
    _clearing = true;
    // Releasing can run destructors that autorelease other objects. Those land in the emptied
    // _objects, so this loop's vector never changes under it.
    std::vector<Ref*> draining;
    draining.swap(_objects);
    for (Ref* object : draining) object->release();
    _clearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace qe
