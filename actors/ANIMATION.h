#pragma once
// The animation an actor shows.

enum ANIMATION : int {
    ANIMATION_STAND = 0,
    ANIMATION_RUN = 1,
    ANIMATION_JUMP = 2,
};
