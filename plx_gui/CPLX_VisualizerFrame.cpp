#include "plx_gui/CPLX_VisualizerFrame.h"

#include "analysis/engines/IResultsetSTD.h"

CPLX_VisualizerFrame::CPLX_VisualizerFrame(wxWindow* parent, std::shared_ptr<plx::IResultsetSTD> set)
    : wxFrame(parent, wxID_ANY, wxString(set->GetName()), wxDefaultPosition, wxSize(900, 700), wxDEFAULT_FRAME_STYLE,
              "frame"),
      set_(std::move(set)) {}

CPLX_VisualizerFrame::~CPLX_VisualizerFrame() = default;
