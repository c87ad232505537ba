# Sources of platform/, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(quimbarra_game PRIVATE
  ${_dir}/AdsRemoteConfig.cpp
  ${_dir}/AdvertisingServices.cpp
  ${_dir}/BackgroundFileWriter.cpp
  ${_dir}/Base64Sprite.cpp
  ${_dir}/CrossPromoDataMgr.cpp
  ${_dir}/GameAnalytics.cpp
  ${_dir}/GameEventLogs.cpp
  ${_dir}/HorizontalCrossPromoTableView.cpp
  ${_dir}/HotUpdateHelper.cpp
  ${_dir}/Native.cpp
  ${_dir}/NativeAdsStates.cpp
  ${_dir}/NativeApplovinAds.cpp
  ${_dir}/NativeCallbacks.cpp
  ${_dir}/NativeDevice.cpp
  ${_dir}/NativeIAPHelper.cpp
  ${_dir}/NativeJava.cpp
  ${_dir}/NativeJson.cpp
  ${_dir}/NativePurchase.cpp
  ${_dir}/NativeServices.cpp
  ${_dir}/NativeSkuDetails.cpp
  ${_dir}/NativeText.cpp
  ${_dir}/RateAppPopUp.cpp
  ${_dir}/RateHelper.cpp
  ${_dir}/UnpaidPurchases.cpp
)
