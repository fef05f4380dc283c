#pragma once
// The grid visualiser's window for one result set, opened by the results
// tree's "Visualize ..." command as a child of the results page. It holds
// the set through a shared pointer: deleting the set's run or dropping all
// runs while the window is open leaves the set alive until the window goes.
//
// The drawing of the patch map is not built yet: the window shows the
// set's name as its title and nothing else.

#include <memory>

#include <wx/frame.h>

namespace plx {
class IResultsetSTD;
}

class CPLX_VisualizerFrame : public wxFrame {
 public:
  // Titled with the set's name, 900 by 700 pixels, window name "frame";
  // neither maximised nor shown (the caller does both). set is not null.
  CPLX_VisualizerFrame(wxWindow* parent, std::shared_ptr<plx::IResultsetSTD> set);
  ~CPLX_VisualizerFrame() override;

  const std::shared_ptr<plx::IResultsetSTD>& GetResultset() const { return set_; }

 private:
  std::shared_ptr<plx::IResultsetSTD> set_;
};
