#pragma once
// Observers of subjects: an observer of subjects of type T that send values
// of type V. Observers are never owned by their subjects; whoever registers
// one removes it before destroying it.

class Observer {
public:
    virtual ~Observer() = default;
};

template <typename T, typename V>
class BaseParrentObserver : public Observer {
public:
    ~BaseParrentObserver() override = default;
    // Called by the subject with itself and its current value.
    virtual void subjectNotifyUpdate(const T* subject, const V& value) = 0;
};
