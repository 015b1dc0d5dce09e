#include "platform/platform.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#include <winioctl.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "platform/utf16.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#ifdef __linux__
#include <sys/vfs.h>
#endif

#ifdef SYS_openat2
#include <linux/openat2.h>
#endif
#endif

namespace vuq::platform {

namespace {

// The components of a relative name that a lookup takes, in order: empty and "." ones say
// nothing and are left out.
std::vector<std::string> lookup_parts(std::string_view name, std::string_view separators) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= name.size();) {
    std::size_t end = name.find_first_of(separators, start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

// As many links as Linux follows in one lookup before it gives up on a loop.
constexpr int kMostLinksFollowed = 40;

void call(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

#ifdef _WIN32

namespace {

// The runtime's low-level calls take an unsigned int count.
constexpr std::size_t kLargestCall = INT_MAX;

HANDLE system_handle(Descriptor descriptor) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

// The runtime ends the process on a call with a closed descriptor unless this handler lets the
// call fail instead; a program that checks every result wants the failure.
void ignore_invalid_parameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned int,
                              std::uintptr_t) {}

}  // namespace

std::string_view path_separators() { return "/\\"; }

bool has_device_names() { return true; }

Descriptor open_for_reading(const std::string& path) {
  return _open(path.c_str(), _O_RDONLY | _O_TEXT | _O_NOINHERIT);
}

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE create_for_writing(const std::string& path, DWORD flags) {
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

// The tag of the file's reparse point; none for a file that has none.
std::optional<DWORD> reparse_tag(HANDLE handle) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) ||
      (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return std::nullopt;
  }
  return tag.ReparseTag;
}

}  // namespace

// The name's last component is opened itself, not what it may lead to, so that a link is seen
// for what it is. Any other reparse point (a file kept in the cloud, say) is opened again as
// usual, so that its own handler serves it.
WriteOpening open_for_writing(const std::string& path) {
  HANDLE handle = create_for_writing(path, FILE_FLAG_OPEN_REPARSE_POINT);
  if (handle == INVALID_HANDLE_VALUE) return {kNoDescriptor, WriteFailure::other};
  if (const std::optional<DWORD> tag = reparse_tag(handle)) {
    CloseHandle(handle);
    // A symbolic link or a junction: a name that stands for another.
    if (IsReparseTagNameSurrogate(*tag)) return {kNoDescriptor, WriteFailure::link};
    handle = create_for_writing(path, 0);
    if (handle == INVALID_HANDLE_VALUE) return {kNoDescriptor, WriteFailure::other};
  }
  const Descriptor descriptor =
      _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY | _O_TEXT);
  if (descriptor < 0) {
    CloseHandle(handle);
    return {kNoDescriptor, WriteFailure::other};
  }
  return {descriptor, WriteFailure::none};
}

// CREATE_NEW with the reparse point opened itself: a link standing at the name is a file there
// already, not a way to make its target.
Descriptor create_new_file(const std::string& path) {
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return kNoDescriptor;
  const Descriptor descriptor =
      _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) CloseHandle(handle);
  return descriptor < 0 ? kNoDescriptor : descriptor;
}

namespace {

// The name as the system's wide calls take it; none where the bytes are no UTF-8, which is what
// names are in this program's code page.
std::optional<std::wstring> wide_name(std::string_view name) {
  if (name.empty()) return std::wstring();
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                       static_cast<int>(name.size()), nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()),
                          wide.data(), size) != size) {
    return std::nullopt;
  }
  return wide;
}

HANDLE as_handle(Folder folder) { return reinterpret_cast<HANDLE>(folder); }

// The system's statuses that say a name is not there.
bool names_nothing(NTSTATUS status) {
  constexpr auto kObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034UL);
  constexpr auto kObjectPathNotFound = static_cast<NTSTATUS>(0xC000003AUL);
  constexpr auto kNotADirectory = static_cast<NTSTATUS>(0xC0000103UL);
  return status == kObjectNameNotFound || status == kObjectPathNotFound || status == kNotADirectory;
}

// Opens `name`, one component, in the folder `folder` and nowhere else: the system looks the name
// up from that handle, not from a path that could be led elsewhere meanwhile.
NTSTATUS open_in(HANDLE folder, const std::wstring& name, ACCESS_MASK access, ULONG disposition,
                 ULONG options, HANDLE& opened) {
  UNICODE_STRING object_name;
  object_name.Buffer = const_cast<PWSTR>(name.c_str());
  object_name.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  object_name.MaximumLength = object_name.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &object_name, OBJ_CASE_INSENSITIVE, folder, nullptr);
  IO_STATUS_BLOCK status_block{};
  opened = INVALID_HANDLE_VALUE;
  const NTSTATUS status = NtCreateFile(&opened, access | SYNCHRONIZE, &attributes, &status_block,
                                       nullptr, FILE_ATTRIBUTE_NORMAL, kShareAll, disposition,
                                       options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  if (status < 0) opened = INVALID_HANDLE_VALUE;
  return status;
}

bool same_file(HANDLE one, HANDLE other) {
  BY_HANDLE_FILE_INFORMATION first;
  BY_HANDLE_FILE_INFORMATION second;
  return GetFileInformationByHandle(one, &first) && GetFileInformationByHandle(other, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

// What a symbolic link's reparse data begins with; its names follow, in UTF-16.
struct SymbolicLinkHeader {
  DWORD tag;
  WORD data_length;
  WORD reserved;
  WORD substitute_name_offset;  // in bytes, from the end of this header
  WORD substitute_name_length;
  WORD print_name_offset;
  WORD print_name_length;
  DWORD flags;
};

// The target of a symbolic link that names it relative to the link's folder; none for one that
// names a whole path, and for a junction or a mount point, which always do.
std::optional<std::string> relative_link_target(HANDLE link) {
  std::vector<char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD size = 0;
  if (!DeviceIoControl(link, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                       static_cast<DWORD>(data.size()), &size, nullptr) ||
      size < sizeof(SymbolicLinkHeader)) {
    return std::nullopt;
  }
  SymbolicLinkHeader header;
  std::memcpy(&header, data.data(), sizeof header);
  if (header.tag != IO_REPARSE_TAG_SYMLINK || (header.flags & SYMLINK_FLAG_RELATIVE) == 0) {
    return std::nullopt;
  }
  const std::size_t start = sizeof header + header.substitute_name_offset;
  if (start + header.substitute_name_length > size) return std::nullopt;
  std::wstring wide(header.substitute_name_length / sizeof(wchar_t), L'\0');
  std::memcpy(wide.data(), data.data() + start, wide.size() * sizeof(wchar_t));
  if (wide.empty()) return std::string();
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::nullopt;
  std::string target(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), target.data(), length,
                      nullptr, nullptr);
  return target;
}

// The folders a walk has entered below the one it started from, which it never leaves: a ".."
// goes back to the folder entered before, and above the first is outside.
class FolderTrail {
 public:
  explicit FolderTrail(HANDLE start) : start_(start) {}
  ~FolderTrail() {
    for (HANDLE folder : entered_) CloseHandle(folder);
  }
  FolderTrail(const FolderTrail&) = delete;
  FolderTrail& operator=(const FolderTrail&) = delete;

  HANDLE current() const { return entered_.empty() ? start_ : entered_.back(); }
  // Takes the folder over, closing it should there be no memory to keep it.
  void enter(HANDLE folder) {
    try {
      entered_.push_back(folder);
    } catch (...) {
      CloseHandle(folder);
      throw;
    }
  }
  bool leave() {
    if (entered_.empty()) return false;
    CloseHandle(entered_.back());
    entered_.pop_back();
    return true;
  }

 private:
  HANDLE start_;
  std::vector<HANDLE> entered_;
};

// loop: more links than are ever followed, as a link that leads round in a circle has.
enum class WalkEnd { inside, outside, missing, loop, failed };

// A reparse point that serves its file through its own handler (a file kept in the cloud, say),
// opened again as usual; the same file, or none.
HANDLE served_by_its_handler(HANDLE point, HANDLE folder, const std::wstring& name,
                             ACCESS_MASK access, ULONG options) {
  HANDLE served = INVALID_HANDLE_VALUE;
  if (open_in(folder, name, access, FILE_OPEN, options, served) < 0) return INVALID_HANDLE_VALUE;
  // The name may stand for another file by now, a link among them.
  if (!same_file(point, served)) {
    CloseHandle(served);
    return INVALID_HANDLE_VALUE;
  }
  return served;
}

// Follows `parts` from the trail's folder one component at a time, each opened as itself from the
// folder held before it. A symbolic link is resolved here, and only one that names its target
// relative to itself is followed; a junction or a link that names a whole path leads outside.
// When `last_may_be_a_file`, the last component may be other than a folder, and is not entered.
WalkEnd walk(FolderTrail& trail, std::vector<std::string> parts, bool last_may_be_a_file,
             const std::function<void()>& before_step) {
  std::reverse(parts.begin(), parts.end());  // taken from the back
  int links_followed = 0;
  while (!parts.empty()) {
    const std::string part = std::move(parts.back());
    parts.pop_back();
    if (part == "..") {
      if (!trail.leave()) return WalkEnd::outside;
      continue;
    }
    const std::optional<std::wstring> name = wide_name(part);
    if (!name) return WalkEnd::missing;
    const bool ends_at_a_file = last_may_be_a_file && parts.empty();
    const ACCESS_MASK access = FILE_READ_ATTRIBUTES | (ends_at_a_file ? 0 : FILE_TRAVERSE);
    const ULONG options = ends_at_a_file ? 0 : FILE_DIRECTORY_FILE;
    call(before_step);
    HANDLE opened = INVALID_HANDLE_VALUE;
    const NTSTATUS status = open_in(trail.current(), *name, access, FILE_OPEN,
                                    options | FILE_OPEN_REPARSE_POINT, opened);
    if (status < 0) return names_nothing(status) ? WalkEnd::missing : WalkEnd::failed;
    if (const std::optional<DWORD> tag = reparse_tag(opened)) {
      if (IsReparseTagNameSurrogate(*tag)) {
        const std::optional<std::string> target = relative_link_target(opened);
        CloseHandle(opened);
        if (++links_followed > kMostLinksFollowed) return WalkEnd::loop;
        if (!target) return WalkEnd::outside;
        std::vector<std::string> target_parts = lookup_parts(*target, path_separators());
        parts.insert(parts.end(), target_parts.rbegin(), target_parts.rend());
        continue;
      }
      HANDLE served = served_by_its_handler(opened, trail.current(), *name, access, options);
      CloseHandle(opened);
      if (served == INVALID_HANDLE_VALUE) return WalkEnd::failed;
      opened = served;
    }
    if (ends_at_a_file) {
      CloseHandle(opened);
    } else {
      trail.enter(opened);
    }
  }
  return WalkEnd::inside;
}

// The page itself, created when missing, opened as open_for_writing() opens one: a link is seen
// for what it is, any other reparse point served by its own handler.
WriteOpening open_page_in(HANDLE folder, const std::wstring& name) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  constexpr ULONG kPage = FILE_NON_DIRECTORY_FILE;
  constexpr ACCESS_MASK kAccess = GENERIC_WRITE | FILE_READ_ATTRIBUTES;
  if (open_in(folder, name, kAccess, FILE_OPEN_IF, kPage | FILE_OPEN_REPARSE_POINT, handle) < 0) {
    return {kNoDescriptor, WriteFailure::other};
  }
  if (const std::optional<DWORD> tag = reparse_tag(handle)) {
    if (IsReparseTagNameSurrogate(*tag)) {
      CloseHandle(handle);
      return {kNoDescriptor, WriteFailure::link};
    }
    HANDLE served = served_by_its_handler(handle, folder, name, kAccess, kPage);
    CloseHandle(handle);
    if (served == INVALID_HANDLE_VALUE) return {kNoDescriptor, WriteFailure::other};
    handle = served;
  }
  const Descriptor descriptor =
      _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY | _O_TEXT);
  if (descriptor < 0) {
    CloseHandle(handle);
    return {kNoDescriptor, WriteFailure::other};
  }
  return {descriptor, WriteFailure::none};
}

}  // namespace

Folder open_folder(const std::string& path) {
  const std::optional<std::wstring> name = wide_name(path);
  if (!name || name->empty()) return kNoFolder;
  HANDLE handle =
      CreateFileW(name->c_str(), FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return kNoFolder;
  BY_HANDLE_FILE_INFORMATION facts;
  if (!GetFileInformationByHandle(handle, &facts) ||
      (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    CloseHandle(handle);
    return kNoFolder;
  }
  return reinterpret_cast<Folder>(handle);
}

void close_folder(Folder folder) {
  if (folder != kNoFolder) CloseHandle(as_handle(folder));
}

// The system has no lookup below a handle that refuses to leave it, so the walk always serves.
WriteOpening open_for_writing_beneath(Folder folder, std::string_view below,
                                      const BeneathLookup& lookup) {
  std::vector<std::string> parts = lookup_parts(below, path_separators());
  if (parts.empty() || parts.back() == "..") return {};
  const std::optional<std::wstring> name = wide_name(parts.back());
  if (!name) return {};
  parts.pop_back();
  FolderTrail trail(as_handle(folder));
  switch (walk(trail, parts, false, lookup.before_step)) {
    case WalkEnd::inside:
      break;
    case WalkEnd::outside:
      return {kNoDescriptor, WriteFailure::outside};
    case WalkEnd::missing:
    case WalkEnd::loop:
    case WalkEnd::failed:
      return {};
  }
  call(lookup.before_step);
  return open_page_in(trail.current(), *name);
}

Placement place_beneath(Folder folder, std::string_view below, const BeneathLookup& lookup) {
  FolderTrail trail(as_handle(folder));
  switch (walk(trail, lookup_parts(below, path_separators()), true, lookup.before_step)) {
    case WalkEnd::inside:
      return Placement::inside;
    case WalkEnd::missing:
      return Placement::missing;
    case WalkEnd::failed:
      return Placement::unknown;
    case WalkEnd::outside:
    case WalkEnd::loop:
      break;
  }
  return Placement::outside;
}

PathKind path_kind(const std::string& path, bool follow_link) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::missing;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    if (!follow_link) return PathKind::link;
    // What the link leads to answers only when it is opened.
    HANDLE handle = CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return PathKind::missing;
    CloseHandle(handle);
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::directory : PathKind::file;
}

namespace {

ReadFailure failure_of_opening(DWORD error, bool through_link) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return through_link ? ReadFailure::link_nowhere : ReadFailure::missing;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ReadFailure::link_loop;
    case ERROR_ACCESS_DENIED:
      return ReadFailure::no_permission;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_READ_FAULT:
    case ERROR_SECTOR_NOT_FOUND:
      return ReadFailure::disk_failure;
    default:
      return ReadFailure::other;
  }
}

}  // namespace

// Opened first without access, which reads nothing, to learn what the name leads to; only a file
// on a disk is opened again to read.
ReadFailure why_not_readable(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return failure_of_opening(GetLastError(), false);
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  HANDLE handle = CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failure_of_opening(GetLastError(), link);
  const DWORD type = GetFileType(handle);
  BY_HANDLE_FILE_INFORMATION facts;
  const bool directory = GetFileInformationByHandle(handle, &facts) &&
                         (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  CloseHandle(handle);
  if (directory) return ReadFailure::directory;
  if (type == FILE_TYPE_PIPE) return ReadFailure::pipe;
  if (type != FILE_TYPE_DISK) return ReadFailure::device;
  handle = CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failure_of_opening(GetLastError(), false);
  CloseHandle(handle);
  return ReadFailure::none;
}

bool list_folder(const std::string& path, const std::function<void(std::string_view)>& on_entry) {
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    const std::string_view name = found.cFileName;
    if (name != "." && name != "..") on_entry(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return true;
}

void wait_for_reads(Descriptor) {}  // opened as Windows always opens: reads wait

bool truncate_file(Descriptor descriptor) { return _chsize_s(descriptor, 0) == 0; }

std::optional<FileFacts> file_facts(Descriptor descriptor) {
  HANDLE handle = system_handle(descriptor);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  FileFacts info;
  const bool on_disk = GetFileType(handle) == FILE_TYPE_DISK;
  BY_HANDLE_FILE_INFORMATION facts;
  FILE_ID_INFO id;
  FILE_BASIC_INFO basic;
  if (GetFileInformationByHandle(handle, &facts)) {
    info.volume = facts.dwVolumeSerialNumber;
    info.index = (std::uint64_t{facts.nFileIndexHigh} << 32) | facts.nFileIndexLow;
    info.is_directory = (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.size = (std::uint64_t{facts.nFileSizeHigh} << 32) | facts.nFileSizeLow;
  } else if (GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id) &&
             GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
    // Some handles a process inherits answer only this, and without their volume.
    std::memcpy(&info.index, id.FileId.Identifier, sizeof info.index);
    info.volume = id.VolumeSerialNumber;
    info.volume_known = id.VolumeSerialNumber != 0;
    info.is_directory = (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    LARGE_INTEGER size;
    // A size that cannot be had is taken as content, which an output then has emptied.
    info.size = GetFileSizeEx(handle, &size) ? static_cast<std::uint64_t>(size.QuadPart) : 1;
  } else if (on_disk) {
    return std::nullopt;  // a disk file whose identity is unknown cannot be told apart
  } else {
    info.identity_known = false;  // a console or a pipe, which no name opens again
  }
  info.is_regular = on_disk && !info.is_directory;
  // The console and a serial port wait for the keyboard or the line; the null device does not.
  DWORD mode = 0;
  DCB port{};
  port.DCBlength = sizeof port;
  const bool character_device = GetFileType(handle) == FILE_TYPE_CHAR;
  info.is_terminal =
      character_device && (GetConsoleMode(handle, &mode) || GetCommState(handle, &port));
  info.reading_has_effects = character_device;
  return info;
}

std::ptrdiff_t read_some(Descriptor descriptor, char* buffer, std::size_t size) {
  const auto count = static_cast<unsigned int>(size < kLargestCall ? size : kLargestCall);
  return _read(descriptor, buffer, count);
}

bool write_all(Descriptor descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto count =
        static_cast<unsigned int>(bytes.size() < kLargestCall ? bytes.size() : kLargestCall);
    const int written = _write(descriptor, bytes.data(), count);
    if (written <= 0) return false;
    // In text mode the count is of the caller's bytes, before a CR is put in front of each LF;
    // it is held to them all the same.
    bytes.remove_prefix(std::min(bytes.size(), static_cast<std::size_t>(written)));
  }
  return true;
}

bool is_character_console(Descriptor descriptor) {
  DWORD mode = 0;
  return GetConsoleMode(system_handle(descriptor), &mode) != 0;
}

bool write_console_text(Descriptor descriptor, std::string_view text) {
  std::wstring wide;
  try {
    const std::u16string characters = utf16_from_utf8(text);
    wide.assign(characters.begin(), characters.end());
  } catch (const std::bad_alloc&) {
    return write_all(descriptor, text);  // no memory for the characters: the bytes at least
  }
  HANDLE handle = system_handle(descriptor);
  std::wstring_view rest = wide;
  while (!rest.empty()) {
    const auto count = static_cast<DWORD>(std::min<std::size_t>(rest.size(), kLargestCall));
    DWORD written = 0;
    if (!WriteConsoleW(handle, rest.data(), count, &written, nullptr) || written == 0) {
      return false;
    }
    rest.remove_prefix(std::min<std::size_t>(rest.size(), written));
  }
  return true;
}

bool close_descriptor(Descriptor descriptor) { return _close(descriptor) == 0; }

void make_directory(const std::string& name) {
  // Made by the system itself: no command processor runs, so none can be found in the working
  // folder, and none writes to standard error.
  const int size = MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, nullptr, 0);
  if (size <= 0) return;
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  if (MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, wide.data(), size) != size) return;
  static_cast<void>(CreateDirectoryW(wide.c_str(), nullptr));
}

namespace {

// The name as the wide-character calls take it; none when it is not UTF-8.
std::optional<std::wstring> wide_name(const std::string& name) {
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.c_str(), -1, nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.c_str(), -1, wide.data(), size) !=
      size) {
    return std::nullopt;
  }
  wide.pop_back();
  return wide;
}

}  // namespace

// MOVEFILE_WRITE_THROUGH: the call returns once the new name is on the disk.
bool replace_file(const std::string& from, const std::string& to) {
  const std::optional<std::wstring> from_wide = wide_name(from);
  const std::optional<std::wstring> to_wide = wide_name(to);
  return from_wide && to_wide &&
         MoveFileExW(from_wide->c_str(), to_wide->c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool remove_file(const std::string& name) {
  const std::optional<std::wstring> wide = wide_name(name);
  return wide && DeleteFileW(wide->c_str()) != 0;
}

bool remove_empty_folder(const std::string& name) {
  const std::optional<std::wstring> wide = wide_name(name);
  return wide && RemoveDirectoryW(wide->c_str()) != 0;
}

bool change_working_directory(const std::string& name) {
  const std::optional<std::wstring> wide = wide_name(name);
  return wide && SetCurrentDirectoryW(wide->c_str()) != 0;
}

ReopenedStandardFiles prepare_process() {
  _set_invalid_parameter_handler(ignore_invalid_parameter);
  bool closed[3] = {false, false, false};
  for (Descriptor standard = 0; standard <= 2; ++standard) {
    const auto handle = _get_osfhandle(standard);
    if (handle != -1 && handle != -2) continue;
    closed[standard] = true;
    const Descriptor null_device = _open("NUL", _O_RDWR | _O_TEXT | _O_NOINHERIT);
    if (null_device < 0) continue;
    if (null_device != standard) {
      _dup2(null_device, standard);
      _close(null_device);
    }
  }
  return {closed[0], closed[1], closed[2]};
}

#else  // POSIX

namespace {

// Makes the call again for as long as it fails with EINTR. No handler of this program interrupts
// a call, but a stop and a continue (SIGSTOP, SIGCONT) or a debugger can, and a call that was
// interrupted has not failed: it is to be made again, never reported.
template <typename Call>
auto retried_when_interrupted(Call call) {
  auto result = call();
  while (result == -1 && errno == EINTR) result = call();
  return result;
}

}  // namespace

std::string_view path_separators() { return "/"; }

bool has_device_names() { return false; }

// O_NONBLOCK: a pipe opens at once, even before anyone writes to it. O_NOCTTY: a terminal that
// is opened never becomes the process's controlling terminal.
Descriptor open_for_reading(const std::string& path) {
  return retried_when_interrupted(
      [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
}

void wait_for_reads(Descriptor descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags != -1) static_cast<void>(::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK));
}

namespace {

// A failure to look the name up, which stops before whatever stands at its end; `through_link`
// when a link at the end was being followed.
ReadFailure failure_of_lookup(int error, bool through_link) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return through_link ? ReadFailure::link_nowhere : ReadFailure::missing;
    case ELOOP:
      return ReadFailure::link_loop;
    case EACCES:
    case EPERM:
      return ReadFailure::no_permission;
    case EIO:
      return ReadFailure::disk_failure;
    default:
      return ReadFailure::other;
  }
}

// An ordinary file that may be read, opened again to hear why it failed: opening one has no
// effect on it.
ReadFailure failure_of_opening(const std::string& path) {
  const int descriptor = retried_when_interrupted(
      [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); });
  if (descriptor >= 0) {
    ::close(descriptor);
    return ReadFailure::none;
  }
  return failure_of_lookup(errno, false);
}

}  // namespace

ReadFailure why_not_readable(const std::string& path) {
  struct stat facts {};
  if (::lstat(path.c_str(), &facts) != 0) return failure_of_lookup(errno, false);
  if (S_ISLNK(facts.st_mode) && ::stat(path.c_str(), &facts) != 0) {
    return failure_of_lookup(errno, true);
  }
  if (S_ISDIR(facts.st_mode)) return ReadFailure::directory;
  if (S_ISSOCK(facts.st_mode)) return ReadFailure::socket;
  // The effective user's permission, as open() judges it.
  if (::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0 &&
      (errno == EACCES || errno == EPERM)) {
    return ReadFailure::no_permission;
  }
  if (S_ISFIFO(facts.st_mode)) return ReadFailure::pipe;
  if (S_ISCHR(facts.st_mode) || S_ISBLK(facts.st_mode)) return ReadFailure::device;
  return failure_of_opening(path);
}

namespace {

// O_NONBLOCK: a pipe either opens at once or fails for want of a reader, instead of waiting for
// one; the regular files that are written take no notice of it.
constexpr int kWriteFlags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// O_PATH: a folder that may be passed through but not listed is held all the same.
#ifdef O_PATH
constexpr int kFolderFlags = O_PATH;
#else
constexpr int kFolderFlags = O_RDONLY;
#endif

WriteFailure why_not_opened(const struct stat& facts) {
  if (S_ISLNK(facts.st_mode)) return WriteFailure::link;
  if (S_ISREG(facts.st_mode) || S_ISDIR(facts.st_mode)) return WriteFailure::other;
  return WriteFailure::not_a_file;  // a pipe without a reader, a socket, a device
}

}  // namespace

WriteOpening open_for_writing(const std::string& path) {
  const Descriptor descriptor =
      retried_when_interrupted([&] { return ::open(path.c_str(), kWriteFlags, 0666); });
  if (descriptor >= 0) return {descriptor, WriteFailure::none};
  struct stat facts {};
  if (::lstat(path.c_str(), &facts) != 0) return {kNoDescriptor, WriteFailure::other};
  return {kNoDescriptor, why_not_opened(facts)};
}

// O_EXCL: a name already taken, by a link too, is refused rather than followed.
Descriptor create_new_file(const std::string& path) {
  return retried_when_interrupted([&] {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  });
}

Folder open_folder(const std::string& path) {
  return retried_when_interrupted(
      [&] { return ::open(path.c_str(), kFolderFlags | O_DIRECTORY | O_CLOEXEC); });
}

void close_folder(Folder folder) {
  if (folder != kNoFolder) ::close(static_cast<int>(folder));
}

namespace {

// The folders a walk has entered below the one it started from, which it never leaves: a ".."
// goes back to the folder entered before, and above the first is outside.
class FolderTrail {
 public:
  explicit FolderTrail(int start) : start_(start) {}
  ~FolderTrail() {
    for (int folder : entered_) ::close(folder);
  }
  FolderTrail(const FolderTrail&) = delete;
  FolderTrail& operator=(const FolderTrail&) = delete;

  int current() const { return entered_.empty() ? start_ : entered_.back(); }
  // Takes the folder over, closing it should there be no memory to keep it.
  void enter(int folder) {
    try {
      entered_.push_back(folder);
    } catch (...) {
      ::close(folder);
      throw;
    }
  }
  bool leave() {
    if (entered_.empty()) return false;
    ::close(entered_.back());
    entered_.pop_back();
    return true;
  }

 private:
  int start_;
  std::vector<int> entered_;
};

// loop: more links than are ever followed, as a link that leads round in a circle has.
enum class WalkEnd { inside, outside, missing, loop, failed };

// The target of the link `name` in `folder`; none when the name is no link.
std::optional<std::string> link_target(int folder, const std::string& name) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t size = ::readlinkat(folder, name.c_str(), target.data(), target.size());
    if (size < 0) return std::nullopt;
    if (static_cast<std::size_t>(size) < target.size()) {
      target.resize(static_cast<std::size_t>(size));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

// Follows `parts` from the trail's folder one component at a time, resolving each link here, so
// that no name is looked up from anywhere but a folder already held. When `last_may_be_a_file`,
// the last component may be something other than a folder, and the trail then ends at the folder
// that holds it.
WalkEnd walk(FolderTrail& trail, std::vector<std::string> parts, bool last_may_be_a_file,
             const std::function<void()>& before_step) {
  std::reverse(parts.begin(), parts.end());  // taken from the back
  int links_followed = 0;
  while (!parts.empty()) {
    const std::string part = std::move(parts.back());
    parts.pop_back();
    if (part == "..") {
      if (!trail.leave()) return WalkEnd::outside;
      continue;
    }
    call(before_step);
    const int folder = retried_when_interrupted([&] {
      return ::openat(trail.current(), part.c_str(),
                      kFolderFlags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    });
    if (folder >= 0) {
      trail.enter(folder);
      continue;
    }
    if (errno == ENOENT) return WalkEnd::missing;
    if (errno != ENOTDIR && errno != ELOOP) return WalkEnd::failed;
    const std::optional<std::string> target = link_target(trail.current(), part);
    if (!target) {
      // Neither a folder nor a link: a file, which ends the walk or stands where a folder must.
      return last_may_be_a_file && parts.empty() ? WalkEnd::inside : WalkEnd::missing;
    }
    if (++links_followed > kMostLinksFollowed) return WalkEnd::loop;
    if (target->empty() || target->front() == '/') return WalkEnd::outside;
    std::vector<std::string> target_parts = lookup_parts(*target, "/");
    parts.insert(parts.end(), target_parts.rbegin(), target_parts.rend());
  }
  return WalkEnd::inside;
}

#ifdef SYS_openat2
// The kernel's own lookup below a folder, which refuses a ".." or a link that would leave it;
// none where the kernel lacks it (before Linux 5.6) or a sandbox forbids it.
std::optional<int> kernel_open_beneath(int folder, const std::string& name, int flags) {
  open_how how{};
  how.flags = static_cast<unsigned int>(flags);
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const long opened = retried_when_interrupted(
      [&] { return ::syscall(SYS_openat2, folder, name.c_str(), &how, sizeof how); });
  // EAGAIN: a rename raced a "..", and the kernel could not be sure; the walk can.
  if (opened < 0 && (errno == ENOSYS || errno == EPERM || errno == E2BIG || errno == EAGAIN)) {
    return std::nullopt;
  }
  return static_cast<int>(opened);
}
#else
std::optional<int> kernel_open_beneath(int, const std::string&, int) { return std::nullopt; }
#endif

std::string joined(const std::vector<std::string>& parts) {
  std::string name;
  for (const std::string& part : parts) {
    if (!name.empty()) name.push_back('/');
    name.append(part);
  }
  return name;
}

// Where the kernel's lookup of `parts` ended; none when it could not look.
std::optional<WalkEnd> kernel_walk(FolderTrail& trail, const std::vector<std::string>& parts,
                                   bool last_may_be_a_file) {
  if (parts.empty()) return WalkEnd::inside;
  const int flags = kFolderFlags | O_CLOEXEC | (last_may_be_a_file ? 0 : O_DIRECTORY);
  const std::optional<int> opened = kernel_open_beneath(trail.current(), joined(parts), flags);
  if (!opened) return std::nullopt;
  if (*opened >= 0) {
    // The folder is only needed to open the page in; a file that ends the lookup was all that
    // was asked.
    if (last_may_be_a_file) {
      ::close(*opened);
    } else {
      trail.enter(*opened);
    }
    return WalkEnd::inside;
  }
  if (errno == EXDEV) return WalkEnd::outside;
  if (errno == ENOENT || errno == ENOTDIR) return WalkEnd::missing;
  if (errno == ELOOP) return WalkEnd::loop;
  return WalkEnd::failed;
}

WalkEnd walk_beneath(FolderTrail& trail, const std::vector<std::string>& parts,
                     bool last_may_be_a_file, const BeneathLookup& lookup) {
  if (lookup.kernel_may_resolve) {
    call(lookup.before_step);
    if (const std::optional<WalkEnd> end = kernel_walk(trail, parts, last_may_be_a_file)) {
      return *end;
    }
  }
  return walk(trail, parts, last_may_be_a_file, lookup.before_step);
}

// What the name in the folder is that could not be opened; asked only after a failure.
WriteFailure why_not_opened(int folder, const std::string& name) {
  struct stat facts {};
  if (::fstatat(folder, name.c_str(), &facts, AT_SYMLINK_NOFOLLOW) != 0) return WriteFailure::other;
  return why_not_opened(facts);
}

}  // namespace

WriteOpening open_for_writing_beneath(Folder folder, std::string_view below,
                                      const BeneathLookup& lookup) {
  std::vector<std::string> parts = lookup_parts(below, "/");
  if (parts.empty() || parts.back() == "..") return {};
  const std::string name = std::move(parts.back());
  parts.pop_back();
  FolderTrail trail(static_cast<int>(folder));
  switch (walk_beneath(trail, parts, false, lookup)) {
    case WalkEnd::inside:
      break;
    case WalkEnd::outside:
      return {kNoDescriptor, WriteFailure::outside};
    case WalkEnd::missing:
    case WalkEnd::loop:
    case WalkEnd::failed:
      return {};
  }
  // One component from a folder held open: nothing between can lead it elsewhere.
  call(lookup.before_step);
  const Descriptor descriptor = retried_when_interrupted(
      [&] { return ::openat(trail.current(), name.c_str(), kWriteFlags, 0666); });
  if (descriptor >= 0) return {descriptor, WriteFailure::none};
  return {kNoDescriptor, why_not_opened(trail.current(), name)};
}

Placement place_beneath(Folder folder, std::string_view below, const BeneathLookup& lookup) {
  FolderTrail trail(static_cast<int>(folder));
  switch (walk_beneath(trail, lookup_parts(below, "/"), true, lookup)) {
    case WalkEnd::inside:
      return Placement::inside;
    case WalkEnd::missing:
      return Placement::missing;
    case WalkEnd::failed:
      return Placement::unknown;
    case WalkEnd::outside:
    case WalkEnd::loop:
      break;
  }
  return Placement::outside;
}

PathKind path_kind(const std::string& path, bool follow_link) {
  struct stat facts {};
  if ((follow_link ? ::stat(path.c_str(), &facts) : ::lstat(path.c_str(), &facts)) != 0) {
    return PathKind::missing;
  }
  if (S_ISLNK(facts.st_mode)) return PathKind::link;
  if (S_ISDIR(facts.st_mode)) return PathKind::directory;
  return S_ISREG(facts.st_mode) ? PathKind::file : PathKind::other;
}

bool list_folder(const std::string& path, const std::function<void(std::string_view)>& on_entry) {
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
  if (!folder) return false;
  while (const dirent* entry = ::readdir(folder.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") on_entry(name);
  }
  return true;
}

bool truncate_file(Descriptor descriptor) {
  return retried_when_interrupted([&] { return ::ftruncate(descriptor, 0); }) == 0;
}

namespace {

#ifdef __linux__
// The file systems whose files the kernel makes as they are read, by the type statfs() gives.
constexpr std::uint32_t kKernelFileSystems[] = {
    0x9fa0,      // proc
    0x62656572,  // sysfs
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0x62656570,  // configfs
    0x0027e0eb,  // cgroup
    0x63677270,  // cgroup2
    0xcafe4a11,  // bpf
    0x6165676c,  // pstore
    0xde5e81e4,  // efivarfs
    0xf97cff8c,  // selinuxfs
    0x43415d53,  // smackfs
    0x42494e4d,  // binfmt_misc
    0x65735543,  // fusectl
};

bool on_kernel_file_system(int descriptor) {
  struct statfs facts {};
  if (::fstatfs(descriptor, &facts) != 0) return false;
  const auto type = static_cast<std::uint32_t>(facts.f_type);
  return std::find(std::begin(kKernelFileSystems), std::end(kKernelFileSystems), type) !=
         std::end(kKernelFileSystems);
}
#else
bool on_kernel_file_system(int) { return false; }
#endif

}  // namespace

std::optional<FileFacts> file_facts(Descriptor descriptor) {
  struct stat facts {};
  if (::fstat(descriptor, &facts) != 0) return std::nullopt;
  FileFacts info;
  info.volume = static_cast<std::uint64_t>(facts.st_dev);
  info.index = static_cast<std::uint64_t>(facts.st_ino);
  info.is_directory = S_ISDIR(facts.st_mode);
  info.is_regular = S_ISREG(facts.st_mode);
  info.is_terminal = S_ISCHR(facts.st_mode) && ::isatty(descriptor) == 1;
  info.reading_has_effects = S_ISCHR(facts.st_mode) || on_kernel_file_system(descriptor);
  info.size = static_cast<std::uint64_t>(facts.st_size);
  return info;
}

std::ptrdiff_t read_some(Descriptor descriptor, char* buffer, std::size_t size) {
  return retried_when_interrupted([&] { return ::read(descriptor, buffer, size); });
}

namespace {

// A descriptor in non-blocking mode answers EAGAIN while its reader is behind; the bytes are
// still wanted, so wait until it can take them.
bool wait_until_writable(Descriptor descriptor) {
  pollfd ready{descriptor, POLLOUT, 0};
  return retried_when_interrupted([&] { return ::poll(&ready, 1, -1); }) >= 0;
}

// What is left after a first write that did not take everything: a short write, a descriptor
// that is not ready, an interrupted call or a failure. Kept out of line, so that the common case
// stays a call and a comparison.
[[gnu::noinline]] bool write_rest(Descriptor descriptor, std::string_view bytes, ssize_t written) {
  for (;;) {
    const bool not_ready = written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      if (bytes.empty()) return true;
    } else if (not_ready) {
      if (!wait_until_writable(descriptor)) return false;
    } else if (written == 0 || errno != EINTR) {
      return false;  // a failure, or a device that takes nothing and would be asked for ever
    }
    written = ::write(descriptor, bytes.data(), bytes.size());
  }
}

}  // namespace

bool write_all(Descriptor descriptor, std::string_view bytes) {
  // Nearly always the whole line goes in one call.
  const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
  if (written == static_cast<ssize_t>(bytes.size())) return true;
  return write_rest(descriptor, bytes, written);
}

bool is_character_console(Descriptor) { return false; }

bool write_console_text(Descriptor descriptor, std::string_view text) {
  return write_all(descriptor, text);
}

bool close_descriptor(Descriptor descriptor) { return ::close(descriptor) == 0; }

void make_directory(const std::string& name) {
  static_cast<void>(retried_when_interrupted([&] { return ::mkdir(name.c_str(), 0777); }));
}

bool replace_file(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& name) {
  return retried_when_interrupted([&] { return ::unlink(name.c_str()); }) == 0;
}

bool remove_empty_folder(const std::string& name) {
  return retried_when_interrupted([&] { return ::rmdir(name.c_str()); }) == 0;
}

bool change_working_directory(const std::string& name) { return ::chdir(name.c_str()) == 0; }

ReopenedStandardFiles prepare_process() {
  bool closed[3] = {false, false, false};
  for (Descriptor standard = 0; standard <= 2; ++standard) {
    if (::fcntl(standard, F_GETFD) != -1 || errno != EBADF) continue;
    closed[standard] = true;
    // The lowest free descriptor is the closed one.
    const Descriptor null_device = ::open("/dev/null", O_RDWR);
    if (null_device >= 0 && null_device != standard) {
      ::dup2(null_device, standard);
      ::close(null_device);
    }
  }
  // A console reader that goes away, and a file that reaches the size limit, make the write
  // fail instead of ending the process.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  return {closed[0], closed[1], closed[2]};
}

#endif

}  // namespace vuq::platform
