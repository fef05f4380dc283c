/*
 * Picks the layer's maker by the session pointer alone; a null layer from the services goes back
 * to the caller, without trying CreateLayerINT32MEM.
 */
#include "core/io/BuiltinLayers.h"

#include "core/CLayer_INT32MEM.h"
#include "core/IIO_Services.h"

namespace plx_io {

std::shared_ptr<plx::ILayer_INT32> CreateLayerForLoad(const std::shared_ptr<plx::ISession>& session,
                                                      const std::shared_ptr<plx::ILayer_INFO<int>>& info) {
  if (session) return session->GetIOServices().CreateLayerINT32(info);
  return plx::CreateLayerINT32MEM(info);
}

}  // namespace plx_io
