#pragma once
// A test hook into BundleCache's stores: called after each step of an atomic
// write, so a test can kill the process at that point and check what a
// crash there leaves behind.

namespace vexora::detail {

enum class CacheWriteStep {
  TempCreated,   // the temporary file exists, empty
  PartWritten,   // half of the bytes are written
  Written,       // all bytes written, not yet synced
  Synced,        // the temporary file is synced and closed
  Renamed,       // renamed to its final name, folder not yet synced
  FolderSynced,  // SyncFolders() synced the changed folders
};

using CacheWriteHook = void (*)(CacheWriteStep);

// nullptr removes the hook.
void SetCacheWriteHook(CacheWriteHook hook);
void RunCacheWriteHook(CacheWriteStep step);

}  // namespace vexora::detail
