// quorvex send: types a keystroke script through the keystroke library.
#include "app/headless_command.h"

#include "app/key_release_wait.h"

#include <qvkeys.h>
#include <qvplatform/journal.h>

#include <array>

namespace {

// The texts of the window's messages for results 1-6, without its "Error:" line.
constexpr std::array<const char*, 7> kResultTexts = {
    "",
    "MISSING CLOSE BRACE",
    "INVALID KEY",
    "MISSING CLOSE PARENT",
    "INVALID COUNT",
    "STRING TOO LONG",
    "CAN'T INSTALL HOOK",
};

} // namespace

std::string SendKeysFailure(int16_t result) {
    const char* text = result > 0 && result < static_cast<int16_t>(kResultTexts.size()) ? kResultTexts[result] : "?!";
    const int32_t column = QVKEYSERRORCOLUMN();
    return "Sending keys: " + std::string(text) + " (error " + std::to_string(result) + ")" +
           (column > 0 ? " at column " + std::to_string(column) : "");
}

int RunSend(const std::string& script) {
    if (const char* reason = qv::journal::current().unavailableReason()) {
        return ReportFailure(reason);
    }
    WaitForKeysReleased(kHeldKeysWaitMs);
    const int16_t result = SENDKEYS(script.c_str());
    return result == 0 ? kExitDone : ReportFailure(SendKeysFailure(result));
}
