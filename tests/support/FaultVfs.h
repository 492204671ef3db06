#pragma once

#include <functional>
#include <vector>

namespace engine {

// Stands between SQLite and the system's file layer and fails chosen calls, so each fault a disk
// or a folder can throw at the store happens exactly where a test wants it, every time. While
// one exists it is SQLite's default file layer; with no faults added it changes nothing.
class FaultVfs {
 public:
  enum class Call { Open, Read, Write, Truncate, Sync, Lock, ShmMap, Delete };
  // Which file a call is for. The shared-memory index is mapped through the database's file.
  enum class File { Any, Database, Log, Journal };

  // Answer for an Open of the database: open it read-only, as the system does when the file
  // may be read but not written.
  static constexpr int kOpenReadOnly = -1;

  struct Fault {
    Fault(Call call, File file = File::Any, int result = 0)
        : call(call), file(file), result(result) {}

    Call call;
    File file = File::Any;
    int result = 0;                // what the call answers instead (an SQLite result code)
    int skip = 0;                  // matching calls let through before the fault begins
    int times = -1;                // how many calls it takes; -1 for every one after the skipped
    int lockLevel = -1;            // for Lock: only calls asking for this level
    std::function<void()> before;  // when set, runs and then lets the call through
  };

  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  void Add(Fault fault);
  // A folder that may not be written: files that are not there cannot be made (the database's
  // shared-memory index included) and none can be deleted.
  void ForbidNewFiles();
  void Clear();

  // Called by the file layer for each call; the answer to give instead, or nothing.
  bool Intercept(Call call, File file, int lockLevel, int& result);
  bool NewFilesForbidden() const { return forbidNewFiles_; }

 private:
  struct Armed {
    Fault fault;
    int seen = 0;
    int taken = 0;
  };
  std::vector<Armed> faults_;
  bool forbidNewFiles_ = false;
};

}  // namespace engine
