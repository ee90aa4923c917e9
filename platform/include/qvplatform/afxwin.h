#pragma once
// The class library: windows with message maps, dialogs with data exchange, menus, controls, the
// application object and its message boxes.
#include <qvplatform/afx_app.h>
#include <qvplatform/afx_controls.h>
#include <qvplatform/afx_dialog.h>
#include <qvplatform/afx_menu.h>
#include <qvplatform/afx_window.h>
#include <qvplatform/answerer.h>
#include <qvplatform/menu.h>
#include <qvplatform/resource_script.h>
#include <qvplatform/user.h>
