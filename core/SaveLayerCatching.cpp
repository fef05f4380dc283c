/*
 * Both overloads wrap their save call in a lambda and hand it to one template, which turns
 * exceptions into a status and a text.
 */
#include "core/SaveLayerCatching.h"

#include "core/IIO_Services.h"
#include "core/PlxConstants.h"
#include "core/plx_exception.h"
#include "core/TextUtil.h"

namespace plx {

namespace {

template <typename Save>
int Catching(Save save, std::wstring& reason) {
  try {
    // A failure status returned without a throw passes through as it is, and `reason` then keeps
    // whatever the caller had in it.
    return save();
  } catch (const user_interruption&) {
    throw;
  } catch (const plx_exception& e) {
    reason = e.wtext();
  } catch (const std::exception& e) {
    reason = WidenString(e.what());
  }
  return STATUS_FAILED;
}

}  // namespace

int SaveLayerCatching(IIO_Services& io, const std::shared_ptr<ILayer_INT32>& layer, const std::wstring& path,
                      std::wstring& reason) {
  return Catching([&] { return io.SaveLayerINT32(layer, path); }, reason);
}

int SaveLayerCatching(IIO_Services& io, const std::shared_ptr<ILayer_FLT32>& layer, const std::wstring& path,
                      std::wstring& reason) {
  return Catching([&] { return io.SaveLayerFLT32(layer, path); }, reason);
}

}  // namespace plx
