/*
 * Sends and reads the pause event's single boolean, with both sides using the same key.
 */
#include "level/PauseStatusEvent.h"

#include "app/GameConstants.h"
#include "engine/event/EventPayload.h"

#include <string>

void dispatchPauseStatus(qe::EventDispatcher* dispatcher, bool paused) {
    qe::dispatchMapEvent(dispatcher, EVENT_CUSTOM_GAME_PAUSE_STATUS, {{EVENT_KEY_PAUSED, qe::Value(paused)}});
}

bool readPauseStatus(const qe::EventCustom* event, bool& paused) {
    if (!event || event->getEventName() != EVENT_CUSTOM_GAME_PAUSE_STATUS) return false;
    const qe::ValueMap* payload = qe::payloadMap(event);
    if (!payload) return false;
    auto it = payload->find(EVENT_KEY_PAUSED);
    // The type is tested before asBool(), so an entry of another type is rejected instead of being
    // converted to a pause state.
    if (it == payload->end() || it->second.getType() != qe::Value::Type::BOOLEAN) return false;
    paused = it->second.asBool();
    return true;
}
