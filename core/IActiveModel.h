#pragma once

#include <memory>

namespace plx {

class IModel_CAT;

// The model that the session's services work on.
class IActiveModel {
 public:
  virtual std::shared_ptr<IModel_CAT> GetModel() = 0;
  virtual void SetModel(std::shared_ptr<IModel_CAT> model) = 0;
  virtual ~IActiveModel() = default;
};

}  // namespace plx
