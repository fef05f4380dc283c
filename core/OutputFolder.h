#pragma once
// The folder an output base path writes into, and whether new files can be
// made there. A run's result files are named from one base path; the check
// before a run refuses a base whose folder cannot take them, so that a run is
// not done in full only for its results to be lost, and the file names of
// the save use the same folder.

#include <string>

namespace plx {

// The folder part of `base` (either "/" or "\" separates; "\" is given back
// as "/"); "." when `base` is a bare name, which names a file of the current
// folder. Text only.
std::wstring OutputFolderOf(const std::wstring& base);

// Where a base path that names no folder of its own writes: in the folder of
// the model file that holds it, or in the home folder while the model has
// never been saved. The program's working folder plays no part, so the base
// means the same files wherever the program was started and whatever folder
// a file dialog showed last. The document (and the headless driver) names its
// model file here whenever that changes; empty for a model without a file.
void SetOutputModelFile(const std::wstring& modelFile);

// The base as the check before a run, the save after it and the page that
// shows it take it: an absolute base unchanged; any other joined to the
// folder above (SetOutputModelFile), so it is absolute too. Empty stays
// empty. Text only.
std::wstring ResolveOutputBase(const std::wstring& base);

// Empty when new files can be made in `folder` (it exists, is a folder or a
// link to one, and the process may write and enter it); otherwise why not:
// "does not exist", "is not a folder", or "cannot be written (<system's
// reason>)". Asks the file system; creates nothing.
std::wstring WhyFolderCannotBeWritten(const std::wstring& folder);

}  // namespace plx
