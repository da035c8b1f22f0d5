#include "walk/listing_ahead.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

namespace walk {

namespace {

// Listed entries the helpers may hold ready before a directory before they
// wait for the walk to catch up: about a megabyte.  Since they list in the
// walk's order, a few thousand keep the walk's thread from waiting.  All
// entries ready, those listed far ahead too, stay under a few megabytes,
// however large the tree.
constexpr size_t kEntriesReady = 1 << 12;
constexpr size_t kMostEntriesReady = 8 * kEntriesReady;
// Entries of one directory listed at a time.
constexpr size_t kPiece = 4096;
// Past about seven the helpers mostly wait on each other and on the
// system's locks of the directories they list.
constexpr unsigned kMostHelpers = 7;

bool is_dot_entry(const std::string &name) { return name == "." || name == ".."; }

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A link whose target cannot be reached: opening it tells a loop of links
// from a target that is gone (asked only of such links, which are rare).
bool leads_round(const std::string &path) {
    const int32_t opened = platform::file_open(path.c_str(), platform::OpenMode::Read);
    if (opened >= 0) platform::file_close(opened);
    return opened == -platform::kNameNotResolvedError;
}

// Not listed yet, nor given back by a helper.
bool waiting_for_helper(const ListedDirectory &directory) {
    return directory.state == ListedDirectory::State::Waiting && !directory.given_back;
}

}  // namespace

bool stop_requested(const WalkOptions &options) {
    return options.stop && options.stop->load(std::memory_order_relaxed);
}

unsigned listing_helpers_for(unsigned processors, unsigned walks_at_once) {
    const unsigned share = processors / std::max(walks_at_once, 1u);
    // One helper alone only hands each listing over to the walk's thread,
    // which then waits for it: slower than listing on that thread itself.
    if (share < 3) return 0;
    return std::min(share - 1, kMostHelpers);
}

unsigned default_listing_helpers(unsigned walks_at_once) {
    return listing_helpers_for(std::thread::hardware_concurrency(), walks_at_once);
}

ListingAhead::ListingAhead(const WalkOptions &options, unsigned helpers)
    : options_(options), budget_(kEntriesReady, kMostEntriesReady) {
    for (unsigned n = 0; n < helpers; ++n) {
        try {
            helpers_.emplace_back([this] { serve(); });
        } catch (const std::system_error &) {
            break;  // fewer helpers; the walk's thread lists what they do not
        }
    }
}

ListingAhead::~ListingAhead() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread &helper : helpers_) helper.join();
}

std::shared_ptr<ListedDirectory> ListingAhead::top(const std::string &path, int depth) {
    auto directory = std::make_shared<ListedDirectory>();
    directory->path = path;
    directory->depth = depth;
    platform::FileIdentity identity;
    if (platform::directory_identity(path, identity)) directory->on_path.push_back(identity);
    return directory;
}

void ListingAhead::take(const std::shared_ptr<ListedDirectory> &wanted) {
    ListedDirectory &directory = *wanted;
    std::unique_lock<std::mutex> hold(lock_);
    // With helpers the walk's thread only waits: it has the entries to hand
    // out, and a helper takes the directory it waits for before any other.
    // It lists here the top, which no helper was offered, and a directory a
    // helper gave back.
    if (!helpers_.empty() && directory.offered && directory.state != ListedDirectory::State::Listed) {
        wanted_ = wanted;
        if (directory.state == ListedDirectory::State::Waiting) work_.notify_one();
        done_.wait(hold, [&] {
            return directory.state == ListedDirectory::State::Listed || directory.given_back;
        });
        wanted_ = nullptr;
    }
    if (directory.state == ListedDirectory::State::Listed) {
        if (!directory.counted_ready) return;
        // Taken: room for the helpers to list more ahead.
        budget_.taken(directory.walk_order);
        directory.counted_ready = false;
        if (budget_.held_back()) {
            const std::shared_ptr<ListedDirectory> next = first_to_list();
            if (next && budget_.room_again(next->walk_order)) work_.notify_all();
        }
        return;
    }
    directory.state = ListedDirectory::State::Listing;
    hold.unlock();
    list_piece(directory);
    hold.lock();
    directory.state = ListedDirectory::State::Listed;
    offer_subdirectories(directory);
}

bool ListingAhead::take_next_piece(ListedDirectory &directory) {
    directory.entries_listed += static_cast<uint32_t>(directory.entries.size());
    std::vector<ListedEntry>().swap(directory.entries);
    if (!directory.rest) return false;
    list_piece(directory);
    std::lock_guard<std::mutex> hold(lock_);
    offer_subdirectories(directory);
    return true;
}

void ListingAhead::offer_subdirectories(ListedDirectory &directory) {
    if (helpers_.empty()) return;
    size_t offered = 0;
    for (ListedEntry &entry : directory.entries) {
        if (!entry.child) continue;
        entry.child->offered = true;
        to_list_.push(entry.child);
        ++offered;
    }
    for (size_t n = 0; n < offered && n < helpers_.size(); ++n) work_.notify_one();
}

// The next directory for a helper: the one the walk waits for, else the
// first the walk will enter of those offered, while not too many entries are
// ready before it.  Every other directory offered comes after that one, so
// when it may not be listed none may.
std::shared_ptr<ListedDirectory> ListingAhead::next_to_list() {
    if (wanted_ && waiting_for_helper(*wanted_)) return wanted_;
    std::shared_ptr<ListedDirectory> directory = first_to_list();
    if (!directory || !budget_.may_list(directory->walk_order)) return nullptr;
    to_list_.pop();
    return directory;
}

// Drops the directories the walk listed itself before any helper came to them.
std::shared_ptr<ListedDirectory> ListingAhead::first_to_list() {
    while (!to_list_.empty() && !waiting_for_helper(*to_list_.top())) to_list_.pop();
    return to_list_.empty() ? nullptr : to_list_.top();
}

void ListingAhead::serve() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        std::shared_ptr<ListedDirectory> directory;
        work_.wait(hold, [&] { return stopping_ || (directory = next_to_list()) != nullptr; });
        if (stopping_) return;
        directory->state = ListedDirectory::State::Listing;
        hold.unlock();
        bool whole = true;
        try {
            list_piece(*directory);
        } catch (const std::bad_alloc &) {
            whole = false;
        }
        hold.lock();
        if (whole) {
            directory->state = ListedDirectory::State::Listed;
            directory->counted_ready = true;
            budget_.listed(directory->walk_order, directory->entries.size());
            offer_subdirectories(*directory);
        } else {
            // No memory here: the walk's thread lists it when it comes.
            std::vector<ListedEntry>().swap(directory->entries);
            directory->rest.reset();
            directory->state = ListedDirectory::State::Waiting;
            directory->given_back = true;
        }
        if (wanted_ == directory) done_.notify_one();
    }
}

// Lists the next piece of a directory, opening it for the first.
void ListingAhead::list_piece(ListedDirectory &directory) const {
    directory.entries.clear();
    if (!directory.rest) {
        directory.rest = std::make_unique<platform::DirListing>(directory.path);
        directory.opened = directory.rest->is_open();
    }
    platform::DirEntry entry;
    std::string path;
    bool more = directory.opened;
    while (more && directory.entries.size() < kPiece) {
        more = !stop_requested(options_) && directory.rest->next(entry);
        if (!more || is_dot_entry(entry.name) || left_out_here(directory, entry.name)) continue;
        directory.entries.push_back(verdict(directory, std::move(entry), path));
        entry = platform::DirEntry();
    }
    if (!more) directory.rest.reset();
}

// The top directory alone has no place in a walk order.
bool ListingAhead::left_out_here(const ListedDirectory &directory, const std::string &name) const {
    if (options_.left_out_at_top.empty() || !directory.walk_order.empty()) return false;
    for (const std::string &own : options_.left_out_at_top)
        if (own.size() == name.size() &&
            std::equal(own.begin(), own.end(), name.begin(), [](char a, char b) { return ascii_upper(a) == ascii_upper(b); }))
            return true;
    return false;
}

// What the walk does with one entry: the rules of WalkDirectory.
ListedEntry ListingAhead::verdict(const ListedDirectory &directory, platform::DirEntry &&entry,
                                  std::string &path) const {
    ListedEntry listed;
    join_path_into(path, directory.path, entry.name, options_.separator);
    const bool is_directory = entry.is_directory;
    listed.entry = std::move(entry);
    platform::DirEntry &e = listed.entry;
    if (e.name_unusable) {
        listed.lost = is_directory ? &WalkCounts::directories_unreadable : &WalkCounts::names_unusable;
        return listed;
    }
    if (!platform::path_fits(path)) {
        listed.lost = is_directory ? &WalkCounts::directories_unreadable : &WalkCounts::paths_too_long;
        return listed;
    }
    if (!e.has_status) {
        e.status = platform::path_status(path.c_str());
        e.has_status = true;
    }
    switch (e.status.kind) {
    case platform::PathKind::Directory:
        listed.to_sink = options_.add_directories;
        if (!options_.recurse) break;
        // Entered unless it lies below the depth limit, leads through a
        // link, or leads back onto the path being walked.
        if (directory.depth - 1 <= 0) {
            listed.lost = &WalkCounts::directories_too_deep;
        } else if (e.is_link) {
            listed.lost = &WalkCounts::links_to_directories;
        } else {
            if (!e.has_identity) e.has_identity = platform::directory_identity(path, e.identity);
            const auto &on_path = directory.on_path;
            if (e.has_identity && std::find(on_path.begin(), on_path.end(), e.identity) != on_path.end()) {
                listed.lost = &WalkCounts::directories_looping;
                break;
            }
            auto child = std::make_shared<ListedDirectory>();
            child->path = path;
            child->depth = directory.depth - 1;
            child->on_path = on_path;
            if (e.has_identity) child->on_path.push_back(e.identity);
            child->walk_order = directory.walk_order;
            child->walk_order.push_back(directory.entries_listed + static_cast<uint32_t>(directory.entries.size()));
            listed.child = std::move(child);
        }
        break;
    case platform::PathKind::Regular:
        listed.to_sink = options_.add_files;
        break;
    case platform::PathKind::Other:
        listed.lost = &WalkCounts::not_regular;  // neither file nor directory: not wanted
        break;
    case platform::PathKind::Failure:
        listed.lost = !e.is_link             ? &WalkCounts::entries_unreadable
                      : leads_round(path) ? &WalkCounts::links_looping
                                          : &WalkCounts::links_dangling;
        break;
    }
    return listed;
}

}  // namespace walk
