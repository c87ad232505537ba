#pragma once
// The spider's thread: a stretchable picture hanging from its top that
// follows a spider by observing its position. It reaches down to just above
// the spider's middle; when the spider climbs above the thread's top, the
// top moves up with it and the thread hides.

#include "engine/ui/Scale9Sprite.h"
#include "level/PositionSubject.h"

class StaticEnemy;

class SpiderWeb : public PositionObserver, public qe::Scale9Sprite {
public:
    // A thread for `spider`, not yet placed nor observing. Null when its
    // picture is missing or there is no spider.
    static SpiderWeb* create(StaticEnemy* spider);
    ~SpiderWeb() override;

    // The spider moved: stretch down to it, or hide above it.
    void subjectNotifyUpdate(const qe::Node* spider, const qe::Vec2& position) override;

    float webTargetY = 0.f;  // the y the thread's bottom should reach

protected:
    SpiderWeb() = default;
    [[nodiscard]] bool initForSpider(StaticEnemy* spider);
};
