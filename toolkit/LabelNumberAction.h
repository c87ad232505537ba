#pragma once
// Counts a label's number from a start value to an end value over a
// duration, in whole steps, always ending on the end value. The text of a
// value is the value with at least `digits` digits, or the formatter's text
// when one is set, between the prefix and the suffix. Targets that are not
// labels are left alone.

#include "engine/actions/ActionInterval.h"
#include "engine/ui/Label.h"
#include "toolkit/DataType.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

template <typename T>
class LabelNumberAction : public qe::ActionInterval {
public:
    using Formatter = std::function<std::string(T value, qe::Node* target)>;

    static LabelNumberAction* create(float duration, T start, T end, const std::string& prefix,
                                     const std::string& suffix, int digits) {
        auto* action = new LabelNumberAction();
        return qe::createWith(action, action->initWithDuration(duration, start, end, prefix, suffix, digits));
    }

    [[nodiscard]] virtual bool initWithDuration(float duration, T start, T end, const std::string& prefix,
                                  const std::string& suffix, int digits) {
        if (!ActionInterval::initWithDuration(duration)) return false;
        _start = start;
        _end = end;
        _prefix = prefix;
        _suffix = suffix;
        _digits = digits;
        return true;
    }

    // Assigned right after creation; copies do not take it.
    Formatter formatter;

    // The same count without the formatter.
    LabelNumberAction* clone() const override { return create(_duration, _start, _end, _prefix, _suffix, _digits); }

    void startWithTarget(qe::Node* target) override {
        ActionInterval::startWithTarget(target);
        if (auto* label = dynamic_cast<qe::Label*>(target)) label->setString(textFor(_start, label));
    }

    // `t` is the share of the duration gone; the last step brings exactly 1,
    // so the count lands on the end value even though the action is done by then.
    void update(float t) override {
        auto* label = dynamic_cast<qe::Label*>(_target);
        if (!label) return;
        label->setString(textFor(valueAt(t), label));
    }

    T valueAt(float t) const {
        const float progress = std::clamp(t, 0.f, 1.f);
        const long long distance = std::llabs(static_cast<long long>(_end) - static_cast<long long>(_start));
        const long long delta = static_cast<long long>(progress * static_cast<double>(distance));
        if (_start < _end) return static_cast<T>(std::min<long long>(_end, static_cast<long long>(_start) + delta));
        if (_start > _end) return static_cast<T>(std::max<long long>(_end, static_cast<long long>(_start) - delta));
        return _end;
    }

    std::string textFor(T value, qe::Node* target) const {
        std::string text;
        if (formatter) {
            text = formatter(value, target);
        } else {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, diff::DataType::getValueSignal<T>(value, _digits).c_str(), value);
            text = buffer;
        }
        if (!_prefix.empty() || !_suffix.empty()) text = _prefix + text + _suffix;
        return text;
    }

    T getStartValue() const { return _start; }
    T getEndValue() const { return _end; }

protected:
    LabelNumberAction() = default;

    T _start{};
    T _end{};
    int _digits = 1;
    std::string _prefix;
    std::string _suffix;
};
