#pragma once
// Analytics events for the Java side's analytics service.

#include <map>
#include <string>

namespace Native {

class FirebaseAnalytics {
public:
    // Parameter values are sent as strings, in key order.
    static void reportEvent(const std::string& name, const std::map<std::string, std::string>& parameters = {});
    static void setUserId(const std::string& userId);
};

} // namespace Native
