#pragma once
// What an actor is doing; airborne is MOVE_JUMP or MOVE_FALL.

enum MoveState : int {
    MOVE_IDLE = 0,
    MOVE_LEFT = 1,
    MOVE_RIGHT = 2,
    MOVE_JUMP = 4,
    MOVE_FALL = 8,
};

inline bool isAirborne(MoveState state) { return state == MOVE_JUMP || state == MOVE_FALL; }
