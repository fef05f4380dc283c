/*
 * Lets wxWidgets create the class-level core area form by name.
 */
#include "plx_gui/forms/CPNL_ClassCoreAreaBASE.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_ClassCoreAreaBASE, CoreAreaStatisticsForm);
