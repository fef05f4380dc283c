#pragma once
// The class adjacency table of one analysed landscape: an id and its finished
// text, which the adjacency result file receives unchanged.

#include <memory>
#include <string>

namespace plx {

class IAdjMatrix {
 public:
  virtual int GetId() const = 0;
  virtual std::wstring GetText() const = 0;
  virtual ~IAdjMatrix() = default;
};

class CAdjMatrix : public IAdjMatrix {
 public:
  CAdjMatrix(int id, std::wstring text) : id_(id), text_(std::move(text)) {}
  int GetId() const override { return id_; }
  std::wstring GetText() const override { return text_; }

 private:
  int id_;
  std::wstring text_;
};

// A new table held by a shared pointer.
inline std::shared_ptr<IAdjMatrix> MakeAdjMatrix(int id, const std::wstring& text) {
  return std::make_shared<CAdjMatrix>(id, text);
}

}  // namespace plx
