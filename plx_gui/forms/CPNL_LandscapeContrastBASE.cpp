/*
 * Registers the landscape contrast page for wxWidgets' creation by class name.
 */
#include "plx_gui/forms/CPNL_LandscapeContrastBASE.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_LandscapeContrastBASE, ContrastStatisticsForm);
