// libFuzzer target for the resource-script parsers: any text gives a dialog, a menu and an accelerator
// table or a reason, never a crash or a read outside the text. Build with -DQUORVEX_FUZZ=ON and clang;
// run build/platform/platform_resource_script_fuzz.
#include <qvplatform/resource_script.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!qv::ui::parseDialogTemplate(script, &error) && error.empty()) {
        std::abort();
    }
    error.clear();
    if (!qv::ui::parseMenuTemplate(script, &error) && error.empty()) {
        std::abort();
    }
    error.clear();
    if (!qv::ui::parseAcceleratorTable(script, &error) && error.empty()) {
        std::abort();
    }
    return 0;
}
