#pragma once
// The picture viewer of the extra events lives until the main window closes.
void CloseImageViewer();
