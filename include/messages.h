#pragma once
// Message and command numbers that cross between the program and its libraries.
#include <cstdint>

inline constexpr uint16_t WM_EXTRAEVENT = 4001;   // wParam: the extra event's kind, lParam: its number
inline constexpr uint16_t ID_PLAY_END = 50001;    // WM_COMMAND from the player
inline constexpr uint16_t ID_RECORD_END = 50002;  // WM_COMMAND from the recorder
inline constexpr uint16_t WM_COMPILEDSTART = 103; // posted to start a compiled program's macro

// An extra event in the list: paramL its kind, time the number N naming its file, paramH 0.
inline constexpr uint16_t EXTRA_EVENT = 6000;
inline constexpr uint16_t EXTRA_TEXT = 1;
inline constexpr uint16_t EXTRA_SOUND = 3;
inline constexpr uint16_t EXTRA_VIDEO = 4;
inline constexpr uint16_t EXTRA_PICTURE = 5;

// Hook ids of INSTALLFILTER.
inline constexpr int16_t HOOK_PLAYBACK = 3;
inline constexpr int16_t HOOK_RECORD = 4;
