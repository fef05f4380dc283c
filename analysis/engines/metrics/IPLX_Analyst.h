#pragma once
// Turns one fully processed landscape (scan, phase I, phases II and III) into
// metric values in a result sink, at the levels an engine asks for.

#include <memory>
#include <string>

namespace plx {

class CLandscape;
class IModel_CAT;
class IResultSink;
class ILayer_INT32;

class IPLX_Analyst {
 public:
  // Registers the name in the sink (its code is the layer code), then writes
  // the patch, class and landscape metrics of the levels asked for. Returns 1.
  virtual int Analyse(bool patchLevel, bool classLevel, bool landscapeLevel) = 0;
  // Points the analyst at another landscape and sink; one analyst then serves
  // successive windows.
  virtual void Rebind(const std::wstring& name, std::shared_ptr<ILayer_INT32> layer,
                      std::shared_ptr<IResultSink> sink, std::shared_ptr<IModel_CAT> model,
                      std::shared_ptr<CLandscape> landscape) = 0;
  virtual ~IPLX_Analyst() = default;
};

// A new analyst reading the landscape scanned from `layer` under `model` and
// writing into `sink`. The analyst keeps plain pointers: the caller keeps the
// four objects alive while it is used.
std::shared_ptr<IPLX_Analyst> MakeAnalyst(const std::wstring& name, std::shared_ptr<ILayer_INT32> layer,
                                          std::shared_ptr<IResultSink> sink, std::shared_ptr<IModel_CAT> model,
                                          std::shared_ptr<CLandscape> landscape);

}  // namespace plx
