#pragma once
// The model file store on SQLite: a model with its batch list and the
// parameter sets of each scenario in one *.kca database of eleven tables.
//
// Saving writes the whole file in one transaction into a new file beside the
// target and renames it over the target only when that succeeded, so a failed
// save never loses the file that was there. The rename keeps what writing in
// place would have kept: a link is written through, the file's permissions
// stay, and a read-only file or a folder is not replaced.
//
// Everything read from a file is checked before use: a row of the wrong type
// or with an unknown id is reported and skipped, a file without the expected
// tables does not open.

#include <cstdint>
#include <memory>
#include <string>

#include "files/IDB_Proxy.h"
#include "files/IOptionImporter.h"

namespace sqlite3x {
class sqlite3_connection;
}

namespace plx {

class IGrd_Batch;
class IMetrics;
class INumerics;
class IOptions;
class IScenario;
class IStrings;

// The model version written into new files, and the older version still read.
extern const wchar_t* const MODEL_VERSION_CURRENT;  // "4.2"
extern const wchar_t* const MODEL_VERSION_4_01;     // "4.01"

class CDB_SQLite3 : public IDB_Proxy {
 public:
  std::int32_t Open(std::shared_ptr<IModel_CAT> model, const std::wstring& path) override;
  std::int32_t Save(std::shared_ptr<IModel_CAT> model, bool backup) override;
  std::int32_t SaveAs(std::shared_ptr<IModel_CAT> model, const std::wstring& path) override;

 private:
  bool ChooseImporter(IModel_CAT& model, const std::wstring& path);
  std::int32_t ReadModel(IModel_CAT& model);
  void ReadLayers(IGrd_Batch& batch, std::int32_t modelId);
  void ReadNumerics(INumerics& set, std::int32_t scenarioId);
  void ReadOptions(IOptions& set, std::int32_t scenarioId);
  void ReadMetrics(IMetrics& set, std::int32_t scenarioId);
  void ReadStrings(IStrings& set, std::int32_t scenarioId);

  void CreateSchema();
  void DropTable(const wchar_t* table);
  void WriteMasterRows();
  // The model's rows, without a transaction of their own.
  void WriteModelRows(IModel_CAT& model);
  void WriteLayers(IGrd_Batch& batch, std::int32_t modelId);
  void WriteScenario(IScenario& scenario, std::int32_t modelId);
  void WriteNumerics(INumerics& set, std::int32_t scenarioId);
  void WriteOptions(IOptions& set, std::int32_t scenarioId);
  void WriteMetrics(IMetrics& set, std::int32_t scenarioId);
  void WriteStrings(IStrings& set, std::int32_t scenarioId);
  void LogSaveFailure(const std::wstring& path, const std::wstring& reason);

  std::shared_ptr<sqlite3x::sqlite3_connection> connection_;
  std::wstring path_;
  std::shared_ptr<IOptionImporter> importer_;
};

// The band n of an io_info text "[BAND:n]" (blanks allowed around n and
// before the text); 1 when the text holds none.
std::int32_t ParseBandInfo(const std::wstring& text);

}  // namespace plx
