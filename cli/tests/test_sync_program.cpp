// The copy as a user runs it: tarvik sync and tarvik apply through the
// program's own entry (cli::run) over small trees, their lines, exit codes
// and what they leave on disk.  The same cases run natively and, in the
// Windows build, as tarvik.exe's code under Wine, where names ignore case.
#include "cli/cli.h"
#include "console_text.h"
#include "json_reader.h"
#include "platform/platform.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using console_text::Lines;
using test_tree::TempTree;

constexpr int64_t kWritten = 1600000000;  // 2020-09-13
constexpr int64_t kLater = 1672574400;    // 2023-01-01

const bool kWindows = platform::path_separator() == '\\';

using console_text::file_bytes;
using console_text::lines_of;

// A plan's path as the program shows it: the system's separator.
std::string shown(std::string path) {
    if (kWindows) std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

struct Ran {
    int code = -1;
    Lines out, err;
    std::string raw_out;
    bool err_says(const std::string &text) const {
        for (const std::string &line : err)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

std::string joined(const Lines &lines) {
    std::string text;
    for (const std::string &line : lines) text += line + "\n";
    return text;
}

// Runs one command line through the program's entry, its two streams
// caught in files.
class Tarvik {
public:
    Ran run(const std::vector<std::string> &args) {
        const fs::path out = scratch_.root() / "out", err = scratch_.root() / "err";
        cli::Console console;
        console.out = std::fopen(out.string().c_str(), "wb");
        console.err = std::fopen(err.string().c_str(), "wb");
        Ran ran;
        if (!console.out || !console.err) return ran;
        ran.code = cli::run(args, console);
        std::fclose(console.out);
        std::fclose(console.err);
        ran.raw_out = file_bytes(out);
        ran.out = lines_of(ran.raw_out);
        ran.err = lines_of(file_bytes(err));
        return ran;
    }
    std::string path(const std::string &name) const { return (scratch_.root() / name).string(); }

private:
    TempTree scratch_;
};

// A master and a slave below one scratch directory.
struct Pair {
    TempTree tree;
    fs::path master = tree.root() / "m", slave = tree.root() / "s";
    Pair() {
        fs::create_directory(master);
        fs::create_directory(slave);
    }
    void write(const fs::path &root, const std::string &relative, const std::string &bytes, int64_t when) {
        const fs::path path = root / fs::u8path(relative);
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        ASSERT_TRUE(platform::set_file_times(path.string().c_str(), when, when));
    }
    void on_master(const std::string &relative, const std::string &bytes, int64_t when = kWritten) {
        write(master, relative, bytes, when);
    }
    void on_slave(const std::string &relative, const std::string &bytes, int64_t when = kWritten) {
        write(slave, relative, bytes, when);
    }
    std::vector<std::string> command(const char *name, const Lines &options) const {
        std::vector<std::string> args{name, master.string(), slave.string()};
        args.insert(args.end(), options.begin(), options.end());
        return args;
    }
};

// Every file and directory of a tree with its bytes: what a refused run
// must leave exactly as it was.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const fs::path &root) {
    Snapshot files;
    std::error_code failed;
    if (!fs::is_directory(root, failed)) return files;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        files[relative] = entry.is_directory() ? "<dir>" : file_bytes(entry.path());
    }
    return files;
}

// The slave's files, the copy's own names at its top left out.
Snapshot slave_files(const Pair &pair) {
    Snapshot files = snapshot(pair.slave);
    for (auto at = files.begin(); at != files.end();)
        at = at->first.rfind(".tarvik-", 0) == 0 ? files.erase(at) : std::next(at);
    return files;
}

// Two trees that differ in every way a copy acts on, in update mode:
//   same.txt      equal
//   new.txt       master only: COPY
//   sub/deep.txt  master only, in a directory the slave lacks: MKDIR, COPY
//   changed.txt   other bytes on the master, written later: UPDATE
//   extra.txt     slave only: left alone (DELETE with --mirror)
void differing(Pair &p) {
    p.on_master("same.txt", "same");
    p.on_slave("same.txt", "same");
    p.on_master("new.txt", "new");
    p.on_master("sub/deep.txt", "deep");
    p.on_master("changed.txt", "changed on the master", kLater);
    p.on_slave("changed.txt", "old");
    p.on_slave("extra.txt", "extra");
}

// The master holds one file; the slave that file and three more.
void three_to_delete(Pair &p) {
    p.on_master("kept.txt", "kept");
    p.on_slave("kept.txt", "kept");
    for (const char *name : {"x1.txt", "x2.txt", "x3.txt"}) p.on_slave(name, name);
}

enum class After {
    Untouched,     // the slave's bytes as they were
    SlaveIsMaster, // every master file on the slave with its bytes; the rest as the mode says
    Equal,         // a compare of the two finds no difference
};

struct Case {
    const char *what;
    std::function<void(Pair &)> trees;
    Lines options;
    int code;
    Lines out;            // sorted; a line ending in '*' matches any line it begins
    const char *err_says; // "" for nothing in particular
    After after;
    bool native_only = false;  // names Windows does not allow
};

bool lines_match(Lines got, Lines want) {
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    if (got.size() != want.size()) return false;
    for (size_t n = 0; n < got.size(); ++n) {
        const std::string &w = want[n];
        if (!w.empty() && w.back() == '*' ? got[n].rfind(w.substr(0, w.size() - 1), 0) != 0 : got[n] != w)
            return false;
    }
    return true;
}

// Whether the slave now holds every master file with the master's bytes.
bool holds_master(const Pair &pair) {
    const Snapshot master = snapshot(pair.master), slave = slave_files(pair);
    for (const auto &file : master) {
        const auto found = slave.find(file.first);
        if (found == slave.end() || found->second != file.second) return false;
    }
    return true;
}

TEST(SyncProgram, PlansRefusalsAndAppliesOverSmallTrees) {
    const std::vector<Case> cases = {
        {"nothing to do", [](Pair &p) { p.on_master("a.txt", "a"); p.on_slave("a.txt", "a"); }, {}, 0, {}, "",
         After::Untouched},
        {"a plan is only printed", differing, {}, 1,
         {"MKDIR   sub", "COPY    new.txt", "COPY    " + shown("sub/deep.txt"), "UPDATE  changed.txt"}, "2 copies (7 bytes)",
         After::Untouched},
        {"a newer slave file is skipped, and a SKIP alone is nothing to do",
         [](Pair &p) { p.on_master("a.txt", "old", kWritten); p.on_slave("a.txt", "newer", kLater); }, {}, 0,
         {"SKIP    a.txt  (*"}, "", After::Untouched},
        {"a newer slave file replaced when told",
         [](Pair &p) { p.on_master("a.txt", "old", kWritten); p.on_slave("a.txt", "newer", kLater); },
         {"--overwrite-newer"}, 1, {"UPDATE  a.txt  (replaces a newer file)"}, "", After::Untouched},
        {"--mirror lists the deletions", differing, {"--mirror", "--max-delete=5"}, 1,
         {"MKDIR   sub", "COPY    new.txt", "COPY    " + shown("sub/deep.txt"), "UPDATE  changed.txt",
          "DELETE  extra.txt"},
         "", After::Untouched},
        {"--apply makes the slave hold the master", differing, {"--apply"}, 0,
         {"MKDIR   sub", "COPY    new.txt", "COPY    " + shown("sub/deep.txt"), "UPDATE  changed.txt"}, "4 done (28 bytes)",
         After::SlaveIsMaster},
        {"--mirror --no-backup --apply makes the trees equal", differing, {"--mirror", "--no-backup", "--apply"}, 0,
         {"MKDIR   sub", "COPY    new.txt", "COPY    " + shown("sub/deep.txt"), "UPDATE  changed.txt",
          "DELETE  extra.txt"},
         "", After::Equal},
        {"an empty master with --mirror is refused", [](Pair &p) { p.on_slave("a.txt", "a"); p.on_slave("b.txt", "b"); },
         {"--mirror", "--apply"}, 2, {"DELETE  a.txt", "DELETE  b.txt"}, "refused: ", After::Untouched},
        {"a missing master with --mirror is refused",
         [](Pair &p) { fs::remove(p.master); p.on_slave("a.txt", "a"); }, {"--mirror", "--apply"}, 2, {"DELETE  a.txt"},
         "refused: ", After::Untouched},
        {"deletions above the limit are refused before any change", three_to_delete,
         {"--mirror", "--max-delete=2", "--apply"}, 2, {"DELETE  x1.txt", "DELETE  x2.txt", "DELETE  x3.txt"},
         "refused: ", After::Untouched},
        {"--force lifts the limit and says so, with --quiet too", three_to_delete, {"--mirror", "--max-delete=2", "--apply", "--force", "-q"},
         0, {"DELETE  x1.txt", "DELETE  x2.txt", "DELETE  x3.txt"}, "limit lifted by --force: ",
         After::SlaveIsMaster},
        {"names that would forge a line are quoted",
         [](Pair &p) {
             p.on_master("a\nb.txt", "x");
             p.on_master("e\033[2J.txt", "y");
             p.on_slave("other.txt", "an empty slave is refused");
         },
         {}, 1,
         {"COPY    \"a\\nb.txt\"", "COPY    \"e\\033[2J.txt\""}, "", After::Untouched, true},
    };
    for (const Case &c : cases) {
        if (c.native_only && kWindows) continue;
        SCOPED_TRACE(c.what);
        Pair pair;
        c.trees(pair);
        const Snapshot before = snapshot(pair.slave);
        Tarvik tarvik;
        const Ran ran = tarvik.run(pair.command("sync", c.options));
        EXPECT_EQ(ran.code, c.code) << joined(ran.err);
        // With --apply the plan's lines come first, then a line for each
        // action not done: none here.
        EXPECT_TRUE(lines_match(ran.out, c.out)) << joined(ran.out);
        if (*c.err_says) {
            EXPECT_TRUE(ran.err_says(c.err_says)) << joined(ran.err);
        }
        switch (c.after) {
        case After::Untouched: EXPECT_EQ(snapshot(pair.slave), before); break;
        case After::SlaveIsMaster: {
            EXPECT_TRUE(holds_master(pair));
            const Ran again = tarvik.run(pair.command("sync", c.options));
            EXPECT_EQ(again.code, 0) << joined(again.out) << joined(again.err);
            EXPECT_EQ(again.out, Lines{}) << "the second run has nothing to do";
            break;
        }
        case After::Equal: {
            const Ran compared = tarvik.run(pair.command("compare", {}));
            EXPECT_EQ(compared.code, 0) << joined(compared.out);
            break;
        }
        }
    }
}

// A plan written for review is applied later, exactly; a plan file that
// changed on disk is refused whole, nothing done.
TEST(SyncProgram, APlanFileIsAppliedLaterAndRefusedWhenChanged) {
    Pair pair;
    differing(pair);
    Tarvik tarvik;
    const std::string plan = tarvik.path("copy.plan");
    const Snapshot before = snapshot(pair.slave);
    const Ran planned = tarvik.run(pair.command("sync", {"--plan=" + plan}));
    ASSERT_EQ(planned.code, 1) << joined(planned.err);
    EXPECT_EQ(snapshot(pair.slave), before) << "writing a plan changes nothing";

    const std::string bytes = file_bytes(plan);
    ASSERT_GT(bytes.size(), 16u);
    for (const size_t at : {bytes.size() / 2, bytes.size() - 1}) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        const std::string changed = tarvik.path("changed.plan");
        std::ofstream(changed, std::ios::binary) << damaged;
        const Ran refused = tarvik.run({"apply", changed});
        EXPECT_EQ(refused.code, 2) << "byte " << at;
        EXPECT_TRUE(refused.err_says("changed.plan")) << joined(refused.err);
        EXPECT_EQ(snapshot(pair.slave), before);
    }
    const Ran missing = tarvik.run({"apply", tarvik.path("no.plan")});
    EXPECT_EQ(missing.code, 2);

    const Ran applied = tarvik.run({"apply", plan});
    EXPECT_EQ(applied.code, 0) << joined(applied.out) << joined(applied.err);
    EXPECT_EQ(applied.out, Lines{});
    EXPECT_TRUE(holds_master(pair));
    EXPECT_EQ(tarvik.run(pair.command("sync", {})).code, 0);

    // A refused plan is never written, so never applied by mistake later.
    fs::remove_all(pair.master);
    fs::create_directory(pair.master);
    const std::string refused_plan = tarvik.path("refused.plan");
    EXPECT_EQ(tarvik.run(pair.command("sync", {"--mirror", "--plan=" + refused_plan})).code, 2);
    EXPECT_FALSE(fs::exists(refused_plan));
}

// A source that changed after the plan is left alone and named, and the run
// is no success; the other actions go on.
TEST(SyncProgram, ASourceChangedBetweenPlanAndApplyIsReportedChanged) {
    Pair pair;
    pair.on_master("moved.txt", "planned");
    pair.on_master("other.txt", "other");
    pair.on_master("kept.txt", "kept");
    pair.on_slave("kept.txt", "kept");
    Tarvik tarvik;
    const std::string plan = tarvik.path("copy.plan");
    ASSERT_EQ(tarvik.run(pair.command("sync", {"--plan=" + plan})).code, 1);
    pair.on_master("moved.txt", "grown since the plan", kLater);
    const Ran applied = tarvik.run({"apply", plan});
    EXPECT_EQ(applied.code, 2);
    ASSERT_EQ(applied.out.size(), 1u) << joined(applied.out);
    EXPECT_EQ(applied.out[0].rfind("CHANGED   moved.txt  (COPY", 0), 0u) << applied.out[0];
    EXPECT_FALSE(fs::exists(pair.slave / "moved.txt"));
    EXPECT_EQ(file_bytes(pair.slave / "other.txt"), "other");
}


// A slave file another program holds open: on Windows it cannot be
// renamed over (the holder shares no deletion), and the update fails with
// its cause, the file whole, the rest of the plan done; POSIX lets the
// rename through.  Either way the target is one version whole, and a run
// after the holder let go finishes.
TEST(SyncProgram, AFileHeldOpenIsReplacedWholeOrLeftWholeAndNamed) {
    Pair pair;
    pair.on_master("held.txt", "the master's new bytes", kLater);
    pair.on_slave("held.txt", "old");
    pair.on_master("free.txt", "free");
    pair.on_slave("other.txt", "a slave with files");
    Tarvik tarvik;
    const std::string held = (pair.slave / "held.txt").string();
    const int32_t holder = platform::file_open(held.c_str(), platform::OpenMode::Read);
    ASSERT_GE(holder, 0);
    const Ran applied = tarvik.run(pair.command("sync", {"--apply"}));
    platform::file_close(holder);
    EXPECT_EQ(file_bytes(pair.slave / "free.txt"), "free") << joined(applied.out) << joined(applied.err);
    if (applied.code == 0) {
        EXPECT_FALSE(kWindows) << "Windows renamed over a file held open";
        EXPECT_EQ(file_bytes(pair.slave / "held.txt"), "the master's new bytes");
    } else {
        EXPECT_EQ(applied.code, 2);
        // The plan's lines, then one line for the action not done.
        ASSERT_FALSE(applied.out.empty());
        EXPECT_EQ(applied.out.back().rfind("FAILED    held.txt  (UPDATE: ", 0), 0u) << joined(applied.out);
        EXPECT_EQ(std::count_if(applied.out.begin(), applied.out.end(),
                                [](const std::string &line) { return line.rfind("FAILED", 0) == 0; }),
                  1) << joined(applied.out);
        EXPECT_EQ(file_bytes(pair.slave / "held.txt"), "old");
        EXPECT_EQ(tarvik.run(pair.command("sync", {"--apply"})).code, 0);
        EXPECT_EQ(file_bytes(pair.slave / "held.txt"), "the master's new bytes");
    }
    EXPECT_EQ(tarvik.run(pair.command("sync", {})).code, 0) << "nothing left to do";
}
// Every --format=json line is one strict object, whatever bytes a name
// holds; a name that is no UTF-8 has its exact bytes in path_bytes.
TEST(SyncProgram, JsonLinesAreStrictWhateverTheNames) {
    Pair pair;
    pair.on_master("plain.txt", "p", kLater);
    pair.on_slave("plain.txt", "q");
    // Names are UTF-8 natively; tarvik.exe's are in the system's code page.
    const std::string odd = kWindows ? "odd name #1 & 'q'.txt" : "caf\xc3\xa9 #1.txt";
    pair.on_master(odd, "c");
    if (!kWindows) {
        pair.on_master("quote\"and\\.txt", "q");
        pair.on_master("tab\tand\nline.txt", "t");
        pair.on_master("latin\xe9.txt", "l");
    }
    Tarvik tarvik;
    const Ran ran = tarvik.run(pair.command("sync", {"--format=json"}));
    EXPECT_EQ(ran.code, 1);
    ASSERT_EQ(ran.out.size(), kWindows ? 2u : 5u) << joined(ran.out);
    bool raw_name_seen = false;
    std::vector<std::string> paths;
    for (const std::string &line : ran.out) {
        json_test::Json object;
        ASSERT_TRUE(json_test::JsonReader(line).read(&object)) << line;
        const json_test::Json *action = object.member("action"), *path = object.member("path");
        ASSERT_TRUE(action && path) << line;
        EXPECT_TRUE(action->text == "COPY" || action->text == "UPDATE") << line;
        paths.push_back(path->text);
        ASSERT_TRUE(object.member("source")) << line;
        if (action->text == "UPDATE") {
            ASSERT_TRUE(object.member("target")) << line;
            EXPECT_EQ(object.member("target")->member("size")->number, 1u);
            EXPECT_EQ(object.member("source")->member("time")->number, static_cast<uint64_t>(kLater));
        }
        if (const json_test::Json *bytes = object.member("path_bytes")) {
            EXPECT_EQ(bytes->text, "bGF0aW7pLnR4dA==") << "latin\\xe9.txt in base64";
            raw_name_seen = true;
        }
    }
    EXPECT_EQ(raw_name_seen, !kWindows);
    EXPECT_NE(std::find(paths.begin(), paths.end(), odd), paths.end());
    if (!kWindows) {
        EXPECT_NE(std::find(paths.begin(), paths.end(), "tab\tand\nline.txt"), paths.end()) << "names kept exact";
    }
}

// Where the slave's names ignore case (Windows, and Wine), a name that
// differs in case only is one rename: never a copy and a delete.
TEST(SyncProgram, ACaseOnlyDifferenceIsOneRenameWhereNamesIgnoreCase) {
    if (!kWindows) GTEST_SKIP() << "this file system tells Foo.txt from foo.txt";
    Pair pair;
    pair.on_master("Foo.txt", "same bytes");
    pair.on_slave("foo.txt", "same bytes");
    Tarvik tarvik;
    const Ran planned = tarvik.run(pair.command("sync", {"--mirror"}));
    EXPECT_EQ(planned.out, Lines{"CASE    Foo.txt  (from foo.txt)"});
    EXPECT_EQ(planned.code, 1);
    const Ran applied = tarvik.run(pair.command("sync", {"--mirror", "--apply"}));
    EXPECT_EQ(applied.code, 0) << joined(applied.out) << joined(applied.err);
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(pair.slave))
        if (entry.path().filename().string().rfind(".tarvik-", 0) != 0) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Foo.txt"});
    EXPECT_FALSE(fs::exists(pair.slave / ".tarvik-backup")) << "a rename replaces nothing";
}

}  // namespace
