// tapesto started by Windows when the user logs on: the value "tapesto" of the current
// user's Run key names this program. Nothing is written unless the user asks.
#pragma once

#include <string>

#include "platform/process.h"
#include "platform/run_key.h"

namespace tapesto {

inline constexpr char kRunValueName[] = "tapesto";

// The value that starts the program at modulePath: its whole path in double quotes, so
// that a folder name with blanks stays one.
std::string RunValueFor(const std::string& modulePath);

// Whether a Run value starts the program at modulePath: the program that the value names,
// quoted or not (an unquoted path with blanks read as Windows reads it), with or without
// arguments, is that file.
bool RunValueStarts(const std::string& value, const std::string& modulePath);

// Whether Windows starts this program when the user logs on.
bool StartsWithWindows(IRunKey& key, IProcess& process);

// Writes this program's value, replacing one that names another program, or deletes it.
// Throws ERegistryException naming the key when the system refuses.
void SetStartsWithWindows(IRunKey& key, IProcess& process, bool start);

}  // namespace tapesto
