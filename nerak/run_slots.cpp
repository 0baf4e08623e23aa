// Slot files of the pass runs.
#include "nerak/run_slots.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "nerak/exit_status.h"

namespace nerak {

namespace {

int open_slot_file(const std::string& path) {
    // Open for reading too, since nerak reads the child's text back through this same descriptor.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) fail("cannot create '%s': %s", path.c_str(), std::strerror(errno));
    return fd;
}

// The first n bytes of fd's file, from offset 'from'.
std::string read_range(int fd, off_t from, off_t to) {
    std::string data;
    // Also covers a failed lseek, whose -1 as the end gives an empty text.
    if (to <= from) return data;
    data.resize(size_t(to - from));
    size_t done = 0;
    while (done < data.size()) {
        // pread leaves the file offset alone; written() takes that offset as the length, so a
        // plain read would spoil it.
        ssize_t n = ::pread(fd, data.data() + done, data.size() - done, from + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    // Cuts off the unread part if the file ended early or a read failed.
    data.resize(done);
    return data;
}

// The offset, not the file's size, tells what this run wrote: after a run of 500 bytes, one of 120
// leaves the offset at 120, and the 380 old bytes behind it are not read.
std::string written(int fd) { return read_range(fd, 0, ::lseek(fd, 0, SEEK_CUR)); }

}  // namespace

run_slots::~run_slots() {
    for (auto& s : slots_) {
        if (s.out_fd >= 0) ::close(s.out_fd);
        if (s.err_fd >= 0) ::close(s.err_fd);
    }
}

int run_slots::take() {
    // Files are made only when no slot is free, so there are as many slots as were ever in use at
    // once.
    if (free_.empty()) {
        std::string base = dir_.file(std::to_string(slots_.size()));
        run_slot s;
        s.out_fd = open_slot_file(base + ".out");
        s.err_fd = open_slot_file(base + ".err");
        s.record_path = base + ".rec";
        slots_.push_back(s);
        free_.push_back(int(slots_.size() - 1));
    }
    int slot = free_.back();
    free_.pop_back();
    run_slot& s = slots_[size_t(slot)];
    ::lseek(s.out_fd, 0, SEEK_SET);
    ::lseek(s.err_fd, 0, SEEK_SET);
    struct stat st;
    // The record file grows from run to run: if earlier modules take 300 bytes, this run's begins
    // at 300. Before the first run there is no file, and it begins at 0.
    s.record_start = ::stat(s.record_path.c_str(), &st) == 0 ? st.st_size : 0;
    // Each run's channel is a file of its own, small, so that one slot's
    // runs together never make a file larger than one run's.
    s.channel_path = dir_.file(std::to_string(slot) + "-" + std::to_string(++runs_) + ".json");
    s.channel_start = 0;
    return slot;
}

std::string run_slots::output(int slot) const { return written(slots_[size_t(slot)].out_fd); }

std::string run_slots::errors(int slot) const { return written(slots_[size_t(slot)].err_fd); }

namespace {

std::string tail_of(const std::string& path, off_t start) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A run that ended before it made the file counts as having written nothing.
    if (fd < 0) return "";
    std::string data = read_range(fd, start, ::lseek(fd, 0, SEEK_END));
    ::close(fd);
    return data;
}

}  // namespace

std::string run_slots::records(int slot) const {
    const run_slot& s = slots_[size_t(slot)];
    return tail_of(s.record_path, s.record_start);
}

std::string run_slots::channel(int slot) const {
    const run_slot& s = slots_[size_t(slot)];
    return tail_of(s.channel_path, s.channel_start);
}

}  // namespace nerak
