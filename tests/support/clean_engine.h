#pragma once
// The hooks engine and the journal are process-wide: a test of code that drives them holds one
// CleanEngine, so it starts with no journal hook installed, an empty event list, blank status lines and
// the engine's load-time flags, on an in-memory journal of its own, whatever the test before it left.
// At its end the test fails when a hook is still installed (a window or a test that forgot to remove
// it), and the engine is cleaned again for the next one.
#include <qvplatform/journal_memory.h>

namespace qvtest {

class CleanEngine {
public:
    explicit CleanEngine(uint32_t startTime = 1000);
    ~CleanEngine();
    CleanEngine(const CleanEngine&) = delete;
    CleanEngine& operator=(const CleanEngine&) = delete;

    qv::journal::MemoryBackend& backend() { return m_backend; }

private:
    qv::journal::MemoryBackend m_backend;
};

} // namespace qvtest
