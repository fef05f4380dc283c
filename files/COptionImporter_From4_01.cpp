#include "files/COptionImporter_From4_01.h"

#include "model/IOptions.h"

namespace plx {

void COptionImporter_From4_01::Import(IOptions& options, std::int32_t storedId, const std::wstring& storedName) {
  static const struct {
    std::int32_t stored;
    std::int32_t current;
  } kMoved[] = {{50011, 50020}, {50012, 50021}, {50013, 50022}, {50015, 50032}, {50016, 50034}};
  for (const auto& m : kMoved) {
    if (m.stored == storedId) {
      id_ = m.current;
      name_ = options.NameById(m.current);
      return;
    }
  }
  id_ = storedId;
  name_ = storedName;
}

}  // namespace plx
