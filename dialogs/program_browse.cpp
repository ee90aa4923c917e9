#include "dialogs/program_browse.h"

void BrowseForProgram(CDialog& dialog, std::string& path) {
    CFileDialog chooser(TRUE, "exe", "*.exe;*.com;*.pif;*.bat",
                        OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT, "Executables|*.exe|All|*.*||",
                        &dialog);
    if (chooser.DoModal() == IDOK) {
        path = chooser.GetPathName();
        dialog.UpdateData(FALSE);
    }
}
