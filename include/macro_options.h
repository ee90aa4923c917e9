#pragma once
// The per-macro options block, also the header of every macro file: 3834 bytes, little-endian.
// Packed: its number fields lie at any address, so they are read by value (int32_t{options.startOffset}
// where a function takes a reference, as EXPECT_EQ does); a reference to one may be misaligned.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct MacroOptions {
    char magic[4];               // "QVME"
    uint16_t version;            // format version, 4
    char signature[128];         // kMacroSignature and its NUL
    char description[512];       //
    uint8_t reserved646[8];      //
    char macroPath[256];         // the file the library opens
    char exeFileName[256];       // compiled program
    char executeFirst[1024];     // command line opened before playing
    char waitWindowCaption[512]; // window waited for and focused before playing
    int32_t screenWidth;         //
    int32_t screenHeight;        //
    uint16_t showMode;           // 1 normal, 2 minimized, 3 maximized
    uint16_t reserved2712;       // cleared when the player options are opened
    uint16_t reserved2714;       // likewise
    uint16_t flags;              // OPT_ bits
    uint8_t reserved2718[4];     //
    int32_t startOffset;         // where this header begins in its file
    char iconName[80];           //
    char keystrokes[1024];       // script of a keystrokes-only macro
    uint16_t keystrokesOnly;     // 1 for a keystrokes-only macro
    uint16_t reserved3832;       // always 0
};
#pragma pack(pop)

static_assert(sizeof(MacroOptions) == 3834);
static_assert(offsetof(MacroOptions, magic) == 0);
static_assert(offsetof(MacroOptions, version) == 4);
static_assert(offsetof(MacroOptions, signature) == 6);
static_assert(offsetof(MacroOptions, description) == 134);
static_assert(offsetof(MacroOptions, reserved646) == 646);
static_assert(offsetof(MacroOptions, macroPath) == 654);
static_assert(offsetof(MacroOptions, exeFileName) == 910);
static_assert(offsetof(MacroOptions, executeFirst) == 1166);
static_assert(offsetof(MacroOptions, waitWindowCaption) == 2190);
static_assert(offsetof(MacroOptions, screenWidth) == 2702);
static_assert(offsetof(MacroOptions, screenHeight) == 2706);
static_assert(offsetof(MacroOptions, showMode) == 2710);
static_assert(offsetof(MacroOptions, reserved2712) == 2712);
static_assert(offsetof(MacroOptions, reserved2714) == 2714);
static_assert(offsetof(MacroOptions, flags) == 2716);
static_assert(offsetof(MacroOptions, reserved2718) == 2718);
static_assert(offsetof(MacroOptions, startOffset) == 2722);
static_assert(offsetof(MacroOptions, iconName) == 2726);
static_assert(offsetof(MacroOptions, keystrokes) == 2806);
static_assert(offsetof(MacroOptions, keystrokesOnly) == 3830);
static_assert(offsetof(MacroOptions, reserved3832) == 3832);

inline constexpr std::size_t kMacroHeaderSize = sizeof(MacroOptions);
inline constexpr char kMacroMagic[4] = {'Q', 'V', 'M', 'E'};
inline constexpr uint16_t kMacroVersion = 4;
inline constexpr char kMacroSignature[] = "Quorvex keyboard and mouse macro, recorded event file";
static_assert(sizeof(kMacroSignature) == 54);

// flags bits
inline constexpr uint16_t OPT_QUIT_ON_STOP = 0x0004;
inline constexpr uint16_t OPT_NEVER_EDIT = 0x0008;
inline constexpr uint16_t OPT_MIN_ON_PLAY = 0x0010;
inline constexpr uint16_t OPT_SHELL_EXECUTE = 0x0020;
inline constexpr uint16_t OPT_PLAY_FAST = 0x0040;
inline constexpr uint16_t OPT_SHOW_DESCRIPTION = 0x0080;
inline constexpr uint16_t OPT_ALWAYS_ON_TOP = 0x0100;
inline constexpr uint16_t OPT_MIN_ON_RECORD = 0x0200;
inline constexpr uint16_t OPT_LOOP = 0x0400;
inline constexpr uint16_t OPT_RECORD_KEYBOARD = 0x0800;
inline constexpr uint16_t OPT_RECORD_MOUSE = 0x1000;
inline constexpr uint16_t OPT_RELATIVE_TO_APP = 0x2000;
inline constexpr uint16_t OPT_WAIT_SCHEDULE_TIME = 0x4000;
inline constexpr uint16_t OPT_STOP_AT_SCHEDULE_TIME = 0x8000;
inline constexpr uint16_t kDefaultMacroFlags = 0x1813;
