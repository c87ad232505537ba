#pragma once
// Print patterns of numbers shown in labels.

#include <string>

namespace diff {

class DataType {
public:
    // The printf pattern of a value printed with at least `digits` digits,
    // zero-padded ("%.03d" for 3). The value only picks the overload.
    template <typename T>
    static std::string getValueSignal(T value, int digits);
};

template <>
inline std::string DataType::getValueSignal<int>(int, int digits) {
    return "%.0" + std::to_string(digits) + "d";
}

} // namespace diff
