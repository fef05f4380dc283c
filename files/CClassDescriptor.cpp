/*
 * Builds class descriptors as shared objects, so that callers need to know only the
 * IClassDescriptor interface.
 */
#include "files/CClassDescriptor.h"

namespace plx {

std::shared_ptr<IClassDescriptor> CreateClassDescriptor(std::int32_t id, std::int32_t index,
                                                        const std::wstring& name, bool background) {
  return std::make_shared<CClassDescriptor>(id, index, name, background);
}

}  // namespace plx
