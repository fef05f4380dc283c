/*
 * Registers the class-level contrast form for creation by class name.
 */
#include "plx_gui/forms/CPNL_ClassContrastBASE.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_ClassContrastBASE, ContrastStatisticsForm);
