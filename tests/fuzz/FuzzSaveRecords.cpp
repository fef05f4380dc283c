// The records a save or a run leaves in a folder, as the next save's turn
// reads them (a save's record ".~plx1~journal", a run's claim
// ".~pid_tmp1v~plxclaim"): any user can put a file under such a name in a
// shared folder, so whatever it holds, the turn must remove nothing outside
// the folder and nothing of the user's in it.
//
// The first byte chooses the record and its form: a save's record or a
// claim; the bytes as the whole file, or fields (the rest split at NUL)
// written as this user's program writes a record of this folder, sealed,
// which reaches what the turn does with its content. In fields, "@<k><c>"
// stands for the identity of one of the folder's entries (k: 0 a file
// outside the folder, reached through the link "r.~plx1"; 1 "r.~plx1.patch";
// 2 the folder "r.~plx1.pid"; 3 "r.~plx1.pid/map.asc"; 4 "~pid_tmp1v") as a
// record holds it (c: d device, i inode, s size, m and c its times), so that
// inputs reach the removals.
//
// After the turn: the file outside and the user's files ("user.txt", and
// "r.~plx1.notes" beside it, named like a fresh file) are there as they were,
// and so are "notes.txt" in the fresh folder and the link "r.~plx1", unless
// a record this user's program made here names them as the save's own (a
// fresh name, a name in its fresh folder): what a save made for itself the
// next one removes whatever it holds, and a link removed is only a link.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "FuzzSupport.h"
#include "core/EntryIdentity.h"
#include "core/FileSetPlan.h"
#include "core/FileSetRecord.h"
#include "core/RecordFile.h"
#include "core/SaveTurn.h"
#include "core/TextUtil.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The field an "@<k><c>" stands for; the field itself otherwise.
std::string Substitute(const std::string& field, const std::vector<plx::EntryIdentity>& ids) {
  if (field.size() != 3 || field[0] != '@' || field[1] < '0' || field[1] >= '0' + static_cast<int>(ids.size()))
    return field;
  const plx::EntryIdentity& id = ids[static_cast<std::size_t>(field[1] - '0')];
  switch (field[2]) {
    case 'd': return std::to_string(id.device);
    case 'i': return std::to_string(id.inode);
    case 's': return std::to_string(id.size);
    case 'm': return std::to_string(id.modified);
    case 'c': return std::to_string(id.changed);
    default: return field;
  }
}

// Whether the record at `record` is one a turn carries out, naming the fresh
// rest `rest` (`inside` empty) or the entry `inside` of its fresh folder of
// that rest.
bool RecordNames(const fs::path& record, const std::string& rest, const std::string& inside) {
  std::vector<std::string> fields;
  {
    const plx::FoundRecord found(record, plx::kRecordKind, 4, nullptr, true);
    if (found.GetState() != plx::FoundRecord::State::kAbandoned) return false;
    fields = found.Fields();
  }
  plx::RecordContent content;
  if (!plx::ParseRecordContent(fields, content)) return false;
  if (inside.empty())
    return std::any_of(content.fresh.begin(), content.fresh.end(), [&](const auto& f) { return f.first == rest; });
  return std::any_of(content.inside.begin(), content.inside.end(), [&](const auto& entry) {
    return std::get<0>(entry) == rest && std::get<1>(entry) == inside;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plxfuzz::SetUpOnce();
  static const fs::path root = fs::path(NarrowString(plxfuzz::ScratchFile("save_records", nullptr, 0))).parent_path();
  const fs::path scratch = root / "records";
  std::error_code ec;
  fs::remove_all(scratch, ec);
  const fs::path folder = scratch / "out";
  const fs::path outside = scratch / "elsewhere";
  fs::create_directories(folder);
  fs::create_directories(outside);
  Write(outside / "precious.txt", "precious");
  fs::create_directory_symlink(outside, folder / "r.~plx1");
  Write(folder / "r.~plx1.patch", "a fresh file");
  fs::create_directory(folder / "r.~plx1.pid");
  Write(folder / "r.~plx1.pid" / "map.asc", "cells");
  Write(folder / "~pid_tmp1v", "");
  std::vector<plx::EntryIdentity> ids;
  for (const fs::path& entry : {outside / "precious.txt", folder / "r.~plx1.patch", folder / "r.~plx1.pid",
                                folder / "r.~plx1.pid" / "map.asc", folder / "~pid_tmp1v"})
    ids.push_back(plx::IdentityOf(entry).value_or(plx::EntryIdentity()));
  // The user's, made after the identities were taken.
  Write(folder / "r.~plx1.pid" / "notes.txt", "my notes");
  Write(folder / "user.txt", "mine");
  Write(folder / "r.~plx1.notes", "mine too");

  plxfuzz::Bytes bytes(data, size);
  const std::uint8_t mode = bytes.Byte();
  const bool claim = (mode & 1) != 0;
  const std::string text(reinterpret_cast<const char*>(bytes.Rest()), bytes.RestSize());
  const fs::path record = folder / (claim ? ".~pid_tmp1v~plxclaim" : ".~plx1~journal");
  if ((mode & 2) != 0) {
    Write(record, text);
  } else {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\0', at)) != std::string::npos; at = end + 1)
      fields.push_back(Substitute(text.substr(at, end - at), ids));
    if (at < text.size()) fields.push_back(Substitute(text.substr(at), ids));
    const plx::EntryIdentity in = plx::IdentityOf(folder).value_or(plx::EntryIdentity());
    std::vector<std::string> maker =
        claim ? std::vector<std::string>{"~pid_tmp1v"} : plx::RecordMakerFields("r", "1", in);
    std::error_code error;
    const auto made = plx::RecordFile::Make(record, claim ? "plx-claim 1" : plx::kRecordKind, maker, false, error,
                                            !claim);
    // Let go at once, as by a process that was killed.
    if (made && !fields.empty()) made->Append(fields, false);
  }

  // What the record names as the save's own may go.
  const bool notesNamed = !claim && RecordNames(record, ".pid", "notes.txt");
  const bool linkNamed = !claim && RecordNames(record, "", "");
  const bool userNotesNamed = !claim && RecordNames(record, ".notes", "");

  { const plx::SaveTurn turn(folder); }
  if (Read(outside / "precious.txt") != "precious") std::abort();
  if (!notesNamed && Read(folder / "r.~plx1.pid" / "notes.txt") != "my notes") std::abort();
  if (Read(folder / "user.txt") != "mine") std::abort();
  if (!userNotesNamed && Read(folder / "r.~plx1.notes") != "mine too") std::abort();
  if (!linkNamed && !fs::is_symlink(folder / "r.~plx1")) std::abort();
  fs::remove_all(scratch, ec);
  return 0;
}
