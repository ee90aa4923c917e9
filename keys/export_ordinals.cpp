#include <export_ordinal.h>
#include <qvkeys.h>

extern "C" __attribute__((visibility("default"))) const ExportOrdinal qvkeys_ordinals[] = {
    {1, "WEP", reinterpret_cast<const void*>(&WEP)},
    {2, "SENDKEYS", reinterpret_cast<const void*>(&SENDKEYS)},
    {3, "POSTVIRTUALKEYEVENT", reinterpret_cast<const void*>(&POSTVIRTUALKEYEVENT)},
    {4, "_WEP", reinterpret_cast<const void*>(&_WEP)},
    {5, "LIBMAIN", reinterpret_cast<const void*>(&LIBMAIN)},
    {7, "JRNLPLAYBACKHOOK", reinterpret_cast<const void*>(&JRNLPLAYBACKHOOK)},
    {0, nullptr, nullptr},
};
