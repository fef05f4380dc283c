#include "files/CTable_SourceProbability.h"

#include "files/IValidatorDBL64.h"

namespace plx {

CTable_SourceProbability::CTable_SourceProbability(std::int32_t firstIndex, std::int32_t endIndex)
    : table_(firstIndex, endIndex, 0.0f, 0.0f, MakeValidator()) {}

int CTable_SourceProbability::Load(const std::wstring& path, std::shared_ptr<ITable_ClassDescriptors> descriptors) {
  const int status = table_.Load(path, descriptors.get());
  if (status == 1) SetPath(path);
  return status;
}

}  // namespace plx
