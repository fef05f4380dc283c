/*
 * Registers the landscape core area page for wxWidgets' creation by class name.
 */
#include "plx_gui/forms/CPNL_LandscapeCoreAreaBASE.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_LandscapeCoreAreaBASE, CoreAreaStatisticsForm);
