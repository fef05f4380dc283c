/*
 * Registers the landscape shape page with wxWidgets' run-time type information, as a child of
 * ShapeStatisticsForm.
 */
#include "plx_gui/forms/CPNL_LandscapeShapeBASE.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_LandscapeShapeBASE, ShapeStatisticsForm);
