#include "level/PauseStatusEvent.h"

#include "app/GameConstants.h"
#include "engine/base/Value.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"

#include <string>

void dispatchPauseStatus(qe::EventDispatcher* dispatcher, bool paused) {
    if (!dispatcher) return;
    qe::ValueMap payload{{EVENT_KEY_PAUSED, qe::Value(paused)}};
    dispatcher->dispatchCustomEvent(EVENT_CUSTOM_GAME_PAUSE_STATUS, &payload);
}

bool readPauseStatus(const qe::EventCustom* event, bool& paused) {
    if (!event || event->getEventName() != EVENT_CUSTOM_GAME_PAUSE_STATUS) return false;
    const auto* payload = static_cast<const qe::ValueMap*>(event->getUserData());
    if (!payload) return false;
    auto it = payload->find(EVENT_KEY_PAUSED);
    if (it == payload->end() || it->second.getType() != qe::Value::Type::BOOLEAN) return false;
    paused = it->second.asBool();
    return true;
}
