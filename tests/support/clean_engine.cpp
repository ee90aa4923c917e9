#include "support/clean_engine.h"

#include <macro_options.h>
#include <messages.h>
#include <qvhooks.h>

#include <gtest/gtest.h>

namespace qvtest {
namespace {

void clean() {
    // Removing a hook the engine never installed leaves the journal alone.
    INSTALLFILTER(HOOK_PLAYBACK, 0);
    INSTALLFILTER(HOOK_RECORD, 0);
    DELETEMSG();
    MacroOptions atLoad{};
    atLoad.flags = OPT_RECORD_KEYBOARD | OPT_RECORD_MOUSE;
    REFRESHFLAGS(&atLoad);
    for (int16_t line = 0; line < STATUS_LINES; ++line) {
        PRINTMSG(line, "");
    }
}

} // namespace

CleanEngine::CleanEngine(uint32_t startTime) : m_backend(startTime) {
    clean();
}

CleanEngine::~CleanEngine() {
    EXPECT_FALSE(qv::journal::playbackHookInstalled()) << "a playback hook is left installed";
    EXPECT_FALSE(qv::journal::recordHookInstalled()) << "a record hook is left installed";
    clean();
}

} // namespace qvtest
