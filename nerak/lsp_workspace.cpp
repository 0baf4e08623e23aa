// The workspace's files and records.
#include "nerak/lsp_workspace.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace nerak {

namespace {

// The error_code overload makes a failed lookup return false instead of throwing.
bool regular(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Works on the text alone, so links are not resolved: "/a/./b/../c.c" becomes "/a/c.c". If the
// absolute path cannot be had, the given one is normalized as it is.
std::string absolute_normal(const std::string& path) {
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    return (ec ? fs::path(path) : abs).lexically_normal().string();
}

}  // namespace

void workspace::load(const std::string& root, const command_options& opts, std::vector<std::string>* problems) {
    root_ = root;
    command_options where = opts;
    if (where.inputs.empty() && !root.empty()) {
        std::string database;
        // The root's own database wins over the one in build; with neither, the root itself
        // becomes the input.
        for (const std::string& d : {root + "/compile_commands.json", root + "/build/compile_commands.json"})
            if (database.empty() && regular(d)) database = d;
        if (database.empty()) where.inputs.push_back({false, root, true});
        else where.inputs.push_back({true, database});
    }
    unit_list list = collect_units(where);
    problems->insert(problems->end(), list.problems.begin(), list.problems.end());
    // The queue holds indices into files_, so both are emptied together.
    files_.clear();
    queue_.clear();
    for (source_unit& u : list.units) {
        workspace_file f;
        // Must come before the move below, which may empty u.dir and u.path.
        f.path = absolute_normal(path_from(u.dir, u.path));
        f.unit = std::move(u);
        files_.push_back(std::move(f));
    }
    for (int i = 0; i < size(); i++) queue(i);
}

// Compares text exactly, so path must be absolute and normal, as load stores it.
int workspace::find(const std::string& path) const {
    for (size_t i = 0; i < files_.size(); i++)
        if (files_[i].path == path) return int(i);
    return -1;
}

// The root comes first, then the units' directories in file order, without repeats.
std::vector<std::string> workspace::directories() const {
    std::vector<std::string> dirs;
    std::set<std::string> seen;
    auto add = [&](const std::string& d) {
        if (!d.empty() && seen.insert(d).second) dirs.push_back(d);
    };
    add(root_);
    for (const workspace_file& f : files_)
        add(f.unit.dir.empty() ? fs::path(f.path).parent_path().string() : f.unit.dir);
    return dirs;
}

// An index already waiting keeps its place, but its file still becomes unchecked.
void workspace::queue(int i) {
    files_[size_t(i)].checked = false;
    if (std::find(queue_.begin(), queue_.end(), i) == queue_.end()) queue_.push_back(i);
}

// Taking an index leaves its file unchecked.
int workspace::next_queued() {
    if (queue_.empty()) return -1;
    int i = queue_.front();
    queue_.pop_front();
    return i;
}

// True when there are no files.
bool workspace::all_checked() const {
    return std::all_of(files_.begin(), files_.end(), [](const workspace_file& f) { return f.checked; });
}

std::string workspace::joined_records() const {
    std::string all;
    for (const workspace_file& f : files_) all += f.records;
    return all;
}

}  // namespace nerak
