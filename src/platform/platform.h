#pragma once

// The program's one contact with the operating system. Everything here works on the C runtime's
// small-integer descriptors: POSIX calls on Linux, the runtime's low-level I/O in text mode on
// Windows (LF written as CR LF, CR LF read as LF). Nothing above this layer sees the difference.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vuq {

// Why a file was not opened for writing. Most reasons are alike to the program (a folder that is
// missing, no permission); a name that is a link, a file that is no regular one, or a folder on
// the way that leads out of the folder the name was given below, is refused for what it is.
enum class WriteFailure { none, other, link, not_a_file, outside };

// What a name stands for on the disk.
enum class PathKind { missing, file, directory, link, other };

// Why a name did not open for reading: what stands there, and what the system said of it.
enum class ReadFailure {
  none,           // it opens now
  missing,        // nothing stands there, or a file stands where a folder must
  directory,      // a folder
  no_permission,  // the file, or a folder on the way, may not be read by this user
  socket,         // a socket, which no open() reads
  pipe,           // a pipe that does not open
  device,         // a device that does not open
  link_nowhere,   // a link whose target is not there
  link_loop,      // links that lead round in a loop
  disk_failure,   // the disk failed to answer (an input/output error)
  other,
};

namespace platform {

using Descriptor = int;
inline constexpr Descriptor kNoDescriptor = -1;
inline constexpr Descriptor kStandardInput = 0;
inline constexpr Descriptor kStandardOutput = 1;
inline constexpr Descriptor kStandardError = 2;

// The separators of a path on this system.
std::string_view path_separators();
// True where a file name can name a device (NUL, COM1) and a ':' in a path names a drive or an
// alternate data stream: on Windows.
bool has_device_names();

// kNoDescriptor when the file cannot be opened. A pipe is not waited for: one that no program
// writes reads as empty, once wait_for_reads() has made its reads wait for data.
Descriptor open_for_reading(const std::string& path);
// Makes reads of what open_for_reading() opened wait for data, as reads usually do: needed for a
// pipe, a terminal or a device, never for a regular file.
void wait_for_reads(Descriptor descriptor);
// Why open_for_reading() failed, asked after the failure by looking at the name. Only an ordinary
// file is opened again to be read, to hear the failure itself; a device never is.
ReadFailure why_not_readable(const std::string& path);

struct WriteOpening {
  Descriptor descriptor = kNoDescriptor;
  WriteFailure failure = WriteFailure::other;  // none when the descriptor is open
};

// Creates a missing file; an existing one keeps its content until truncate_file(). A link at
// the path's last component is not followed, and a pipe is not waited for: each is refused.
WriteOpening open_for_writing(const std::string& path);
bool truncate_file(Descriptor descriptor);
// Creates a file where nothing stands yet: a name taken by anything, a link that leads nowhere
// included, is refused and left as it is. Its bytes are written as they are given, with no line
// ends changed on any system. kNoDescriptor when it was not created.
Descriptor create_new_file(const std::string& path);

// A folder held open, so that names below it are looked up from the folder itself and never again
// from its name: a descriptor on POSIX, a handle on Windows.
using Folder = std::intptr_t;
inline constexpr Folder kNoFolder = -1;

// The folder, every link on its way followed, its own name too; kNoFolder when it cannot be
// opened.
Folder open_folder(const std::string& path);
void close_folder(Folder folder);

// How a name below a held folder is looked up.
struct BeneathLookup {
  // False: one component at a time, as where the kernel cannot look a name up below a folder.
  bool kernel_may_resolve = true;
  // Called before each step of the lookup: where a test changes the folders, as another program
  // may at any time.
  std::function<void()> before_step;
};

// Opens the file that `below` names inside `folder` as open_for_writing() does, its last component
// never followed. A link on the way is followed, but only within the folder: one that leads above
// it (by a "..", or to an absolute path, as a junction on Windows always names) refuses the name
// as WriteFailure::outside. `below` is relative to the folder; its empty and "." components are
// passed over.
WriteOpening open_for_writing_beneath(Folder folder, std::string_view below,
                                      const BeneathLookup& lookup = {});

// Where `below` leads from the folder, every link on its way followed, the last too; by the same
// rule as open_for_writing_beneath(). Outside also for a link that leads round in a circle, which
// cannot be told to lie inside; unknown where the system failed to answer (a failing disk, no
// descriptor or memory left).
enum class Placement { inside, outside, missing, unknown };
Placement place_beneath(Folder folder, std::string_view below, const BeneathLookup& lookup = {});

// What the system says about an open file.
struct FileFacts {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool volume_known = true;    // false where the system could not name the file's volume
  bool identity_known = true;  // false where the system cannot tell this file from others
  bool is_directory = false;
  bool is_regular = false;   // an ordinary file on a disk: not a device, pipe or directory
  bool is_terminal = false;  // a terminal or console, which waits for the keyboard when read
  std::uint64_t size = 0;    // bytes, for an ordinary file
  // A character device, or a file that a kernel file system makes as it is read (/proc, /sys):
  // what it gives may differ from one reading to the next, and reading some takes what they hold
  // from their other readers (/proc/kmsg). A terminal is one too.
  bool reading_has_effects = false;
};

std::optional<FileFacts> file_facts(Descriptor descriptor);

// What the name stands for, asked without opening it. A link at the last component is a link
// unless `follow_link`, which asks for what it leads to (missing when it leads nowhere).
PathKind path_kind(const std::string& path, bool follow_link);
// Calls on_entry with each name in a folder, "." and ".." left out, in no particular order, one
// at a time: a folder of many pages is never held whole. False when it cannot be listed.
bool list_folder(const std::string& path, const std::function<void(std::string_view)>& on_entry);

// Up to `size` bytes into `buffer`: their count, 0 at the end of the file, -1 on a failure.
std::ptrdiff_t read_some(Descriptor descriptor, char* buffer, std::size_t size);
// All of the bytes, in as many calls as the system needs (one, but for short writes). A
// descriptor that is not ready is waited for. False on a failure.
bool write_all(Descriptor descriptor, std::string_view bytes);
// True when the descriptor is a console that takes characters, not bytes: a Windows console.
// A terminal on POSIX takes bytes, and answers false.
bool is_character_console(Descriptor descriptor);
// UTF-8 text written to such a console as characters, in one call but for short writes; bytes
// that are not UTF-8 show as U+FFFD. False on a failure.
bool write_console_text(Descriptor descriptor, std::string_view text);
// Tried once: a failed close is not retried, since the descriptor is gone either way.
bool close_descriptor(Descriptor descriptor);

// Creates a directory below the working directory; whether it worked is for the caller to find
// out by using it.
void make_directory(const std::string& name);

// Gives the file `from` the name `to` in one step, replacing a file that has it: a reader of
// `to` finds the old file or the new, never neither and never a part. Both names lie in one
// folder. False when the system refused.
bool replace_file(const std::string& from, const std::string& to);
// Removes a file (never a folder); false when it was not removed.
bool remove_file(const std::string& name);
// Removes a folder that holds nothing (never a file, never a folder that holds anything); false
// when it was not removed.
bool remove_empty_folder(const std::string& name);
// Makes the folder the process's working directory, from which every relative name is then taken;
// false when it cannot.
bool change_working_directory(const std::string& name);

// Makes the process safe to run before anything else is opened: a closed standard descriptor is
// opened on the null device, so that no file of the program can become its console; a console
// reader that goes away, and a file that reaches the size limit, make writes fail instead of
// ending the process.
// Which standard descriptors were closed, and now lead to the null device.
struct ReopenedStandardFiles {
  bool input = false;
  bool output = false;
  bool error = false;
};
ReopenedStandardFiles prepare_process();

}  // namespace platform
}  // namespace vuq
