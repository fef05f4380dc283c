/*
 * Default handlers that skip their event, so that wxWidgets goes on looking for another handler as
 * if none had run.
 */
#include "plx_gui/forms/MetricPageForm.h"

wxIMPLEMENT_ABSTRACT_CLASS(MetricPageForm, wxPanel);

void MetricPageForm::OnSelectAll(wxCommandEvent& event) { event.Skip(); }
void MetricPageForm::OnDeselectAll(wxCommandEvent& event) { event.Skip(); }
void MetricPageForm::OnInvertSelection(wxCommandEvent& event) { event.Skip(); }
void MetricPageForm::OnMetricToggled(wxCommandEvent& event) { event.Skip(); }
