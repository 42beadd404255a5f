// Files rewritten whole, so that a reader never sees a torn one.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Whether a replaced file must survive a power cut: a file the user keeps has its bytes synced
// before the rename and its folder after it; a scratch or settings file does not pay for that.
enum class Durable : bool { No, Yes };

// Has make create the new file under a temporary name beside path ("<path>.tmp<pid>-<n>", in the
// same folder, unique to this call) and renames it over path, keeping the permissions of the file
// it replaces. On any failure (make returns false, or the rename fails) the temporary file is
// removed and path is left as it was (never empty or cut); false then, errno telling why. path is
// a path on this system (after NativePath). When durable, a failed sync is a failure too.
[[nodiscard]] bool ReplaceFileBy(const std::string& path,
                                 const std::function<bool(const std::string& temporary)>& make,
                                 Durable durable = Durable::No);
// The same with the new file's content written by write on a buffered stream.
[[nodiscard]] bool ReplaceFileWith(const std::string& path,
                                   const std::function<bool(std::FILE*)>& write,
                                   Durable durable = Durable::No);
// The same with text as the new file's content.
[[nodiscard]] bool ReplaceFile(const std::string& path, std::string_view text,
                               Durable durable = Durable::No);

// Overwrites, inside the file at path, the bytes in which after differs from before (the file's
// whole text as read under the caller's lock), when both have the same length and the bytes that
// differ lie on one line inside one 4 KiB page: such a write reaches readers whole, and costs a
// fraction of a new file and a rename. False, with the file untouched, when the change does not
// qualify or the write fails: the caller then rewrites the file whole.
[[nodiscard]] bool OverwriteInPlace(const std::string& path, std::string_view before,
                                    std::string_view after);
// The same through fd, the file already open for writing (left open).
[[nodiscard]] bool OverwriteInPlace(int fd, std::string_view before, std::string_view after);

// True when name is one of the temporary files ReplaceFile makes for the file named file.
bool IsTemporaryOf(std::string_view name, std::string_view file);
// The name of the file a temporary file of ReplaceFile is made for ("TMP" in either case); empty
// when name is no such temporary.
std::string_view FileOfTemporary(std::string_view name);

}  // namespace platform
