// Named mutexes as a single-instance test: CreateMutexA makes a name that exists while the
// process that made it runs, and GetLastError tells a later caller that it already existed.
// The name lives in the user's own scope, whatever the environment says: a lock held on a file
// in the user's runtime folder (/run/user/<uid>), or in a private folder of ours
// (/tmp/quiltara-<uid>) where that is missing or unsafe. The lock goes with the process however
// it ends, so a killed copy never blocks the next start.
#pragma once

#include <cstdint>

constexpr std::uint32_t ERROR_SUCCESS = 0;
constexpr std::uint32_t ERROR_ALREADY_EXISTS = 183;

// Returns a handle (never used further by the program) or nullptr when the name could not be
// made; after it, GetLastError is ERROR_ALREADY_EXISTS when another holder of the name (another
// process, or an earlier call in this one) still lives, ERROR_SUCCESS when this call made it, or
// another code on failure. attributes and initial_owner are accepted and ignored: nobody waits
// on these mutexes.
void* CreateMutexA(const void* attributes, bool initial_owner, const char* name);

std::uint32_t GetLastError();
void SetLastError(std::uint32_t code);

namespace plat {
// The folder that holds the names (created 0700 when it is our fallback); empty if none is safe.
const char* MutexFolder();
}  // namespace plat
