#pragma once
// The busy indicator: a spinning wheel with a caption over the dimmed
// screen, at most one per scene. It closes when anyone calls close() (which
// closes every open indicator) or by itself after 30 s.

#include "toolkit/ModalPopUp.h"

namespace qe {
class EventCustom;
class Sprite;
} // namespace qe

class ProcessingNode : public ModalPopUp {
public:
    static constexpr const char* kName = "ProcessingNode";
    static constexpr const char* EVENT_REQUEST_CLOSE = "EVENT_CUSTOM_REQUEST_CLOSE_PROCESSING";
    static constexpr float kTimeoutSeconds = 30.f;
    static constexpr float kSpinDegreesPerSecond = -360.f;

    // Null when no scene runs or the running scene already shows one.
    static ProcessingNode* show();
    // Closes every open indicator; nothing when none is open.
    static void close();

    // Cancels the time-out and closes; later calls while closing do nothing.
    virtual void onEventCloseFired(qe::EventCustom* event);

    qe::Sprite* getSpinner() const { return _spinner; }

protected:
    ProcessingNode() = default;
    [[nodiscard]] bool init() override;

private:
    qe::Sprite* _spinner = nullptr;  // in the container
    qe::Sprite* _caption = nullptr;  // in the container
    bool _closing = false;
};
