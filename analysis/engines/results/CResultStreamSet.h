#pragma once
// The streams of one result save. A level that was not requested has a stream
// object that was never opened: it is never null, its state is good and what
// is written to it goes nowhere.

#include <fstream>
#include <memory>
#include <string>

class COutputFileSet;

struct CResultStreamSet {
  std::shared_ptr<std::wofstream> adjacency;
  std::shared_ptr<std::wofstream> cell;
  std::shared_ptr<std::wofstream> patch;
  std::shared_ptr<std::wofstream> classes;
  std::shared_ptr<std::wofstream> landscape;
  // The table of the samples (SampleTable); null unless a save opened it.
  std::shared_ptr<std::wofstream> samples;
  bool adjacencyRequested = false;

  // True when a stream that was opened is in an error state (could not be
  // created, or a write failed).
  bool AnyFailed() const;
};

// Opens, for each requested level, the file that the set names for it, for
// writing (an existing file is emptied); text is written as UTF-8. Nothing is
// logged: the caller tests the streams (AnyFailed). It writes in place: a save
// of results goes through CResultFileCommit, which never leaves a file cut
// short under a result name.
CResultStreamSet OpenResultStreams(const COutputFileSet& files, bool cell, bool patch, bool cls,
                                   bool land, bool adjacency);

// Opens a wide file stream for writing result text: UTF-8, so no character of a
// layer or class name is lost. The stream may be in a failed state.
std::shared_ptr<std::wofstream> OpenResultFile(const std::wstring& path);
