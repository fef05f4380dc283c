#pragma once
// The model file store: writes a model to a *.kca file and reads it back.

#include <cstdint>
#include <memory>
#include <string>

namespace plx {

class IModel_CAT;

class IDB_Proxy {
 public:
  // Fills the model (normally a new one) from the file; 1 or 10. After 10 the
  // model may be partly filled and is to be discarded.
  virtual std::int32_t Open(std::shared_ptr<IModel_CAT> model, const std::wstring& path) = 0;
  // Writes the model into the database this store has open; with backup, the
  // database is first copied to its path followed by ".bak". 1 or 10.
  virtual std::int32_t Save(std::shared_ptr<IModel_CAT> model, bool backup) = 0;
  // Makes the file at path hold exactly this model; 1 or 10. An existing file
  // is replaced only once the new content is complete.
  virtual std::int32_t SaveAs(std::shared_ptr<IModel_CAT> model, const std::wstring& path) = 0;
  virtual ~IDB_Proxy() = default;
};

// A new, unconnected store. One store serves one Open or one SaveAs.
std::shared_ptr<IDB_Proxy> CreateDB_SQLite3();

}  // namespace plx
