#pragma once
// The program's windows offscreen: the dialog fixture (Qt application, fresh current folder, scripted
// answers, no window left behind) with a settings folder of its own, the program's strings, and a
// clean engine on an in-memory journal that plays by itself.
#include "resources/app_strings.h"
#include "support/clean_engine.h"
#include "support/dialog_fixture.h"

#include <qvplatform/afxwin.h>

#include <QAbstractButton>

#include <cstdlib>

namespace qvtest {

inline void press(CWnd& window, int id) {
    static_cast<QAbstractButton*>(window.GetDlgItem(id)->widget())->click();
}

class OffscreenAppTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        setenv("XDG_CONFIG_HOME", m_dir.file("config").c_str(), 1);
        RegisterAppStrings();
        m_engine.backend().setAutoRun(true);
    }

    qv::journal::MemoryBackend& backend() { return m_engine.backend(); }

    CleanEngine m_engine;
};

} // namespace qvtest
