// The files of the pass runs in the temporary directory.  A run takes a
// slot: files for its standard output and error, which nerak holds open and
// the child writes from offset 0 on (the shared file offset then tells how
// much it wrote), and a record file the run appends its module to (pass1
// -sa), read from where it ended before, and a finding channel file (-J).  Nothing is truncated or removed
// between runs, since on some file systems freeing blocks costs more than
// the run itself; the temporary directory goes as a whole at the end.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "nerak/temp_dir.h"

namespace nerak {

struct run_slot {
    int out_fd = -1, err_fd = -1;
    std::string record_path;
    off_t record_start = 0;  // where the current run's module begins
    std::string channel_path;  // the run's -J file, new for each run
    off_t channel_start = 0;
};

class run_slots {
public:
    explicit run_slots(const temp_dir& dir) : dir_(dir) {}
    ~run_slots();
    run_slots(const run_slots&) = delete;
    run_slots& operator=(const run_slots&) = delete;

    // A free slot, ready for a run; reports and ends the run when its files
    // cannot be made.
    int take();
    void give_back(int slot) { free_.push_back(slot); }
    const run_slot& operator[](int slot) const { return slots_[size_t(slot)]; }

    // What the run in the slot wrote.
    std::string output(int slot) const;
    std::string errors(int slot) const;
    std::string records(int slot) const;
    std::string channel(int slot) const;

private:
    const temp_dir& dir_;
    std::vector<run_slot> slots_;
    std::vector<int> free_;
    int runs_ = 0;
};

}  // namespace nerak
