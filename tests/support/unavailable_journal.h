#pragma once
// A display on which the journal can neither record nor play (no hook can be installed), current for
// as long as the object lives; the usual backend comes back after it.
#include <qvplatform/journal.h>

namespace qvtest {

class UnavailableJournal final : public qv::journal::Backend {
public:
    explicit UnavailableJournal(qv::journal::Backend& usual) : m_usual(usual) { qv::journal::setCurrent(this); }
    ~UnavailableJournal() override { qv::journal::setCurrent(&m_usual); }
    UnavailableJournal(const UnavailableJournal&) = delete;
    UnavailableJournal& operator=(const UnavailableJournal&) = delete;
    const char* unavailableReason() const override { return "No XTEST extension on this display"; }
    void recordingChanged(bool) override {}
    void playbackChanged(bool) override {}
    void injectKey(uint8_t, uint8_t, bool, bool) override {}
    void waitAndDispatch() override {}

private:
    qv::journal::Backend& m_usual;
};

} // namespace qvtest
