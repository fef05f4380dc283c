/*
 * Makes the class-level shape form known to wxWidgets' run-time class information.
 */
#include "plx_gui/forms/CPNL_ClassShapeBASE.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_ClassShapeBASE, ShapeStatisticsForm);
