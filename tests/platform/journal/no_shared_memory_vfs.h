// SPDX-License-Identifier: MIT
// A stand-in, for the journal's tests, for a file system on which WAL
// cannot work: SQLite's own file system layer (VFS) with every call passed
// on, except that mapping a -shm file into memory fails with ENODEV, as it
// does on a FUSE mount with direct_io. Like the real failure, the -shm
// file (32 KiB) is made first.
//
// While a NoSharedMemoryVfs exists it is SQLite's default VFS, so that the
// journal, which names none, uses it; the one before is the default again
// when it goes. One exists at a time.
#ifndef DRILLSMITH_TESTS_PLATFORM_JOURNAL_NO_SHARED_MEMORY_VFS_H_
#define DRILLSMITH_TESTS_PLATFORM_JOURNAL_NO_SHARED_MEMORY_VFS_H_

#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <string>

namespace drillsmith::testing {

class NoSharedMemoryVfs {
 public:
  NoSharedMemoryVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "drillsmith-no-shared-memory";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &Open;
    vfs_.pNext = nullptr;
    sqlite3_vfs_register(&vfs_, /*makeDflt=*/1);
  }
  ~NoSharedMemoryVfs() {
    sqlite3_vfs_register(real_, /*makeDflt=*/1);
    sqlite3_vfs_unregister(&vfs_);
  }
  NoSharedMemoryVfs(const NoSharedMemoryVfs&) = delete;
  NoSharedMemoryVfs& operator=(const NoSharedMemoryVfs&) = delete;

 private:
  // A file of the stand-in: the real VFS's file follows it in the same
  // allocation. `name` is the file's path, which SQLite keeps valid until
  // the file is closed.
  struct File {
    sqlite3_file base;
    const char* name;
    sqlite3_file* real;
  };

  static sqlite3_file* RealOf(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
  static const sqlite3_io_methods* MethodsOf(sqlite3_file* file) { return RealOf(file)->pMethods; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* out_flags) {
    auto* shim = reinterpret_cast<File*>(file);
    shim->name = name;
    shim->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
    const int rc = real_->xOpen(real_, name, shim->real, flags, out_flags);
    shim->base.pMethods = shim->real->pMethods != nullptr ? &kMethods : nullptr;
    return rc;
  }

  static int Close(sqlite3_file* f) { return MethodsOf(f)->xClose(RealOf(f)); }
  static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return MethodsOf(f)->xRead(RealOf(f), data, amount, offset);
  }
  static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return MethodsOf(f)->xWrite(RealOf(f), data, amount, offset);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return MethodsOf(f)->xTruncate(RealOf(f), size);
  }
  static int Sync(sqlite3_file* f, int flags) { return MethodsOf(f)->xSync(RealOf(f), flags); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return MethodsOf(f)->xFileSize(RealOf(f), size);
  }
  static int Lock(sqlite3_file* f, int level) { return MethodsOf(f)->xLock(RealOf(f), level); }
  static int Unlock(sqlite3_file* f, int level) { return MethodsOf(f)->xUnlock(RealOf(f), level); }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return MethodsOf(f)->xCheckReservedLock(RealOf(f), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return MethodsOf(f)->xFileControl(RealOf(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return MethodsOf(f)->xSectorSize(RealOf(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return MethodsOf(f)->xDeviceCharacteristics(RealOf(f));
  }
  // The -shm is made, then cannot be mapped.
  static int ShmMap(sqlite3_file* f, int, int, int, void volatile** memory) {
    *memory = nullptr;
    const std::string shm = std::string(reinterpret_cast<File*>(f)->name) + "-shm";
    const int fd = open(shm.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
      (void)!ftruncate(fd, 32768);
      close(fd);
    }
    errno = ENODEV;
    return SQLITE_IOERR_SHMMAP;
  }
  static int ShmLock(sqlite3_file*, int, int, int) { return SQLITE_OK; }
  static void ShmBarrier(sqlite3_file*) {}
  static int ShmUnmap(sqlite3_file*, int) { return SQLITE_OK; }
  static int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** data) {
    return MethodsOf(f)->xFetch(RealOf(f), offset, amount, data);
  }
  static int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* data) {
    return MethodsOf(f)->xUnfetch(RealOf(f), offset, data);
  }

  static constexpr sqlite3_io_methods kMethods = {
      3,
      &Close,
      &Read,
      &Write,
      &Truncate,
      &Sync,
      &FileSize,
      &Lock,
      &Unlock,
      &CheckReservedLock,
      &FileControl,
      &SectorSize,
      &DeviceCharacteristics,
      &ShmMap,
      &ShmLock,
      &ShmBarrier,
      &ShmUnmap,
      &Fetch,
      &Unfetch,
  };

  // The VFS calls are passed on to (one stand-in exists at a time).
  inline static sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_;
};

}  // namespace drillsmith::testing

#endif  // DRILLSMITH_TESTS_PLATFORM_JOURNAL_NO_SHARED_MEMORY_VFS_H_
