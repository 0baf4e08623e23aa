// File-name helpers that read DOS names (backslash, slash and colon
// separate) and write Linux ones ('/' separates), and opening DOS names on a
// Linux file system.
#pragma once
#include <string>

// Parts of the last split_path: directory with its trailing '/', name
// (at most 127 characters), extension with its dot (at most 5 characters).
extern std::string split_dir;
extern std::string split_name;
extern std::string split_ext;

void split_path(std::string& path);
std::string merge_path(const char* dir, const char* name, const char* ext);
const char* find_extension(const char* name);       // the dot, or null
const char* find_last_separator(const char* name);  // last \ / or :, or null
void replace_char(char* s, char from, char to);
// A name that starts at a root: '\', '/' or a drive letter and ':'.
bool is_absolute_path(const char* name);

// open(2) for a DOS name: '\' becomes '/', and when the exact name does not
// exist each path component is matched case-insensitively.  Read-only opens
// remember the directories scanned and the names that failed, for the run.
// On failure errno tells why: ENOENT or ENOTDIR for a name that is not
// there (a directory too), anything else (EMFILE, EACCES, ...) for one that
// may be but could not be opened.
int dos_open(const char* name, int flags, int mode = 0);
// The same, also giving the name that was opened (with '/' and the case
// found on disk), which an editor or compiler can open again.
int dos_open_as(const char* name, int flags, int mode, std::string* opened);
// What the read-only opens of this run found for name: 1 it opened (and
// *opened is the name dos_open_as gave), 0 it did not, -1 not tried.
int dos_open_known(const char* name, std::string* opened);
// Forgets the directory listings and failed names dos_open remembered for
// the run (a new run, or files that were created meanwhile).
void forget_open_lookups();
// Changes whenever forget_open_lookups runs: what a caller learnt from
// dos_open_known holds while this stays the same.
unsigned open_lookups_generation();

// What keeps the file open at fd from being read whole as a configuration
// file of at most limit bytes: "is not a regular file", "is larger than N
// MiB", or null when nothing does (the null device passes, as an empty
// file).  Open it with O_NONBLOCK: a FIFO with no writer would block the
// open.
const char* bounded_file_problem(int fd, unsigned long limit);
