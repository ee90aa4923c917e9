#pragma once
// Installing and removing the journal hooks of the hook table, shared by INSTALLFILTER and the hook
// procedures.
#include <cstdint>

namespace qv::hooks {

// The system removed the hook of slot hookId by itself (a safe stop): the slot becomes inactive and
// the panel shows it as INSTALLFILTER(hookId, 0) would, without unhooking it a second time.
void forgetRemovedHook(int16_t hookId);

} // namespace qv::hooks
