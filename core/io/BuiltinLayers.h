#pragma once
// Layer creation for the program's own drivers: through the session's I/O
// services, as every loader of the system does, or directly when no session is
// installed (the services make the same layer).

#include <memory>

#include "core/ILayer_INT32.h"
#include "core/ISession.h"

namespace plx_io {

std::shared_ptr<plx::ILayer_INT32> CreateLayerForLoad(const std::shared_ptr<plx::ISession>& session,
                                                      const std::shared_ptr<plx::ILayer_INFO<int>>& info);

}  // namespace plx_io
