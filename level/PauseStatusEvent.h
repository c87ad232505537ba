#pragma once
// The pause-status event: its name, how it is sent and how a listener reads
// it. The pause panel, the tutorial pictures and the watch-video question
// send it; the game layer and the projectiles stop while it says paused.

namespace qe {
class EventCustom;
class EventDispatcher;
} // namespace qe

inline constexpr const char* EVENT_CUSTOM_GAME_PAUSE_STATUS = "EVENT_CUSTOM_GAME_PAUSE_STATUS";

// Sends the event with its boolean "paused".
void dispatchPauseStatus(qe::EventDispatcher* dispatcher, bool paused);
// The event's "paused" into `paused`; false (and `paused` untouched) for any
// other event or payload.
[[nodiscard]] bool readPauseStatus(const qe::EventCustom* event, bool& paused);
