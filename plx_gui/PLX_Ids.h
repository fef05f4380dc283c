#pragma once
// Window and command ids of the main frame and the categorical view. Form
// controls number their own ids from 10000 inside each form. The product's
// web pages come with them (plx_gui/forms/WebPages.h).

#include "plx_gui/forms/WebPages.h"

namespace plx_ids {

// Main frame, its toolbar and status bar.
constexpr int ID_TOOLBAR_MAIN = 20000;
constexpr int ID_MAINFRAME = 20300;
constexpr int ID_MENU_PATCH_METRICS = 20301;
constexpr int ID_MENU_CLASS_METRICS = 20302;
constexpr int ID_MENU_LANDSCAPE_METRICS = 20303;
constexpr int ID_MENU_RUN = 20304;
constexpr int ID_MENU_VIEW_RESULTS = 20305;
constexpr int ID_STATUSBAR_MAIN = 20310;
constexpr int ID_MENU_WEB_SITE = 20311;

// The categorical view's window tree.
constexpr int ID_SPLITTER_OUTER = 20001;
constexpr int ID_SPLITTER_INNER = 20002;
constexpr int ID_NOTEBOOK_RIGHT = 20003;
constexpr int ID_NOTEBOOK_CELL = 20006;
constexpr int ID_NOTEBOOK_PATCH = 20007;
constexpr int ID_NOTEBOOK_CLASS = 20008;
constexpr int ID_NOTEBOOK_LANDSCAPE = 20009;
constexpr int ID_NOTEBOOK_OUTPUTS = 20010;
constexpr int ID_SHOW_RESULTS_TREE = 20012;
constexpr int ID_TEXTCTRL_LOGGER = 20014;
constexpr int ID_NOTEBOOK_OPTIONS_CATEGORICAL = 20600;

}  // namespace plx_ids

namespace plx {

// The version banner the main frame is created with and the Activity log greets with.
constexpr const wchar_t* MAIN_FRAME_TITLE = L"Patchlens 6.0.934[x64]";

}  // namespace plx
