#pragma once
// The constant strings every unit of the game shares: tile-map keys,
// control-layout keys, event payload keys, component and node names, the
// short keys of the save tree and the checkpoint snapshot, the platform
// class paths. One definition each (inline), so every unit sees one value.

// --- Tile-map keys ------------------------------------------------------------
inline constexpr const char* MAP_LAYER_DECORATION = "decoration";
inline constexpr const char* MAP_LAYER_ENEMIES = "enemies";
inline constexpr const char* MAP_PROPERTY_LEVEL_TIME = "level_time";
inline constexpr const char* MAP_OBJECT_GROUP_OBJECTS = "objects";

// --- Control layout: one entry per touch button, three values in each ---------
inline constexpr const char* LAYOUT_BTN_LEFT = "btnLeft";
inline constexpr const char* LAYOUT_BTN_RIGHT = "btnRight";
inline constexpr const char* LAYOUT_BTN_JUMP = "btnJump";
inline constexpr const char* LAYOUT_BTN_FIRE = "btnFire";
inline constexpr const char* LAYOUT_POSITION = "position";
inline constexpr const char* LAYOUT_SCALE = "scale";
inline constexpr const char* LAYOUT_OPACITY = "opacity";

// --- Event payload keys ----------------------------------------------------------
// The boolean of "EVENT_CUSTOM_GAME_PAUSE_STATUS".
inline constexpr const char* EVENT_KEY_PAUSED = "paused";

// --- Component names ---------------------------------------------------------------
inline constexpr const char* COMP_BOOST_INCREASE_BULLET = "BoostIncreaseBulletComp";
inline constexpr const char* COMP_BOOST_MAGNET = "BoostMagnetComp";
inline constexpr const char* COMP_BOOST_INCREASE_HP = "BoostIncreaseHPComp";
inline constexpr const char* COMP_BOOST_WEIGHT = "BoostWeightComp";
inline constexpr const char* COMP_BOOST_SHIELD = "BoostShieldComp";
inline constexpr const char* COMP_BOOST_MOVE_SPEED = "BoostMoveSpeedComp";
inline constexpr const char* COMP_BOOST_JUMP_HIGH = "BoostJumpHighComp";
inline constexpr const char* COMP_REMOVE_SUBJECT = "RemoveSubjectComp";
inline constexpr const char* COMP_VISIBLE_SUBJECT = "VisibleSubjectComp";
inline constexpr const char* COMP_MOVE_TO_TARGET = "MoveToTargetComp";

// --- Node names (each node names itself so it can be found again) ------------------
inline constexpr const char* NODE_GAME_OVER = "GameOverNode";
inline constexpr const char* NODE_LEVEL_COMPLETE_BANNER = "LevelCompleteBanner";
inline constexpr const char* NODE_PAUSE = "PauseNode";
inline constexpr const char* NODE_WATCH_VIDEO_CONFIRM = "WatchVideoConfirmPopUp";
inline constexpr const char* NODE_PROCESSING = "ProcessingNode";
inline constexpr const char* NODE_RATE_APP = "RateAppPopUp";
inline constexpr const char* NODE_SELECT_WORLD_TOP_UI = "SelectWorldAndStageTopUI";

// --- Short keys of the save tree and of change events --------------------------------
inline constexpr const char* KEY_A1 = "a1";
inline constexpr const char* KEY_A2 = "a2";
inline constexpr const char* KEY_A3 = "a3";
inline constexpr const char* KEY_A4 = "a4";
inline constexpr const char* KEY_A5 = "a5";
inline constexpr const char* KEY_A6 = "a6";
inline constexpr const char* KEY_A7 = "a7";
inline constexpr const char* KEY_A8 = "a8";
inline constexpr const char* KEY_A9 = "a9";
inline constexpr const char* KEY_A10 = "a10";
inline constexpr const char* KEY_B1 = "b1";
inline constexpr const char* KEY_B2 = "b2";
inline constexpr const char* KEY_B3 = "b3";
inline constexpr const char* KEY_B4 = "b4";
inline constexpr const char* KEY_B5 = "b5";
inline constexpr const char* KEY_B6 = "b6";
inline constexpr const char* KEY_B7 = "b7";
inline constexpr const char* KEY_B8 = "b8";
inline constexpr const char* KEY_B9 = "b9";
inline constexpr const char* KEY_B10 = "b10";
inline constexpr const char* KEY_C1 = "c1";
inline constexpr const char* KEY_C2 = "c2";
inline constexpr const char* KEY_C3 = "c3";
inline constexpr const char* KEY_C4 = "c4";
inline constexpr const char* KEY_C5 = "c5";
inline constexpr const char* KEY_C6 = "c6";
inline constexpr const char* KEY_C7 = "c7";
inline constexpr const char* KEY_C8 = "c8";
inline constexpr const char* KEY_C9 = "c9";
inline constexpr const char* KEY_C10 = "c10";
inline constexpr const char* KEY_D1 = "d1";
inline constexpr const char* KEY_D2 = "d2";
inline constexpr const char* KEY_D3 = "d3";
inline constexpr const char* KEY_D4 = "d4";
inline constexpr const char* KEY_D5 = "d5";
inline constexpr const char* KEY_D6 = "d6";
inline constexpr const char* KEY_D7 = "d7";
inline constexpr const char* KEY_D8 = "d8";
inline constexpr const char* KEY_D9 = "d9";
inline constexpr const char* KEY_D10 = "d10";
inline constexpr const char* KEY_E1 = "e1";
inline constexpr const char* KEY_E2 = "e2";
// The purchase tokens whose gems were credited (a vector of strings).
inline constexpr const char* KEY_E3 = "e3";

// --- Checkpoint snapshot keys (each string equals its name) ----------------------------
extern const char* const PLAYER_COINS;
extern const char* const TIME_REMAINING;
// Defined with the others; not written into the snapshot.
extern const char* const PLAYER_LIFES;
extern const char* const PLAYER_BULLETS;
extern const char* const CURRENT_WORLD;
extern const char* const CURRENT_LEVEL;

// --- Java classes reached through the native bridge ----------------------------------------
inline constexpr const char* JAVA_CLASS_APPLOVIN_HELPER = "com/kelvanto/NativeInterface/Ads/Applovin/ApplovinHelper";
inline constexpr const char* JAVA_CLASS_FIREBASE_ANALYTICS_HELPER =
    "com/kelvanto/NativeInterface/Analytics/Firebase/FirebaseAnalyticsHelper";
inline constexpr const char* JAVA_CLASS_ACTIVITY_MANAGER = "com/kelvanto/NativeInterface/ActivityManager";
