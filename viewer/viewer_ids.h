#pragma once
// Resources of the picture viewer.
#define IDC_IMAGE_HAND 183
#define IDI_IMAGE 184
