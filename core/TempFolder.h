#pragma once
// The folder for temporary files, chosen as programs on this system choose
// it: the folder TMPDIR names when it is one this process can write, else the
// system's own (/tmp). A batch system sets TMPDIR per job and removes the
// folder after it; a run started in such a job, or with TMPDIR read-only,
// goes on in the system's folder and says so, rather than halting or losing
// its grids. Only where neither can be written is a run refused, before it
// starts, naming TMPDIR.

#include <filesystem>
#include <optional>
#include <string>

namespace plx {

// The folder chosen, or none when no folder can be written. `passedOver` is
// set to the log line that says TMPDIR was passed over and which folder is
// used instead; it is left empty when TMPDIR is used or not set.
std::optional<std::filesystem::path> ChooseTempFolder(std::wstring& passedOver);

// The refusal of a run that needs a temporary folder when none can be
// written: it names TMPDIR and the system's folder.
std::wstring NoTempFolderText();

// The system's own temporary folder, which takes the place of TMPDIR when
// that cannot be used: "/tmp", or what a test set in its place (empty: /tmp
// again), so that a test can make it unusable too.
std::filesystem::path SystemTempFolder();
void SetSystemTempFolder(const std::filesystem::path& folder);

}  // namespace plx
