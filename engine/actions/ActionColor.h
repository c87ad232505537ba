#pragma once
// Actions that change a node's opacity and colour, and a percentage shown by
// a ProgressTarget. Channels are rounded to the nearest step and kept within
// 0..255; every action ends exactly on its end value.

#include "engine/actions/ActionInterval.h"
#include "engine/math/Color.h"

#include <cstdint>

namespace qe {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float seconds, uint8_t opacity);
    [[nodiscard]] bool initWithDuration(float seconds, uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;

    uint8_t _end = 255;
    uint8_t _start = 255;
};

// To full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float seconds);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

// To transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float seconds);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float seconds, const Color3B& color);
    static TintTo* create(float seconds, uint8_t red, uint8_t green, uint8_t blue);
    [[nodiscard]] bool initWithDuration(float seconds, const Color3B& color);

    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;

    Color3B _end;
    Color3B _start;
};

// Adds signed amounts to the colour the node has when the action starts.
class TintBy : public TintTo {
public:
    static TintBy* create(float seconds, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    TintBy() = default;

    int16_t _deltaR = 0, _deltaG = 0, _deltaB = 0;
};

// Drives the percentage of a target that is a ProgressTarget from its
// current value (ProgressTo) or from a given one (ProgressFromTo); other
// targets are left alone.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float seconds, float fromPercentage, float toPercentage);
    [[nodiscard]] bool initWithDuration(float seconds, float fromPercentage, float toPercentage);

    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void update(float t) override;

protected:
    ProgressFromTo() = default;

    float _from = 0.f;
    float _to = 100.f;
};

class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float seconds, float percentage);

    ProgressTo* clone() const override;
    ProgressFromTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

protected:
    ProgressTo() = default;
};

} // namespace qe
