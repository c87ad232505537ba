#pragma once
// Removal and copying over sequence containers (std::vector, std::list, ...).

#include <algorithm>

class ArrayUtils {
public:
    // Removes every element equal to `value`; true if any was removed.
    template <typename Container, typename T>
    static bool removeElement(Container& target, const T& value) {
        auto end = std::remove(target.begin(), target.end(), value);
        bool removed = end != target.end();
        target.erase(end, target.end());
        return removed;
    }

    // Removes every element of `target` that occurs among `values`.
    template <typename Container, typename Values>
    static void removeElements(Container& target, const Values& values) {
        auto end = std::remove_if(target.begin(), target.end(), [&values](const auto& element) {
            return std::find(values.begin(), values.end(), element) != values.end();
        });
        target.erase(end, target.end());
    }

    // Replaces the elements of `target` with those of `source`.
    template <typename Container, typename Source>
    static void copyArray(Container& target, const Source& source) {
        target.assign(source.begin(), source.end());
    }
};
