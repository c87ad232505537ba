/*
 * Packs each advertising record into a newly allocated map value for event listeners. The fields
 * are copied in, so the value does not depend on the record afterwards, and the caller owns it.
 */
#include "platform/NativeAdsStates.h"

#include "engine/base/Value.h"

namespace Native {

qe::Value* AdsLoadState::getUserData() const {
    qe::ValueMap map;
    map["isReady"] = qe::Value(isReady);
    map["adUnitID"] = qe::Value(adUnitId);
    return new qe::Value(std::move(map));
}

qe::Value* AdsErrorState::getUserData() const {
    qe::ValueMap map;
    map["adUnitID"] = qe::Value(adUnitId);
    map["errorMsg"] = qe::Value(errorMessage);
    map["errorCode"] = qe::Value(errorCode);
    return new qe::Value(std::move(map));
}

qe::Value* AdsWatchFinishState::getUserData() const {
    qe::ValueMap map;
    map["isCompleted"] = qe::Value(isCompleted);
    map["isError"] = qe::Value(isError);
    map["label"] = qe::Value(label);
    map["amount"] = qe::Value(amount);
    qe::ValueVector ids;
    // Each id is wrapped as a value of its own; with no ids the key is still there, holding an
    // empty vector.
    for (const std::string& id : adUnitIds) ids.emplace_back(id);
    map["adUnitIDs"] = qe::Value(std::move(ids));
    return new qe::Value(std::move(map));
}

} // namespace Native
