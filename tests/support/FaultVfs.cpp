/*
 * Wraps SQLite's default VFS so that tests can make chosen file calls fail. While a FaultVfs
 * lives, its VFS is the default: Open puts a FaultFile in front of the system's own file object,
 * and kMethods routes later calls on that file through the functions here. Those that can be
 * faulted first ask Intercept through gFaults, then return its answer or pass the call on. SQLite
 * takes plain C callbacks, so their shared state sits in globals, and only one FaultVfs may exist
 * at a time.
 */
#include "tests/support/FaultVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

FaultVfs* gFaults = nullptr;
sqlite3_vfs* gSystem = nullptr;
sqlite3_vfs gVfs{};

// SQLite allocates szOsFile bytes and treats them as an sqlite3_file, so base must stay the first
// member for the cast in Of to hold. The system's file object lies in the same block, directly
// after this struct, and real points to it.
struct FaultFile {
  sqlite3_file base;
  FaultVfs::File kind;
  const char* name;  // SQLite keeps it alive until the file is closed
  sqlite3_file* real;
};

FaultFile* Of(sqlite3_file* file) {
  return reinterpret_cast<FaultFile*>(file);
}

sqlite3_file* Real(sqlite3_file* file) {
  return Of(file)->real;
}

// True means the call is answered with result and must not reach the system. Calls other than Lock
// leave lockLevel at -1, which never matches a fault that asks for a level.
bool Faulted(FaultVfs::Call call, FaultVfs::File kind, int& result, int lockLevel = -1) {
  return gFaults != nullptr && gFaults->Intercept(call, kind, lockLevel, result);
}

int Close(sqlite3_file* file) {
  return Real(file)->pMethods->xClose(Real(file));
}
int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  int result = 0;
  if (Faulted(FaultVfs::Call::Read, Of(file)->kind, result)) return result;
  return Real(file)->pMethods->xRead(Real(file), out, amount, offset);
}
int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  int result = 0;
  if (Faulted(FaultVfs::Call::Write, Of(file)->kind, result)) return result;
  return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  int result = 0;
  if (Faulted(FaultVfs::Call::Truncate, Of(file)->kind, result)) return result;
  return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
  int result = 0;
  if (Faulted(FaultVfs::Call::Sync, Of(file)->kind, result)) return result;
  return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
  int result = 0;
  if (Faulted(FaultVfs::Call::Lock, Of(file)->kind, result, level)) return result;
  return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
  return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* held) {
  return Real(file)->pMethods->xCheckReservedLock(Real(file), held);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
  return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) {
  return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
  return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  int result = 0;
  if (Faulted(FaultVfs::Call::ShmMap, Of(file)->kind, result)) return result;
  // The index file is made through this call and not through Open, so the ban on new files is
  // applied here as well. For a database named a.db the check looks for a.db-shm.
  if (gFaults != nullptr && gFaults->NewFilesForbidden() && Of(file)->name != nullptr &&
      !std::filesystem::exists(std::string(Of(file)->name) + "-shm")) {
    return SQLITE_CANTOPEN;
  }
  return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
  return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
  Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
  return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  *out = nullptr;  // no memory mapping: every read passes through Read
  (void)file;
  (void)offset;
  (void)amount;
  return SQLITE_OK;
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  (void)file;
  (void)offset;
  (void)page;
  return SQLITE_OK;
}

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

// Other files, such as temporary ones, map to Any, so only faults that name no particular file can
// hit them.
FaultVfs::File KindOf(int flags) {
  if (flags & SQLITE_OPEN_MAIN_DB) return FaultVfs::File::Database;
  if (flags & SQLITE_OPEN_WAL) return FaultVfs::File::Log;
  if (flags & SQLITE_OPEN_MAIN_JOURNAL) return FaultVfs::File::Journal;
  return FaultVfs::File::Any;
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  FaultFile* faulty = Of(file);
  // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the
  // system's open succeeds.
  faulty->base.pMethods = nullptr;
  faulty->kind = KindOf(flags);
  faulty->name = name;
  faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
  int result = 0;
  if (Faulted(FaultVfs::Call::Open, faulty->kind, result)) {
    if (result != FaultVfs::kOpenReadOnly) return result;
    // CREATE has to go too: SQLite allows it only together with READWRITE, and without it the
    // check for new files below is skipped.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  if (gFaults != nullptr && gFaults->NewFilesForbidden() && (flags & SQLITE_OPEN_CREATE) &&
      (name == nullptr || !std::filesystem::exists(name))) {
    return SQLITE_CANTOPEN;
  }
  result = gSystem->xOpen(gSystem, name, faulty->real, flags, outFlags);
  if (result == SQLITE_OK) faulty->base.pMethods = &kMethods;
  return result;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  int result = 0;
  // Only a name is known here, so the kind is passed as Any, and a Delete fault aimed at Database,
  // Log or Journal never matches.
  if (Faulted(FaultVfs::Call::Delete, FaultVfs::File::Any, result)) return result;
  if (gFaults != nullptr && gFaults->NewFilesForbidden()) return SQLITE_IOERR_DELETE;
  return gSystem->xDelete(gSystem, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return gSystem->xAccess(gSystem, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return gSystem->xFullPathname(gSystem, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
  return gSystem->xDlOpen(gSystem, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
  gSystem->xDlError(gSystem, size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return gSystem->xDlSym(gSystem, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
  gSystem->xDlClose(gSystem, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
  return gSystem->xRandomness(gSystem, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
  return gSystem->xSleep(gSystem, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* now) {
  return gSystem->xCurrentTime(gSystem, now);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
  return gSystem->xGetLastError(gSystem, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
  return gSystem->xCurrentTimeInt64(gSystem, now);
}

}  // namespace

FaultVfs::FaultVfs() {
  if (gFaults != nullptr) throw std::logic_error("one FaultVfs at a time");
  sqlite3_initialize();
  // Filled in once per process. The system's VFS must be looked up before gVfs becomes the
  // default, or the calls would be forwarded to themselves.
  if (gSystem == nullptr) {
    gSystem = sqlite3_vfs_find(nullptr);
    gVfs.iVersion = 2;
    gVfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + gSystem->szOsFile;
    gVfs.mxPathname = gSystem->mxPathname;
    gVfs.zName = "drivetown-faults";
    gVfs.xOpen = Open;
    gVfs.xDelete = Delete;
    gVfs.xAccess = Access;
    gVfs.xFullPathname = FullPathname;
    gVfs.xDlOpen = DlOpen;
    gVfs.xDlError = DlError;
    gVfs.xDlSym = DlSym;
    gVfs.xDlClose = DlClose;
    gVfs.xRandomness = Randomness;
    gVfs.xSleep = Sleep;
    gVfs.xCurrentTime = CurrentTime;
    gVfs.xGetLastError = GetLastError;
    gVfs.xCurrentTimeInt64 = CurrentTimeInt64;
  }
  gFaults = this;
  sqlite3_vfs_register(&gVfs, 1);
}

FaultVfs::~FaultVfs() {
  // Files still open keep working through the system's layer underneath.
  sqlite3_vfs_register(gSystem, 1);
  gFaults = nullptr;
}

void FaultVfs::Add(Fault fault) {
  faults_.push_back(Armed{std::move(fault)});
}

void FaultVfs::ForbidNewFiles() {
  forbidNewFiles_ = true;
}

void FaultVfs::Clear() {
  faults_.clear();
  forbidNewFiles_ = false;
}

// Faults are tried in the order they were added, and the first that takes the call settles it, so
// later ones do not count that call. seen grows only for calls that match in kind, file and lock
// level. With skip 2 and times 1, the first two matching calls pass, the third is taken, and the
// fourth passes because taken has reached times.
bool FaultVfs::Intercept(Call call, File file, int lockLevel, int& result) {
  for (Armed& armed : faults_) {
    const Fault& fault = armed.fault;
    if (fault.call != call) continue;
    if (fault.file != File::Any && fault.file != file) continue;
    if (fault.lockLevel >= 0 && fault.lockLevel != lockLevel) continue;
    if (armed.seen++ < fault.skip) continue;
    if (fault.times >= 0 && armed.taken >= fault.times) continue;
    ++armed.taken;
    if (fault.before) {
      // Copied first: the action may add or clear faults.
      std::function<void()> before = fault.before;
      // armed and fault may dangle once this has run, so taken was raised earlier and the loop is
      // left at once. Open, Delete and ShmMap check NewFilesForbidden afterwards, so a ban set by
      // the action already holds for this very call.
      before();
      return false;
    }
    result = fault.result;
    return true;
  }
  return false;
}

}  // namespace engine
