#pragma once
// The advertising callbacks' state records. Each becomes the payload of its
// event: getUserData() returns a new qe::Value of kind map, which the
// dispatching code deletes right after the dispatch.

#include <string>
#include <vector>

namespace qe {
class Value;
}

namespace Native {

// "isReady": boolean, "adUnitID": string.
struct AdsLoadState {
    bool isReady = false;
    std::string adUnitId;
    qe::Value* getUserData() const;
};

// "adUnitID": string, "errorMsg": string, "errorCode": integer.
struct AdsErrorState {
    int errorCode = 0;
    std::string adUnitId;
    std::string errorMessage;
    qe::Value* getUserData() const;
};

// "isCompleted", "isError": boolean, "label": string, "amount": integer, "adUnitIDs": vector of strings.
struct AdsWatchFinishState {
    bool isCompleted = false;
    bool isError = false;
    int amount = 0;
    std::string label;
    std::vector<std::string> adUnitIds;
    qe::Value* getUserData() const;
};

} // namespace Native
