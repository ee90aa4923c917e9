#include <export_ordinal.h>
#include <qvhooks.h>

extern "C" __attribute__((visibility("default"))) const ExportOrdinal qvhooks_ordinals[] = {
    {1, "WEP", reinterpret_cast<const void*>(&WEP)},
    {2, "INITHOOKSDLL", reinterpret_cast<const void*>(&INITHOOKSDLL)},
    {3, "PAINTHOOKSDLL", reinterpret_cast<const void*>(&PAINTHOOKSDLL)},
    {4, "INSTALLFILTER", reinterpret_cast<const void*>(&INSTALLFILTER)},
    {5, "PLAYBACKFUNC", reinterpret_cast<const void*>(&PLAYBACKFUNC)},
    {6, "RECORDFUNC", reinterpret_cast<const void*>(&RECORDFUNC)},
    {7, "SAVERECORDEDMSGS", reinterpret_cast<const void*>(&SAVERECORDEDMSGS)},
    {8, "LOADRECORDEDMSGS", reinterpret_cast<const void*>(&LOADRECORDEDMSGS)},
    {9, "REFRESHFLAGS", reinterpret_cast<const void*>(&REFRESHFLAGS)},
    {10, "SETTEXTPOS", reinterpret_cast<const void*>(&SETTEXTPOS)},
    {11, "DELETEMSG", reinterpret_cast<const void*>(&DELETEMSG)},
    {12, "PRINTMSG", reinterpret_cast<const void*>(&PRINTMSG)},
    {13, "TXTEXPORTRECORDEDMSGS", reinterpret_cast<const void*>(&TXTEXPORTRECORDEDMSGS)},
    {14, "TXTIMPORTRECORDEDMSGS", reinterpret_cast<const void*>(&TXTIMPORTRECORDEDMSGS)},
    {15, "STOPQVHOOKS", reinterpret_cast<const void*>(&STOPQVHOOKS)},
    {16, "SZMESSAGESTRINGQVM", reinterpret_cast<const void*>(&SZMESSAGESTRINGQVM)},
    {17, "_WEP", reinterpret_cast<const void*>(&_WEP)},
    {18, "LIBMAIN", reinterpret_cast<const void*>(&LIBMAIN)},
    {0, nullptr, nullptr},
};
