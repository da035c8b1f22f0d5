// The program run on fixture trees, as a user runs it: its exit code, its
// standard output and its standard error.  The same cases run natively and,
// in the Windows build, with tarvik.exe under Wine.
#include "compare/crc.h"
#include "compare/directory_path.h"
#include "compare/file_tables.h"
#include "compare/filter_tables.h"
#include "compare/list_file.h"
#include "compare/list_files.h"
#include "compare/record_text.h"
#include "platform/platform.h"
#include "qrt32.h"
#include "tarvik_version.h"
#include "console_text.h"
#include "json_reader.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using console_text::Lines;
using test_tree::TempTree;

constexpr int64_t kWritten = 1600000000;         // 2020-09-13
constexpr int64_t kRewritten = kWritten + 3600;  // an hour later
constexpr int64_t kLater = 1672574400;           // 2023-01-01

// In double quotes, for the shell and for the Windows run-time alike: a
// backslash before the closing quote would escape it, so those are doubled.
std::string in_quotes(const std::string &text) {
    size_t trailing = 0;
    while (trailing < text.size() && text[text.size() - 1 - trailing] == '\\') ++trailing;
    return "\"" + text + std::string(trailing, '\\') + "\"";
}

using console_text::file_bytes;
using console_text::lines_of;

struct Ran {
    int code = -1;
    Lines out, err;
    std::string raw_out;  // standard output as written
};

// Runs the program with the arguments (already quoted), its two streams
// caught in files of a scratch directory.
class Program {
public:
    Ran run(const std::string &arguments) { return run_as("", arguments); }
    // The result dialog's fields, names compared without case: name, tab,
    // code, tab, directory.  The program writes names as found; here they
    // are taken in upper case, as the dialogs' tables keep them, so that a
    // case tells which files paired and what differs, whatever case each
    // side found them in (the case shown is tested on its own).
    Ran table(const std::string &arguments) {
        Ran ran = run(arguments + " --format=table --ignore-case");
        for (std::string &line : ran.out) {
            const size_t code = line.find('\t'), directory = line.rfind('\t');
            for (size_t at = 0; at < line.size(); ++at)
                if ((at < code || at > directory) && line[at] >= 'a' && line[at] <= 'z')
                    line[at] = static_cast<char>(line[at] - 'a' + 'A');
        }
        return ran;
    }
    // The same, the program started by `launcher` (a command and its options).
    Ran run_as(const std::string &launcher, const std::string &arguments) {
        const std::string out = path("out"), err = path("err");
        Ran ran;
        ran.code = platform::run_command(launcher + TARVIK_PROGRAM + " " + arguments + " > " + in_quotes(out) + " 2> " +
                                         in_quotes(err));
        ran.raw_out = file_bytes(out);
        ran.out = lines_of(ran.raw_out);
        ran.err = lines_of(file_bytes(err));
        return ran;
    }
    std::string path(const std::string &name) const { return (scratch_.root() / name).string(); }

private:
    TempTree scratch_;
};

// A file with the given bytes, last written (and accessed) at `when`.
void write_at(TempTree &tree, const std::string &relative, const std::string &bytes, int64_t when) {
    tree.file(relative, bytes);
    ASSERT_TRUE(platform::set_file_times((tree.root() / fs::path(relative).make_preferred()).string().c_str(), when, when));
}

// Master and slave differ in every way the compare knows:
//   same.txt     equal
//   time.txt     written an hour later on the slave          -T----
//   size.txt     longer on the slave, same time               --S--C (with CRCs)
//   content.txt  other bytes, same size and time              -----C (with CRCs)
//   gone.txt     master only                                  ---R--
//   fresh.txt    slave only                                   ---N--
//   moved.txt    Sub on the master, Other on the slave        ---R-- and ---N--
struct Trees {
    TempTree tree;
    std::string master, slave;
    Trees() : master((tree.root() / "m").string()), slave((tree.root() / "s").string()) {
        write_at(tree, "m/same.txt", "same file", kWritten);
        write_at(tree, "s/same.txt", "same file", kWritten);
        write_at(tree, "m/time.txt", "time", kWritten);
        write_at(tree, "s/time.txt", "time", kRewritten);
        write_at(tree, "m/size.txt", "size", kWritten);
        write_at(tree, "s/size.txt", "size grown", kWritten);
        write_at(tree, "m/content.txt", "123456789", kWritten);
        write_at(tree, "s/content.txt", "987654321", kWritten);
        write_at(tree, "m/gone.txt", "abc", kWritten);
        write_at(tree, "s/fresh.txt", "fresh", kWritten);
        write_at(tree, "m/Sub/moved.txt", "moved", kWritten);
        write_at(tree, "s/Other/moved.txt", "moved", kWritten);
    }
    std::string sides() const { return in_quotes(master) + " " + in_quotes(slave); }
};

// The directory a list stores for a path scanned with full paths: upper
// case, backslashes, no drive, a backslash at the end.
std::string stored(const std::string &path) {
    std::string form = platform::windows_form(path);
    if (form.size() >= 2 && form[1] == ':') form = form.substr(2);
    for (char &c : form)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return form.back() == '\\' ? form : form + "\\";
}

const Lines kEveryDifference = {
    "CONTENT.TXT\t-----C\t\\",   "GONE.TXT\t---R--\t\\", "MOVED.TXT\t---R--\t\\SUB\\", "SIZE.TXT\t--S--C\t\\",
    "TIME.TXT\t-T----\t\\",      "FRESH.TXT\t---N--\t\\", "MOVED.TXT\t---N--\t\\OTHER\\",
};

TEST(Program, ComparePrintsEachKindOfDifferenceOnce) {
    Trees trees;
    Program tarvik;
    const Ran ran = tarvik.table("compare --crc --relative " + trees.sides());
    EXPECT_EQ(ran.out, kEveryDifference) << "master findings in list order, then the new files";
    EXPECT_EQ(ran.err, Lines{});
    EXPECT_EQ(ran.code, 1);
}

// A path as this system shows it: as found on disk (tarvik.exe, which
// ignores case as Windows does, too), with the system's separator.
std::string shown(std::string path) {
    if (platform::path_separator() == '/') return path;
    for (char &c : path)
        if (c == '/') c = '\\';
    return path;
}

// The findings of the fixture trees as lines: the code first, then the path
// below the root.
TEST(Program, EachFindingIsItsCodeAndItsPathAsFoundOnDisk) {
    Trees trees;
    Program tarvik;
    const Ran ran = tarvik.run("compare -c " + trees.sides());
    EXPECT_EQ(ran.out, (Lines{"-----C  " + shown("content.txt"), "---R--  " + shown("gone.txt"),
                              "---R--  " + shown("Sub/moved.txt"), "--S--C  " + shown("size.txt"),
                              "-T----  " + shown("time.txt"), "---N--  " + shown("fresh.txt"),
                              "---N--  " + shown("Other/moved.txt")}));
    EXPECT_EQ(ran.code, 1);
    // -0 ends each with NUL instead, for xargs -0.
    const Ran nul = tarvik.run("compare -c -0 --only R " + trees.sides());
    EXPECT_EQ(nul.raw_out, "---R--  " + shown("gone.txt") + std::string(1, '\0') + "---R--  " +
                               shown("Sub/moved.txt") + std::string(1, '\0'));
    const Ran searches = tarvik.run("usage --before 2021-01-01 --modified " + in_quotes(trees.master));
    EXPECT_EQ(searches.out.size(), 6u);
    // The searches run on the dialogs' tables: tarvik.exe's keep upper case.
    EXPECT_EQ(searches.out[0], "Before  " + (platform::path_separator() == '/' ? "content.txt" : shown("CONTENT.TXT")));
}

// Names differ by case alone on Linux: natively they are different files
// unless --ignore-case; tarvik.exe, as Windows, takes them as one.  A list
// saved by the dialogs (or tarvik scan) holds upper-case names: against it
// both sides are compared without case.
TEST(Program, NamesAreComparedInTheirCaseNativelyAndWithoutCaseOnWindowsOrWhenTold) {
    TempTree tree;
    write_at(tree, "m/Readme.TXT", "read", kWritten);
    write_at(tree, "s/README.txt", "read", kWritten);
    write_at(tree, "m/Data/x.c", "x", kWritten);
    write_at(tree, "s/data/x.c", "x", kWritten);
    Program tarvik;
    const std::string m = in_quotes((tree.root() / "m").string()), s = in_quotes((tree.root() / "s").string());
    const Lines apart = {"---R--  Readme.TXT", "---R--  Data/x.c", "---N--  README.txt", "---N--  data/x.c"};
    const Ran by_default = tarvik.run("compare " + m + " " + s);
    if (platform::path_separator() == '/') {
        EXPECT_EQ(by_default.out, apart);
        EXPECT_EQ(by_default.code, 1);
    } else {
        EXPECT_EQ(by_default.out, Lines{});
        EXPECT_EQ(by_default.code, 0);
    }
    const Ran ignoring = tarvik.run("compare --ignore-case " + m + " " + s);
    EXPECT_EQ(ignoring.out, Lines{});
    EXPECT_EQ(ignoring.code, 0);
    const std::string list = tarvik.path("slave.db");
    ASSERT_EQ(tarvik.run("scan " + s + " --save " + in_quotes(list)).code, 0);
    const Ran against_list = tarvik.run("compare " + m + " " + in_quotes(list));
    EXPECT_EQ(against_list.out, Lines{});
    EXPECT_EQ(against_list.code, 0);
}

using json_test::Json;
using json_test::JsonReader;

TEST(Program, JsonLinesAreOneObjectEachWithBothSidesWhereKnown) {
    Trees trees;
    Program tarvik;
    const Ran ran = tarvik.run("compare --crc --format=json " + trees.sides());
    ASSERT_EQ(ran.out.size(), 7u);
    std::vector<Json> read(ran.out.size());
    for (size_t n = 0; n < ran.out.size(); ++n) ASSERT_TRUE(JsonReader(ran.out[n]).read(&read[n])) << ran.out[n];
    auto number = [](const Json &object, const char *side, const char *field) -> int64_t {
        const Json *s = object.member(side);
        const Json *f = s ? s->member(field) : nullptr;
        return f && f->kind == Json::Number ? static_cast<int64_t>(f->number) : -1;
    };
    const Json &content = read[0], &gone = read[1], &size = read[3], &fresh = read[5];
    EXPECT_EQ(content.member("path")->text, shown("content.txt"));
    EXPECT_EQ(content.member("code")->text, "-----C");
    EXPECT_EQ(number(content, "master", "size"), 9);
    EXPECT_EQ(number(content, "slave", "time"), kWritten);
    EXPECT_NE(number(content, "master", "crc"), number(content, "slave", "crc"));
    EXPECT_EQ(number(size, "slave", "size"), 10);
    EXPECT_EQ(gone.member("code")->text, "---R--");
    EXPECT_EQ(gone.member("slave"), nullptr) << "a removed file has no slave side";
    EXPECT_EQ(fresh.member("master"), nullptr) << "a new file has no master side";
    EXPECT_EQ(number(fresh, "slave", "size"), 5);
    EXPECT_EQ(read[6].member("path")->text, shown("Other/moved.txt"));

    // Without CRCs none is known; a name with quotes (Linux has them) is one
    // JSON string all the same.
    TempTree odd;
    const std::string quoted = platform::path_separator() == '/' ? "say \"hi\".txt" : "say hi.txt";
    write_at(odd, "m/" + quoted, "x", kWritten);
    write_at(odd, "m/plain.txt", "y", kWritten);
    odd.dir("s");
    const Ran plain = tarvik.run("compare --format json " + in_quotes((odd.root() / "m").string()) + " " +
                                 in_quotes((odd.root() / "s").string()));
    ASSERT_FALSE(plain.out.empty());
    for (const std::string &line : plain.out) {
        Json object;
        ASSERT_TRUE(JsonReader(line).read(&object)) << line;
        EXPECT_EQ(number(object, "master", "crc"), -1) << line;
    }
    Json first;
    ASSERT_TRUE(JsonReader(plain.out.back()).read(&first));
    EXPECT_EQ(first.member("path")->text, shown(quoted));
}

// Each option against the same trees: what it adds or takes away.
TEST(Program, EachCompareOptionChangesWhatIsFound) {
    Trees trees;
    Program tarvik;
    const struct {
        const char *options;
        Lines expected;
    } cases[] = {
        {"--relative",  // no CRCs: the same size and time look equal
         {"GONE.TXT\t---R--\t\\", "MOVED.TXT\t---R--\t\\SUB\\", "SIZE.TXT\t--S---\t\\", "TIME.TXT\t-T----\t\\",
          "FRESH.TXT\t---N--\t\\", "MOVED.TXT\t---N--\t\\OTHER\\"}},
        {"--crc --relative --name-only",  // the moved file pairs with its copy
         {"CONTENT.TXT\t-----C\t\\", "GONE.TXT\t---R--\t\\", "SIZE.TXT\t--S--C\t\\", "TIME.TXT\t-T----\t\\",
          "FRESH.TXT\t---N--\t\\"}},
        {"--crc --relative --one-level",  // Sub and Other are not entered
         {"CONTENT.TXT\t-----C\t\\", "GONE.TXT\t---R--\t\\", "SIZE.TXT\t--S--C\t\\", "TIME.TXT\t-T----\t\\",
          "FRESH.TXT\t---N--\t\\"}},
        {"--crc --relative --only R,N",
         {"GONE.TXT\t---R--\t\\", "MOVED.TXT\t---R--\t\\SUB\\", "FRESH.TXT\t---N--\t\\",
          "MOVED.TXT\t---N--\t\\OTHER\\"}},
        {"--crc --relative --only=c", {"CONTENT.TXT\t-----C\t\\", "SIZE.TXT\t--S--C\t\\"}},
        {"--crc --relative --only T --quiet", {"TIME.TXT\t-T----\t\\"}},
        {"--crc --relative --only D", {}},
    };
    for (const auto &c : cases) {
        const Ran ran = tarvik.table(std::string("compare ") + c.options + " " + trees.sides());
        EXPECT_EQ(ran.out, c.expected) << c.options;
        EXPECT_EQ(ran.err, Lines{}) << c.options;
        EXPECT_EQ(ran.code, c.expected.empty() ? 0 : 1) << c.options;
    }
}

TEST(Program, FullPathsKeepTheWholeDirectoryAndAnEmptySideIsCompared) {
    Trees trees;
    trees.tree.dir("empty");
    const std::string empty = (trees.tree.root() / "empty").string();
    Program tarvik;
    const Ran ran = tarvik.table("compare --full-path " + in_quotes(trees.master) + " " + in_quotes(empty));
    const std::string m = stored(trees.master);
    EXPECT_EQ(ran.out, (Lines{"CONTENT.TXT\t---R--\t" + m, "GONE.TXT\t---R--\t" + m, "MOVED.TXT\t---R--\t" + m + "SUB\\",
                              "SAME.TXT\t---R--\t" + m, "SIZE.TXT\t---R--\t" + m, "TIME.TXT\t---R--\t" + m}));
    EXPECT_EQ(ran.code, 1);

    const Ran same = tarvik.table("compare --full-path " + in_quotes(trees.master) + " " + in_quotes(trees.master));
    EXPECT_EQ(same.out, Lines{});
    EXPECT_EQ(same.code, 0) << "a tree against itself";
}

// Relative to the roots by default; a list saved with full paths pairs with
// a tree only with --full-path, and when not one file pairs the program
// says so.
TEST(Program, DirectoriesAreRelativeByDefaultAndAListsFormIsNamedWhenNothingPairs) {
    Trees trees;
    Program tarvik;
    const Ran relative = tarvik.table("compare --crc " + trees.sides());
    EXPECT_EQ(relative.out, kEveryDifference);
    EXPECT_EQ(relative.err, Lines{});
    const std::string list = tarvik.path("full.db");
    ASSERT_EQ(tarvik.run("scan --full-path " + in_quotes(trees.master) + " --save " + in_quotes(list)).code, 0);
    const Ran apart = tarvik.table("compare " + in_quotes(list) + " " + in_quotes(trees.master));
    EXPECT_EQ(apart.out.size(), 12u) << "six removed, six new";
    ASSERT_EQ(apart.err.size(), 1u);
    EXPECT_EQ(apart.err[0].rfind("tarvik: not one file pairs: ", 0), 0u) << apart.err[0];
    EXPECT_NE(apart.err[0].find("--full-path"), std::string::npos);
    EXPECT_EQ(apart.code, 1);
    const Ran together = tarvik.table("compare --full-path " + in_quotes(list) + " " + in_quotes(trees.master));
    EXPECT_EQ(together.out, Lines{});
    EXPECT_EQ(together.err, Lines{});
    EXPECT_EQ(together.code, 0);
}

// A directory named relatively, or with "." and ".." in it, is stored by its
// full path as well: the same tree named two ways is no difference.
TEST(Program, ADirectoryIsStoredByItsFullPathHoweverItIsNamed) {
    Trees trees;
    Program tarvik;
    const std::string roundabout = (fs::path(trees.master) / ".." / "m" / ".").string();
    Ran ran = tarvik.table("compare --full-path " + in_quotes(roundabout) + " " + in_quotes(trees.master));
    EXPECT_EQ(ran.out, Lines{});
    EXPECT_EQ(ran.code, 0);

    const fs::path relative = fs::path(trees.master).lexically_relative(fs::current_path());
    if (relative.empty()) return;  // another drive: no relative name
    ran = tarvik.table("compare --full-path " + in_quotes(relative.string()) + " " + in_quotes(trees.master));
    EXPECT_EQ(ran.out, Lines{});
    EXPECT_EQ(ran.code, 0);
}

// A separator at the end, doubled or followed by "." names the same
// directory: every command takes it as the directory itself.
TEST(Program, TrailingSeparatorsNameTheSameDirectory) {
    Trees trees;
    Program tarvik;
    const std::string sep(1, platform::path_separator());
    const std::string list = tarvik.path("master.db");
    for (const std::string &end : {sep, sep + sep, sep + ".", std::string("/")}) {
        const std::string typed = in_quotes(trees.master + end);
        for (const char *options : {"--full-path ", ""}) {
            const Ran ran = tarvik.table(std::string("compare ") + options + in_quotes(trees.master) + " " + typed);
            EXPECT_EQ(ran.out, Lines{}) << options << typed;
            EXPECT_EQ(ran.err, Lines{}) << options << typed;
            EXPECT_EQ(ran.code, 0) << options << typed;
        }
        const Ran duplicates = tarvik.table("duplicates " + typed);
        EXPECT_EQ(duplicates.err, Lines{}) << typed;
        EXPECT_EQ(duplicates.code, 0) << typed;
        const Ran usage = tarvik.table("usage --before 2021-01-01 --modified " + typed);
        EXPECT_EQ(usage.code, 1) << typed;
        EXPECT_EQ(usage.err, Lines{}) << typed;
        ASSERT_EQ(tarvik.run("scan " + typed + " --save " + in_quotes(list)).code, 0) << typed;
        const Ran against_list = tarvik.table("compare " + in_quotes(list) + " " + in_quotes(trees.master));
        EXPECT_EQ(against_list.out, Lines{}) << typed;
        EXPECT_EQ(against_list.code, 0) << typed;
    }
}

TEST(Program, ATreeComparesWithItsSavedListAfterChanges) {
    Trees trees;
    Program tarvik;
    const std::string list = tarvik.path("master.db");
    const Ran saved = tarvik.run("scan --crc --relative " + in_quotes(trees.master) + " --save " + in_quotes(list));
    ASSERT_EQ(saved.code, 0);
    EXPECT_EQ(saved.out, Lines{});
    EXPECT_EQ(saved.err, Lines{});
    const std::string tree_now = trees.master;
    write_at(trees.tree, "m/time.txt", "time", kLater);
    write_at(trees.tree, "m/added.txt", "added", kWritten);
    fs::remove(fs::path(trees.master) / "gone.txt");
    const Ran ran = tarvik.table("compare --crc --relative " + in_quotes(list) + " " + in_quotes(tree_now));
    EXPECT_EQ(ran.out, (Lines{"GONE.TXT\t---R--\t\\", "TIME.TXT\t-T----\t\\", "ADDED.TXT\t---N--\t\\"}));
    EXPECT_EQ(ran.err, Lines{});
    EXPECT_EQ(ran.code, 1);

    // The list is one the dialogs load: a file table of the list layout.
    const compare::LoadedList loaded = compare::load_list(10, list, "MASTER");
    EXPECT_TRUE(loaded.loaded);
    EXPECT_EQ(loaded.records, 6);
    CloseTable(10, "MASTER");
}

// A CRC one side never read is unknown, not different: a list saved with
// CRCs against its tree scanned without them (and the other way round)
// shows nothing; asked for CRCs against a list without them, the compare
// says once how many pairs it could not compare by content.  JSON says null
// for a CRC not read, the report "not read".
TEST(Program, ACrcOneSideNeverReadIsUnknownNotDifferent) {
    Trees trees;
    Program tarvik;
    const std::string with = tarvik.path("with.db"), without = tarvik.path("without.db");
    const std::string master = in_quotes(trees.master);
    ASSERT_EQ(tarvik.run("scan -c " + master + " --save " + in_quotes(with)).code, 0);
    ASSERT_EQ(tarvik.run("scan " + master + " --save " + in_quotes(without)).code, 0);
    for (const std::string &sides : {in_quotes(with) + " " + master, master + " " + in_quotes(with)}) {
        SCOPED_TRACE(sides);
        const Ran ran = tarvik.run("compare " + sides);
        EXPECT_EQ(ran.out, Lines{});
        EXPECT_EQ(ran.err, Lines{});
        EXPECT_EQ(ran.code, 0);
    }
    const Ran asked = tarvik.run("compare -c " + in_quotes(without) + " " + master);
    EXPECT_EQ(asked.out, Lines{});
    EXPECT_EQ(asked.err, Lines{"tarvik: 6 pairs of files were not compared by content: the master side holds no "
                               "CRCs (scanned or saved without them)"});
    EXPECT_EQ(asked.code, 0);

    write_at(trees.tree, "m/content.txt", "abcdefghi", kWritten);  // same size and time
    const Ran json = tarvik.run("compare -c --format=json " + in_quotes(without) + " " + master);
    ASSERT_EQ(json.out.size(), 0u) << "not compared by content, so not found";
    const Ran changed = tarvik.run("compare -c --format=json " + in_quotes(with) + " " + master);
    ASSERT_EQ(changed.out.size(), 1u);
    EXPECT_NE(changed.out[0].find("\"code\":\"-----C\""), std::string::npos) << changed.out[0];
    write_at(trees.tree, "m/content.txt", "abcdefghij", kWritten);  // and now larger
    const Ran sized = tarvik.run("compare -c --format=json " + in_quotes(without) + " " + master);
    ASSERT_EQ(sized.out.size(), 1u);
    EXPECT_NE(sized.out[0].find("\"master\":{\"size\":9,\"time\":" + std::to_string(kWritten) + ",\"crc\":null}"),
              std::string::npos) << sized.out[0];
    const std::string report = tarvik.path("report.txt");
    tarvik.run("compare -c " + in_quotes(without) + " " + master + " --report " + in_quotes(report));
    EXPECT_NE(file_bytes(report).find("\tCRC :not read\r\n"), std::string::npos) << file_bytes(report);
}

// Names are shown as found on disk wherever the program knows them: a file
// of the tree against a saved list (which a table file holds in upper case,
// and the own list file as found), in every format, and the report.
TEST(Program, ResultsNameEachFileInItsCaseOnDisk) {
    Trees trees;
    Program tarvik;
    const std::string table = tarvik.path("master.db"), list = tarvik.path("master.lst");
    ASSERT_EQ(tarvik.run("scan " + in_quotes(trees.master) + " --save " + in_quotes(table)).code, 0);
    ASSERT_EQ(tarvik.run("scan --format=list " + in_quotes(trees.master) + " --save " + in_quotes(list)).code, 0);
    write_at(trees.tree, "m/Sub/new_since.h", "new", kWritten);
    write_at(trees.tree, "m/time.txt", "time", kLater);
    fs::remove(fs::path(trees.master) / "Sub" / "moved.txt");
    const std::string sep(1, platform::path_separator());
    const struct {
        std::string saved, moved;
    } cases[] = {{table, "SUB" + sep + "MOVED.TXT"}, {list, "Sub" + sep + "moved.txt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved);
        const Ran ran = tarvik.run("compare " + in_quotes(c.saved) + " " + in_quotes(trees.master));
        EXPECT_EQ(ran.out, (Lines{"---R--  " + c.moved, "-T----  time.txt", "---N--  Sub" + sep + "new_since.h"}));
        EXPECT_EQ(ran.code, 1);
        const Ran json = tarvik.run("compare --format=json --only N " + in_quotes(c.saved) + " " + in_quotes(trees.master));
        ASSERT_EQ(json.out.size(), 1u);
        const std::string in_json = sep == "/" ? sep : "\\\\";
        EXPECT_EQ(json.out[0].rfind("{\"path\":\"Sub" + in_json + "new_since.h\",", 0), 0u) << json.out[0];
    }
}

// Names apart only by case share a key where case is ignored: each file
// pairs first with the file of its own name, so that a change is reported
// for the file that changed, and an unchanged pair shows nothing.
TEST(Program, NamesApartOnlyByCasePairWithTheirOwnName) {
    if (platform::path_separator() != '/') GTEST_SKIP() << "names apart only by case are one file on Windows";
    TempTree tree;
    write_at(tree, "m/File.h", "one", kWritten);
    write_at(tree, "m/FILE.H", "two", kWritten);
    write_at(tree, "m/file.h", "six", kWritten);
    write_at(tree, "s/File.h", "two", kWritten);  // FILE.H's bytes: it must not take FILE.H's place
    write_at(tree, "s/FILE.H", "two", kWritten);
    write_at(tree, "s/file.h", "six", kWritten);
    const std::string master = (tree.root() / "m").string(), slave = (tree.root() / "s").string();
    Program tarvik;
    const Ran ran = tarvik.run("compare --crc --ignore-case " + in_quotes(master) + " " + in_quotes(slave));
    EXPECT_EQ(ran.out, Lines{"-----C  File.h"});
    EXPECT_EQ(ran.code, 1);

    const std::string list = tarvik.path("m.lst");
    ASSERT_EQ(tarvik.run("scan --crc --format=list " + in_quotes(master) + " --save " + in_quotes(list)).code, 0);
    const Ran same = tarvik.run("compare --crc " + in_quotes(list) + " " + in_quotes(master));
    EXPECT_EQ(same.out, Lines{});
    EXPECT_EQ(same.code, 0);
    const Ran changed = tarvik.run("compare --crc " + in_quotes(list) + " " + in_quotes(slave));
    EXPECT_EQ(changed.out, Lines{"-----C  File.h"});
    EXPECT_EQ(changed.code, 1);
}

// A list in the comparer's own format, asked for, serves as the table file
// does, on either side and for the searches; a damaged one is refused.
TEST(Program, AListFileOfTheOwnFormatLoadsOnEitherSide) {
    Trees trees;
    Program tarvik;
    const std::string list = tarvik.path("master.lst"), damaged = tarvik.path("damaged.lst");
    ASSERT_EQ(tarvik.run("scan --crc --relative --format=list " + in_quotes(trees.master) + " --save " + in_quotes(list)).code, 0);
    // A list holds the dialogs' upper-case names: against it, names are
    // compared without case, as with --ignore-case between two trees.
    const Ran direct = tarvik.table("compare --crc --relative " + trees.sides());
    EXPECT_EQ(tarvik.table("compare --crc --relative " + in_quotes(list) + " " + in_quotes(trees.slave)).out, direct.out);
    const Ran reversed = tarvik.table("compare --crc --relative " + in_quotes(trees.slave) + " " + in_quotes(list));
    EXPECT_EQ(reversed.out,
              tarvik.table("compare --crc --relative " + in_quotes(trees.slave) + " " + in_quotes(trees.master)).out);
    EXPECT_EQ(tarvik.run("duplicates --crc " + in_quotes(list)).out,
              tarvik.run("duplicates --crc --relative " + in_quotes(trees.master)).out);

    std::string bytes = file_bytes(list);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
    { std::ofstream(damaged, std::ios::binary) << bytes; }
    const Ran refused = tarvik.run("compare " + in_quotes(damaged) + " " + in_quotes(trees.slave));
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.out, Lines{});
    ASSERT_EQ(refused.err.size(), 1u);
    EXPECT_EQ(refused.err[0].rfind("tarvik: " + damaged + ": a damaged list file", 0), 0u) << refused.err[0];
}

TEST(Program, ScanTakesSeveralDirectoriesIntoOneList) {
    Trees trees;
    Program tarvik;
    const std::string list = tarvik.path("both.db");
    ASSERT_EQ(tarvik.run("scan " + trees.sides() + " --save " + in_quotes(list)).code, 0);
    const compare::LoadedList loaded = compare::load_list(10, list, "MASTER");
    EXPECT_EQ(loaded.records, 12);
    CloseTable(10, "MASTER");
}

// One side of a report line, for a fixture file written at kWritten.
std::string side(const char *which, const std::string &bytes) {
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    const int32_t crc = static_cast<int32_t>(compare::crc_update(0, data, bytes.size()));
    return std::string("\r\n") + which + " :Size :" + std::to_string(bytes.size()) +
           "\tDate :" + compare::file_date_text(kWritten) + "\tCRC :" + std::to_string(crc);
}

// The report of the result dialog's "Save>>": the header with the count and
// today's date (checked for its form), the legend, then the lines, the
// names as the dialog's tables keep them (upper case, case being ignored).
TEST(Program, ReportIsTheResultDialogsTextReport) {
    Trees trees;
    Program tarvik;
    const std::string report = tarvik.path("report.txt");
    const Ran ran = tarvik.table("compare --crc --relative --only S,R " + trees.sides() + " --report " + in_quotes(report));
    EXPECT_EQ(ran.out, Lines{}) << "the report instead of the lines";
    EXPECT_EQ(ran.code, 1);
    const std::string bytes = file_bytes(report);
    const std::string first = "Number of selected result :3\t ";
    ASSERT_GT(bytes.size(), first.size() + 27);
    EXPECT_EQ(bytes.substr(0, first.size()), first);
    EXPECT_EQ(bytes.substr(first.size() + 24, 3), "\n\r\n") << "a 24-character date, then LF CR LF";
    const std::string rest = bytes.substr(first.size() + 27);
    const std::string legend =
        "-T---- Time diff.\r\n--S--- Size diff.\r\n---R-- Removed\r\n---N-- New\r\n----D- Duplicate file\r\n"
        "-----C CRC diff.\r\n\r\n";
    ASSERT_EQ(rest.substr(0, legend.size()), legend);
    EXPECT_EQ(rest.substr(legend.size()),
              "---R--\t\\GONE.TXT" + side("Master", "abc") + "\r\n"
              "---R--\t\\SUB\\MOVED.TXT" + side("Master", "moved") + "\r\n"
              "--S--C\t\\SIZE.TXT" + side("Master", "size") + side("Slave", "size grown") + "\r\n");
}

// The page holds each finding as the json lines name it, and nothing goes
// to standard output.
TEST(Program, HtmlPageHoldsEveryFindingOfTheCompare) {
    Trees trees;
    Program tarvik;
    const std::string page = tarvik.path("page.html");
    const Ran ran = tarvik.run("compare --crc --format=html -o " + in_quotes(page) + " " + trees.sides());
    EXPECT_EQ(ran.code, 1);
    EXPECT_EQ(ran.out, Lines{});
    const std::string bytes = file_bytes(page);
    ASSERT_EQ(bytes.compare(0, 15, "<!DOCTYPE html>"), 0) << bytes.substr(0, 100);
    for (const char *finding : {"\"content.txt\",\"-----C\"", "\"gone.txt\",\"---R--\"", "\"moved.txt\",\"---R--\"",
                                "\"size.txt\",\"--S--C\"", "\"time.txt\",\"-T----\"", "\"fresh.txt\",\"---N--\"",
                                "\"moved.txt\",\"---N--\""})
        EXPECT_NE(bytes.find(finding), std::string::npos) << finding;
    EXPECT_EQ(bytes.find("same.txt"), std::string::npos);
    EXPECT_NE(bytes.find("\"crc\":true"), std::string::npos);
}

TEST(Program, DuplicatesAreFilesOfOneNameInSeveralDirectories) {
    TempTree tree;
    write_at(tree, "a/readme.txt", "one", kWritten);
    write_at(tree, "b/README.TXT", "two", kWritten);
    write_at(tree, "c/readme.txt", "one", kWritten);
    write_at(tree, "a/alone.txt", "one", kWritten);
    Program tarvik;
    const Ran ran = tarvik.table("duplicates --relative " + in_quotes(tree.root_text()));
    EXPECT_EQ(ran.out, (Lines{"README.TXT\t----D-\t\\A\\", "README.TXT\t----D-\t\\B\\", "README.TXT\t----D-\t\\C\\"}));
    EXPECT_EQ(ran.code, 1);
    // With CRCs the files of equal name and contents, wherever they stand:
    // B, between A and C in the list, differs.
    const Ran crc = tarvik.table("duplicates --crc --relative " + in_quotes(tree.root_text()));
    EXPECT_EQ(crc.out, (Lines{"README.TXT\t----D-\t\\A\\", "README.TXT\t----D-\t\\C\\"}));
    EXPECT_EQ(crc.code, 1);
}

// A tree whose searches find something in every way: names repeated in
// other directories and in other case, one pair of equal contents, and
// files on both sides of a date; saved as a table file and as a list file.
struct SearchTrees {
    TempTree tree;
    Program tarvik;
    std::string root, table, list;
    SearchTrees() : root(in_quotes(tree.root_text())) {
        write_at(tree, "a/readme.txt", "one", kWritten);
        write_at(tree, "b/README.TXT", "two", kWritten);
        write_at(tree, "c/readme.txt", "one", kLater);
        write_at(tree, "a/alone.txt", "solo", kWritten);
        write_at(tree, "a/Mixed.Txt", "x", kWritten);
        write_at(tree, "b/mixed.txt", "y", kWritten);
        table = in_quotes(tarvik.path("saved.db"));
        list = in_quotes(tarvik.path("saved.lst"));
        EXPECT_EQ(tarvik.run("scan " + root + " --save " + table).code, 0);
        EXPECT_EQ(tarvik.run("scan --format=list " + root + " --save " + list).code, 0);
    }
};

// Expected output written with "/" between a path's parts and LF line
// ends, as this system writes it: Windows' separator (escaped in JSON) and
// its console's CR LF (lines ended by NUL are written as they are).
std::string as_written(std::string text) {
    if (platform::path_separator() == '/') return text;
    const bool json = !text.empty() && text[0] == '{', null_ends = text.find('\0') != std::string::npos;
    std::string native;
    for (char c : text) {
        if (c == '/') native += json ? "\\\\" : "\\";
        else if (c == '\n' && !null_ends) native += "\r\n";
        else native += c;
    }
    return native;
}

struct SearchCase {
    std::string arguments;  // the operand last
    std::string out;
    int code;
};

void expect_search_output(Program &tarvik, const std::vector<SearchCase> &cases) {
    for (const SearchCase &c : cases) {
        const Ran ran = tarvik.run(c.arguments);
        EXPECT_EQ(ran.raw_out, as_written(c.out)) << c.arguments;
        EXPECT_EQ(ran.err, Lines{}) << c.arguments;
        EXPECT_EQ(ran.code, c.code) << c.arguments;
    }
}

// The searches' output in every format, byte for byte, from a tree, its
// table file and its list file.
TEST(Program, SearchesWriteEveryFormatAsBefore) {
    SearchTrees s;
    const std::string &t = s.root;
    const std::string upper_lines =
        "----D-  A/MIXED.TXT\n----D-  B/MIXED.TXT\n----D-  A/README.TXT\n----D-  B/README.TXT\n----D-  C/README.TXT\n";
    using std::string_literals::operator""s;
    expect_search_output(
        s.tarvik,
        {
            {"duplicates --ignore-case " + t, upper_lines, 1},
            {"duplicates --ignore-case --format=table " + t,
             "MIXED.TXT\t----D-\t\\A\\\nMIXED.TXT\t----D-\t\\B\\\nREADME.TXT\t----D-\t\\A\\\nREADME.TXT\t----D-\t\\B\\\n"
             "README.TXT\t----D-\t\\C\\\n",
             1},
            {"duplicates --ignore-case --format=json --crc " + t,
             "{\"path\":\"A/README.TXT\",\"code\":\"----D-\",\"master\":{\"size\":3,\"time\":1600000000,\"crc\":6943532}}\n"
             "{\"path\":\"C/README.TXT\",\"code\":\"----D-\",\"master\":{\"size\":3,\"time\":1672574400,\"crc\":6943532}}\n",
             1},
            {"duplicates --ignore-case -0 " + t,
             "----D-  A/MIXED.TXT\0----D-  B/MIXED.TXT\0----D-  A/README.TXT\0----D-  B/README.TXT\0----D-  C/README.TXT\0"s,
             1},
            {"duplicates --ignore-case --format=table -0 --crc " + t,
             "README.TXT\0----D-\0\\A\\\0README.TXT\0----D-\0\\C\\\0"s, 1},
            {"duplicates --ignore-case --only R " + t, "", 0},
            {"duplicates --ignore-case " + s.table, upper_lines, 1},
            {"duplicates --ignore-case " + s.list, upper_lines, 1},
            {"usage --ignore-case --before 2021-01-01 --modified " + t,
             "Before  A/ALONE.TXT\nBefore  A/MIXED.TXT\nBefore  B/MIXED.TXT\nBefore  A/README.TXT\nBefore  B/README.TXT\n", 1},
            {"usage --ignore-case --before 2021-01-01 --modified --format=json " + t,
             "{\"path\":\"A/ALONE.TXT\",\"code\":\"Before\",\"master\":{\"size\":4,\"time\":1600000000}}\n"
             "{\"path\":\"A/MIXED.TXT\",\"code\":\"Before\",\"master\":{\"size\":1,\"time\":1600000000}}\n"
             "{\"path\":\"B/MIXED.TXT\",\"code\":\"Before\",\"master\":{\"size\":1,\"time\":1600000000}}\n"
             "{\"path\":\"A/README.TXT\",\"code\":\"Before\",\"master\":{\"size\":3,\"time\":1600000000}}\n"
             "{\"path\":\"B/README.TXT\",\"code\":\"Before\",\"master\":{\"size\":3,\"time\":1600000000}}\n",
             1},
            {"usage --ignore-case --at 2023-01-01 --modified --format=table -0 " + t, "README.TXT\0At----\0\\C\\\0"s, 1},
            {"usage --ignore-case --before 2000-01-01 --modified " + t, "", 0},
            {"usage --ignore-case --after 2021-01-01 --modified " + s.list, "After-  C/README.TXT\n", 1},
        });
    if (compare::native_path_style() == compare::PathStyle::Windows) return;  // names never keep their case there
    // Names as found, in the order of names compared in their own case; a
    // table file holds the dialogs' upper case, a list file its own order.
    expect_search_output(
        s.tarvik,
        {
            {"duplicates " + t,
             "----D-  a/Mixed.Txt\n----D-  b/README.TXT\n----D-  b/mixed.txt\n----D-  a/readme.txt\n----D-  c/readme.txt\n",
             1},
            {"duplicates --format=table " + t,
             "Mixed.Txt\t----D-\t\\a\\\nREADME.TXT\t----D-\t\\b\\\nmixed.txt\t----D-\t\\b\\\nreadme.txt\t----D-\t\\a\\\n"
             "readme.txt\t----D-\t\\c\\\n",
             1},
            {"duplicates --format=json --crc " + t,
             "{\"path\":\"a/readme.txt\",\"code\":\"----D-\",\"master\":{\"size\":3,\"time\":1600000000,\"crc\":6943532}}\n"
             "{\"path\":\"c/readme.txt\",\"code\":\"----D-\",\"master\":{\"size\":3,\"time\":1672574400,\"crc\":6943532}}\n",
             1},
            {"duplicates " + s.table, upper_lines, 1},
            {"duplicates " + s.list,
             "----D-  a/Mixed.Txt\n----D-  b/mixed.txt\n----D-  a/readme.txt\n----D-  b/README.TXT\n----D-  c/readme.txt\n",
             1},
            {"usage --before 2021-01-01 --modified " + t,
             "Before  a/Mixed.Txt\nBefore  b/README.TXT\nBefore  a/alone.txt\nBefore  b/mixed.txt\nBefore  a/readme.txt\n", 1},
            {"usage --after 2021-01-01 --modified " + s.list, "After-  c/readme.txt\n", 1},
        });
}

// One report line of a search: the code, the path, the master's side.
std::string search_report_line(const std::string &code, const std::string &path, const std::string &bytes,
                               int64_t written, bool crc) {
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    const std::string crc_text =
        crc ? std::to_string(static_cast<int32_t>(compare::crc_update(0, data, bytes.size()))) : "not read";
    return code + "\t" + path + "\r\nMaster :Size :" + std::to_string(bytes.size()) +
           "\tDate :" + compare::file_date_text(static_cast<uint32_t>(written)) + "\tCRC :" + crc_text + "\r\n";
}

// The searches' report: the count, the legend, each hit with its file.
TEST(Program, SearchReportsAreWrittenAsBefore) {
    SearchTrees s;
    const std::string legend =
        "\r\n-T---- Time diff.\r\n--S--- Size diff.\r\n---R-- Removed\r\n---N-- New\r\n----D- Duplicate file\r\n"
        "-----C CRC diff.\r\n\r\n";
    const struct {
        std::string arguments;
        std::string header, lines;
        int code;
    } cases[] = {
        {"duplicates --crc", "Number of selected result :2\t ",
         search_report_line("----D-", "\\A\\README.TXT", "one", kWritten, true) +
             search_report_line("----D-", "\\C\\README.TXT", "one", kLater, true),
         1},
        {"usage --at 2020-09-13 --modified", "Number of selected result :5\t ",
         search_report_line("At----", "\\A\\ALONE.TXT", "solo", kWritten, false) +
             search_report_line("At----", "\\A\\MIXED.TXT", "x", kWritten, false) +
             search_report_line("At----", "\\B\\MIXED.TXT", "y", kWritten, false) +
             search_report_line("At----", "\\A\\README.TXT", "one", kWritten, false) +
             search_report_line("At----", "\\B\\README.TXT", "two", kWritten, false),
         1},
        {"duplicates --only R", "Number of selected result :0\t ", "", 0},
    };
    for (const auto &c : cases) {
        const std::string report = s.tarvik.path("report.txt");
        const Ran ran = s.tarvik.run(c.arguments + " --ignore-case -o " + in_quotes(report) + " " + s.root);
        EXPECT_EQ(ran.raw_out, "") << c.arguments;
        EXPECT_EQ(ran.code, c.code) << c.arguments;
        const std::string bytes = file_bytes(report);
        ASSERT_GT(bytes.size(), c.header.size() + 25) << c.arguments;
        EXPECT_EQ(bytes.substr(0, c.header.size()), c.header) << c.arguments;
        EXPECT_EQ(bytes.substr(c.header.size() + 24), "\n" + legend + c.lines) << c.arguments;
    }
    // A side without files is searched too: the report of either search
    // says it found nothing.
    TempTree empty;
    for (const char *command : {"duplicates", "usage --before 2030-01-01 --modified"}) {
        const std::string report = s.tarvik.path("empty.txt");
        const Ran ran = s.tarvik.run(std::string(command) + " -o " + in_quotes(report) + " " + in_quotes(empty.root_text()));
        EXPECT_EQ(ran.err, Lines{"tarvik: " + empty.root_text() + ": holds no files: nothing was searched"}) << command;
        EXPECT_EQ(ran.code, 0) << command;
        EXPECT_EQ(file_bytes(report).rfind("Number of selected result :0\t ", 0), 0u) << command;
    }
}

// A list file of 75,000 files, more than a table holds, written without a
// tree: file i is named after i % 40,000, so that the first 35,000 names
// stand twice (in \A\ and, in lower case, in \B\), the rest once; the second
// copy has its first's CRC where the name's number is even; the first
// 50,000 files were written before 2021, the rest after.
constexpr uint32_t kManyFiles = 75000, kManyNames = 40000;

std::string many_files_list(const std::string &path) {
    compare::FileList list;
    for (uint32_t i = 0; i < kManyFiles; ++i) {
        compare::FileRecord r;
        std::memset(&r, 0, sizeof r);
        const uint32_t n = i % kManyNames;
        const bool second = i >= kManyNames;
        std::snprintf(r.szFileName, sizeof r.szFileName, second ? "f%05u.dat" : "F%05u.DAT", static_cast<unsigned>(n));
        std::snprintf(r.szPath, sizeof r.szPath, "%s", second ? "\\B\\" : "\\A\\");
        std::snprintf(r.szFileType, sizeof r.szFileType, "ext2/ext3");
        compare::set_file_size(r, 100 + n);
        r.mtime = r.atime = r.ctime = static_cast<int32_t>(i < 50000 ? kWritten : kLater);
        r.crc = static_cast<int32_t>(second && n % 2 == 1 ? n + 7 : n + 1);
        list.add(r);
    }
    list.keep_added_order(false);
    EXPECT_EQ(compare::write_list_file(list, path), 0);
    return in_quotes(path);
}

size_t count_of(const std::string &text, char end) { return static_cast<size_t>(std::count(text.begin(), text.end(), end)); }

// Searches take a list of any length whole: every hit is shown, in the
// list's order, in every format and in the report.
TEST(Program, SearchesShowEveryHitOfAListBeyondATable) {
    Program tarvik;
    const std::string list = many_files_list(tarvik.path("many.lst"));
    const std::string sep(1, platform::path_separator());
    // The copies in \B\ as shown: tarvik.exe takes names without case, in
    // the dialogs' upper case.
    const bool upper = compare::native_path_style() == compare::PathStyle::Windows;
    auto in_b = [&](const char *number) {
        return "B" + sep + (upper ? "F" : "f") + number + (upper ? ".DAT" : ".dat");
    };

    const Ran lines = tarvik.run("duplicates " + list);
    EXPECT_EQ(lines.err, Lines{});
    EXPECT_EQ(lines.code, 1);
    ASSERT_EQ(lines.out.size(), 70000u) << "the 35,000 repeated names, twice each";
    EXPECT_EQ(lines.out.front(), "----D-  A" + sep + "F00000.DAT");
    EXPECT_EQ(lines.out[34999], "----D-  A" + sep + "F34999.DAT");
    EXPECT_EQ(lines.out[35000], "----D-  " + in_b("00000"));
    EXPECT_EQ(lines.out.back(), "----D-  " + in_b("34999")) << "the list's last file";

    const Ran crc = tarvik.run("duplicates --crc -0 " + list);
    EXPECT_EQ(crc.code, 1);
    EXPECT_EQ(count_of(crc.raw_out, '\0'), 35000u) << "the even names' pairs";
    EXPECT_EQ(crc.raw_out.substr(crc.raw_out.size() - 21), "----D-  " + in_b("34998") + '\0');

    const Ran json = tarvik.run("duplicates --format=json " + list);
    ASSERT_EQ(json.out.size(), 70000u);
    EXPECT_EQ(json.out.back(),
              "{\"path\":\"" + std::string(upper ? "B\\\\F34999.DAT" : "B/f34999.dat") +
                  "\",\"code\":\"----D-\",\"master\":{\"size\":35099,\"time\":1672574400,\"crc\":35006}}");
    EXPECT_EQ(tarvik.run("duplicates --format=table --only R " + list).code, 0) << "none shown";

    const struct {
        const char *options;
        size_t hits;
        std::string last;
    } dates[] = {
        {"--before 2021-01-01 --modified", 50000, "B\\\tBefore\tF09999.DAT"},
        {"--after 2021-01-01 --modified", 25000, "B\\\tAfter-\tF34999.DAT"},
        {"--before 2000-01-01 --modified", 0, ""},
    };
    for (const auto &c : dates) {
        const Ran ran = tarvik.run(std::string("usage --ignore-case --format=table ") + c.options + " " + list);
        EXPECT_EQ(ran.code, c.hits == 0 ? 0 : 1) << c.options;
        ASSERT_EQ(ran.out.size(), c.hits) << c.options;
        if (c.hits == 0) continue;
        // Name, code, directory: turned round here to read as a path.
        const std::string &last = ran.out.back();
        const size_t code = last.find('\t'), directory = last.rfind('\t');
        EXPECT_EQ(last.substr(directory + 2) + "\t" + last.substr(code + 1, directory - code - 1) + "\t" +
                      last.substr(0, code),
                  c.last)
            << c.options;
    }

    const std::string report = tarvik.path("report.txt");
    const Ran reported = tarvik.run("duplicates --crc -o " + in_quotes(report) + " " + list);
    EXPECT_EQ(reported.code, 1);
    const std::string bytes = file_bytes(report);
    EXPECT_EQ(bytes.rfind("Number of selected result :35000\t ", 0), 0u);
    EXPECT_EQ(count_of(bytes, '\n'), 9 + 2 * 35000u) << "header and legend, two lines a hit";
}

TEST(Program, UsageFindsFilesByDate) {
    TempTree tree;
    write_at(tree, "old.txt", "old", kWritten);
    write_at(tree, "new.txt", "new", kLater);
    Program tarvik;
    const std::string dir = in_quotes(tree.root_text());
    const struct {
        const char *options;
        Lines expected;
    } cases[] = {
        {"--before 2021-01-01 --modified", {"OLD.TXT\tBefore\t\\"}},
        {"--after 2021-01-01 --modified", {"NEW.TXT\tAfter-\t\\"}},
        {"--at 2020-09-13 --accessed", {"OLD.TXT\tAt----\t\\"}},
        {"--before 2000-01-01 --modified", {}},
    };
    for (const auto &c : cases) {
        const Ran ran = tarvik.table(std::string("usage --relative ") + c.options + " " + dir);
        EXPECT_EQ(ran.out, c.expected) << c.options;
        EXPECT_EQ(ran.code, c.expected.empty() ? 0 : 1) << c.options;
    }
}

// Times past 2038 (the end of signed 32-bit seconds) up to 2106 are dates
// like any other, for the search and the compare.
TEST(Program, DatesOf2040And2100AreSearchedAndComparedAsDates) {
    constexpr int64_t k2040 = 2208988800, k2100 = 4102444800;  // both 1 January, 00:00 UTC
    TempTree tree;
    write_at(tree, "m/old.txt", "old", kWritten);
    write_at(tree, "m/y2040.txt", "2040", k2040);
    write_at(tree, "m/y2100.txt", "2100", k2100);
    write_at(tree, "s/old.txt", "old", kWritten);
    write_at(tree, "s/y2040.txt", "2040", k2040);
    write_at(tree, "s/y2100.txt", "2100", k2040);
    Program tarvik;
    const std::string master = in_quotes((tree.root() / "m").string());
    const struct {
        const char *options;
        Lines expected;
    } cases[] = {
        {"--before 2024-01-01 --modified", {"OLD.TXT\tBefore\t\\"}},
        {"--after 2030-01-01 --modified", {"Y2040.TXT\tAfter-\t\\", "Y2100.TXT\tAfter-\t\\"}},
        {"--after 2050-01-01 --modified", {"Y2100.TXT\tAfter-\t\\"}},
        {"--at 2100-01-01 --accessed", {"Y2100.TXT\tAt----\t\\"}},
    };
    for (const auto &c : cases) {
        const Ran ran = tarvik.table(std::string("usage --relative ") + c.options + " " + master);
        EXPECT_EQ(ran.out, c.expected) << c.options;
        EXPECT_EQ(ran.err, Lines{}) << c.options;
    }
    const Ran compared = tarvik.table("compare --relative " + master + " " + in_quotes((tree.root() / "s").string()));
    EXPECT_EQ(compared.out, Lines{"Y2100.TXT\t-T----\t\\"});
    EXPECT_EQ(compared.err, Lines{});
    EXPECT_EQ(compared.code, 1);
}

// A copy to a FAT stick keeps times in 2-second steps; some copies shift
// them by an hour at a change of daylight saving.
TEST(Program, ATimeWindowAndIgnoringTheHourOfDaylightSavingMakeNearTimesEqual) {
    TempTree tree;
    write_at(tree, "m/fat.txt", "fat", kWritten + 1);
    write_at(tree, "s/fat.txt", "fat", kWritten + 2);    // 1 s apart: a 2-second step
    write_at(tree, "m/dst.txt", "dst", kWritten);
    write_at(tree, "s/dst.txt", "dst", kWritten + 3600);  // exactly an hour
    write_at(tree, "m/both.txt", "both", kWritten);
    write_at(tree, "s/both.txt", "both", kWritten + 3602);
    write_at(tree, "m/far.txt", "far", kWritten);
    write_at(tree, "s/far.txt", "far", kWritten + 3);
    Program tarvik;
    const std::string sides = in_quotes((tree.root() / "m").string()) + " " + in_quotes((tree.root() / "s").string());
    const struct {
        const char *options;
        Lines expected;
    } cases[] = {
        {"", {"BOTH.TXT\t-T----\t\\", "DST.TXT\t-T----\t\\", "FAR.TXT\t-T----\t\\", "FAT.TXT\t-T----\t\\"}},
        {"--time-window 2", {"BOTH.TXT\t-T----\t\\", "DST.TXT\t-T----\t\\", "FAR.TXT\t-T----\t\\"}},
        {"--ignore-dst", {"BOTH.TXT\t-T----\t\\", "FAR.TXT\t-T----\t\\", "FAT.TXT\t-T----\t\\"}},
        {"--time-window=2 --ignore-dst", {"FAR.TXT\t-T----\t\\"}},
        {"--time-window 3 --ignore-dst", {}},
    };
    for (const auto &c : cases) {
        const Ran ran = tarvik.table(std::string("compare --relative ") + c.options + " " + sides);
        EXPECT_EQ(ran.out, c.expected) << c.options;
        EXPECT_EQ(ran.err, Lines{}) << c.options;
        EXPECT_EQ(ran.code, c.expected.empty() ? 0 : 1) << c.options;
    }
}

// Trouble: exit 2, one line on standard error naming the path and the
// cause, and nothing written.
TEST(Program, ABadListFileIsRefusedAndNothingIsWritten) {
    Trees trees;
    Program tarvik;
    const std::string bad = tarvik.path("bad.db"), report = tarvik.path("report.txt");
    { std::ofstream(bad, std::ios::binary) << "not a table file at all"; }
    const Ran ran = tarvik.table("compare " + in_quotes(bad) + " " + in_quotes(trees.slave) + " --report " + in_quotes(report));
    EXPECT_EQ(ran.code, 2);
    ASSERT_EQ(ran.err.size(), 1u);
    EXPECT_EQ(ran.err[0].rfind("tarvik: " + bad + ": ", 0), 0u) << ran.err[0];
    EXPECT_EQ(ran.out, Lines{});
    EXPECT_FALSE(fs::exists(report));
}

// A saved list whose bytes were damaged is refused before the compare,
// naming the file and its first bad record.
TEST(Program, ADamagedListIsRefusedNamingItsFirstBadRecord) {
    Trees trees;
    Program tarvik;
    const std::string list = tarvik.path("master.db");
    ASSERT_EQ(tarvik.run("scan --relative " + in_quotes(trees.master) + " --save " + in_quotes(list)).code, 0);
    std::string bytes = file_bytes(list);
    const size_t second_directory = 151 + 42 * 18 + 458 + 128;
    ASSERT_GT(bytes.size(), second_directory);
    bytes[second_directory] = 'X';  // the directory of record 2 no longer begins with a backslash
    std::ofstream(list, std::ios::binary) << bytes;
    const Ran ran = tarvik.run("compare " + in_quotes(list) + " " + in_quotes(trees.slave));
    EXPECT_EQ(ran.code, 2);
    EXPECT_EQ(ran.out, Lines{});
    EXPECT_EQ(ran.err, Lines{"tarvik: " + list +
                             ": a damaged list file: record 2: the directory does not begin and end with a backslash"});
}

TEST(Program, TroubleIsOneLineAndExitTwo) {
    Trees trees;
    Program tarvik;
    const std::string missing = (trees.tree.root() / "missing").string();
    const std::string nowhere = (trees.tree.root() / "no-dir" / "x.db").string();
    const std::string locked = (trees.tree.root() / "locked.db").string();
    trees.tree.file("locked.db", "kept");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const struct {
        std::string arguments;
        std::string subject;  // the error line's start, "" for a bad command line
        std::string cause = "";   // what follows it, when the case names it
    } cases[] = {
        {"compare " + in_quotes(missing) + " " + in_quotes(trees.slave), missing},
        {"compare " + in_quotes(trees.master) + " " + in_quotes(missing), missing},
        {"scan " + in_quotes(trees.master) + " --save " + in_quotes(nowhere), nowhere,
         "could not be written: no such directory"},
        {"compare " + trees.sides() + " --report " + in_quotes(nowhere), nowhere,
         "the report could not be written: no such directory"},
        {"scan " + in_quotes(trees.master) + " --save " + in_quotes(locked), locked,
         "could not be written: access denied"},
        {"compare " + trees.sides() + " --report " + in_quotes(locked), locked,
         "the report could not be written: access denied"},
        {"compare --format=html " + trees.sides() + " --report " + in_quotes(locked), locked,
         "the report could not be written: access denied"},
        {"compare --format=html " + trees.sides(), ""},
        {"scan " + in_quotes(trees.master) + " --format=list --save " + in_quotes(nowhere), nowhere,
         "could not be written: no such directory"},
        {"scan --format=xml " + in_quotes(trees.master) + " --save " + in_quotes(nowhere), ""},
        {"compare --only X " + trees.sides(), ""},
        {"frobnicate", ""},
    };
    for (const auto &c : cases) {
        const Ran ran = tarvik.run(c.arguments);
        EXPECT_EQ(ran.code, 2) << c.arguments;
        ASSERT_GE(ran.err.size(), 1u) << c.arguments;
        if (!c.cause.empty()) {
            EXPECT_EQ(ran.err, Lines{"tarvik: " + c.subject + ": " + c.cause}) << c.arguments;
        } else if (!c.subject.empty()) {
            EXPECT_EQ(ran.err.size(), 1u) << c.arguments;
            EXPECT_EQ(ran.err[0].rfind("tarvik: " + c.subject + ": ", 0), 0u) << ran.err[0];
        } else {
            EXPECT_EQ(ran.err, (Lines{ran.err[0], "Try 'tarvik --help'."})) << c.arguments;
        }
    }
    EXPECT_FALSE(fs::exists(nowhere));
    EXPECT_EQ(file_bytes(locked), "kept");
    fs::permissions(locked, fs::perms::owner_all);
}

// An operand that cannot be used stops the compare before the other side
// is scanned: the only line is the one naming it, whichever side it is.  A
// scan says what it met (here the link it did not follow), so a scan that
// ran would say more.
TEST(Program, ABadOperandIsFoundBeforeAnyScan) {
    Trees trees;
    std::error_code failed;
    fs::create_directory_symlink(fs::path(trees.slave), fs::path(trees.master) / "elsewhere", failed);
    if (failed) GTEST_SKIP() << "no symbolic links here: " << failed.message();
    Program tarvik;
    const std::string text = tarvik.path("notes.txt"), damaged = tarvik.path("damaged.lst");
    { std::ofstream(text, std::ios::binary) << "not a list\n"; }
    { std::ofstream(damaged, std::ios::binary) << std::string("TARVIKL\x1a", 8) << std::string(40, '\xff'); }
    const struct {
        std::string operand, cause;
    } cases[] = {
        {(trees.tree.root() / "missing").string(), "no such file or directory"},
        {text, "not a list file"},
        {damaged, "a damaged list file"},
    };
    for (const auto &c : cases) {
        for (const bool bad_master : {true, false}) {
            const std::string sides = bad_master ? in_quotes(c.operand) + " " + in_quotes(trees.master)
                                                 : in_quotes(trees.master) + " " + in_quotes(c.operand);
            const Ran ran = tarvik.run("compare --crc " + sides);
            EXPECT_EQ(ran.code, 2) << sides;
            EXPECT_EQ(ran.out, Lines{}) << sides;
            ASSERT_EQ(ran.err.size(), 1u) << sides << ": " << ran.err.back();
            EXPECT_EQ(ran.err[0].rfind("tarvik: " + c.operand + ": " + c.cause, 0), 0u) << ran.err[0];
        }
    }
}

// A name too long for its field is left out of the list: the compare is
// incomplete, and says so.
TEST(Program, FilesLeftOutAreCountedAndMakeTheExitCodeTwo) {
    Trees trees;
    write_at(trees.tree, "m/" + std::string(130, 'n') + ".txt", "long", kWritten);
    Program tarvik;
    const Ran ran = tarvik.table("compare --crc --relative " + trees.sides());
    EXPECT_EQ(ran.out, kEveryDifference) << "what could be compared is shown";
    ASSERT_EQ(ran.err.size(), 1u);
    const std::string said = "tarvik: " + trees.master + ": 1 file was not listed: 1 name or path too long";
    EXPECT_EQ(ran.err[0].substr(0, said.size()), said);
    EXPECT_EQ(ran.code, 2);
}

// A list may hold its names in any case (a list written by another program
// keeps them as found): against a list names are compared without case,
// and the loader takes the list's names as the scan of the other side takes
// the tree's, so a list in lower case pairs with its tree.
TEST(Program, AListInLowerCasePairsWithItsTree) {
    Trees trees;
    Program tarvik;
    const std::string list = tarvik.path("master.db");
    ASSERT_EQ(tarvik.run("scan --crc --relative " + in_quotes(trees.master) + " --save " + in_quotes(list)).code, 0);
    std::string bytes = file_bytes(list);
    const size_t records = 151 + 42 * 18, record = 458, name_and_directory = 128 + 256;
    ASSERT_EQ((bytes.size() - records) % record, 0u);
    for (size_t r = records; r < bytes.size(); r += record)
        std::transform(bytes.begin() + static_cast<std::ptrdiff_t>(r),
                       bytes.begin() + static_cast<std::ptrdiff_t>(r + name_and_directory),
                       bytes.begin() + static_cast<std::ptrdiff_t>(r),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    { std::ofstream(list, std::ios::binary | std::ios::trunc) << bytes; }
    const Ran direct = tarvik.table("compare --crc --relative --ignore-case " + trees.sides());
    for (const char *flags : {"", "--ignore-case "}) {
        SCOPED_TRACE(flags);
        const Ran ran = tarvik.table(std::string("compare --crc --relative ") + flags + in_quotes(list) + " " +
                                     in_quotes(trees.slave));
        EXPECT_EQ(ran.out, direct.out);
        EXPECT_EQ(ran.code, 1);
    }
}

// A name no list may hold as the loader takes it (Linux allows a line
// break in a name) is refused before the save, in either format, and the
// previous file stays.
TEST(Program, AListThatWouldNotLoadAgainIsNotSaved) {
    if (platform::path_separator() != '/') GTEST_SKIP() << "Windows allows no such name";
    TempTree tree;
    tree.file("m/plain.txt", "plain");
    tree.file("m/line\nbreak.txt", "odd");
    Program tarvik;
    const std::string master = (tree.root() / "m").string();
    const std::string table = tarvik.path("m.db"), list = tarvik.path("m.lst");
    { std::ofstream(table, std::ios::binary) << "kept"; }
    const Ran refused = tarvik.run("scan " + in_quotes(master) + " --save " + in_quotes(table));
    EXPECT_EQ(refused.code, 2);
    ASSERT_EQ(refused.err.size(), 1u);
    EXPECT_EQ(refused.err[0].rfind("tarvik: " + table + ": not written: ", 0), 0u) << refused.err[0];
    EXPECT_EQ(file_bytes(table), "kept");

    { std::ofstream(list, std::ios::binary) << "kept"; }
    const Ran as_list = tarvik.run("scan --format=list " + in_quotes(master) + " --save " + in_quotes(list));
    EXPECT_EQ(as_list.code, 2);
    ASSERT_EQ(as_list.err.size(), 1u);
    EXPECT_EQ(as_list.err[0], "tarvik: " + list +
                                  ": not written: the list could not be loaded again (file 1: the file name holds a "
                                  "control character)");
    EXPECT_EQ(file_bytes(list), "kept");
}

// Natively a backslash is an ordinary byte of a name: such a file is kept,
// compared and reported by its own bytes, never taken for a file in a
// directory (it would pair with one that is there).  A list file keeps it;
// a table file, whose directories are written with backslashes, cannot, and
// its save names the file it refuses.
TEST(Program, ANameWithABackslashIsAFileOfItsOwnNatively) {
    if (platform::path_separator() != '/') GTEST_SKIP() << "Windows allows no such name";
    TempTree tree;
    write_at(tree, "m/sub\\file.txt", "same", kWritten);
    write_at(tree, "s/sub/file.txt", "same", kWritten);
    write_at(tree, "m/odd\\name.txt", "before", kWritten);
    write_at(tree, "s/odd\\name.txt", "after!", kWritten);
    const std::string master = (tree.root() / "m").string(), slave = (tree.root() / "s").string();
    Program tarvik;
    const Ran ran = tarvik.run("compare --crc " + in_quotes(master) + " " + in_quotes(slave));
    EXPECT_EQ(ran.out, (Lines{"-----C  \"odd\\\\name.txt\"", "---R--  \"sub\\\\file.txt\"", "---N--  sub/file.txt"}));
    EXPECT_EQ(ran.err, Lines{});
    EXPECT_EQ(ran.code, 1);

    const std::string list = tarvik.path("m.lst");
    ASSERT_EQ(tarvik.run("scan --crc --format=list " + in_quotes(master) + " --save " + in_quotes(list)).code, 0);
    const Ran against_list = tarvik.run("compare --crc " + in_quotes(list) + " " + in_quotes(master));
    EXPECT_EQ(against_list.out, Lines{});
    EXPECT_EQ(against_list.code, 0);

    const std::string table = tarvik.path("m.db");
    const Ran refused = tarvik.run("scan " + in_quotes(master) + " --save " + in_quotes(table));
    EXPECT_EQ(refused.code, 2);
    ASSERT_EQ(refused.err.size(), 1u);
    EXPECT_NE(refused.err[0].find("the file name holds a path separator: \"odd\\\\name.txt\""), std::string::npos)
        << refused.err[0];
    EXPECT_FALSE(fs::exists(table));
}

// A side or list of no files is said, also with --quiet: a compare or a
// search over nothing must not pass for one that found nothing.  The exit
// codes stay diff's.
TEST(Program, NothingToCompareOrSearchIsSaid) {
    TempTree tree;
    tree.dir("e");
    tree.file("m/one.txt", "1");
    const std::string empty = (tree.root() / "e").string(), master = (tree.root() / "m").string();
    Program tarvik;
    const std::string said_compare = "tarvik: " + empty + ": holds no files: nothing of it was compared";
    const struct {
        std::string arguments;
        Lines err;
        int code;
    } cases[] = {
        {"compare " + in_quotes(empty) + " " + in_quotes(empty), {said_compare, said_compare}, 0},
        {"compare -q " + in_quotes(master) + " " + in_quotes(empty), {said_compare}, 1},
        {"duplicates " + in_quotes(empty), {"tarvik: " + empty + ": holds no files: nothing was searched"}, 0},
        {"usage --before 2030-01-01 --modified " + in_quotes(empty),
         {"tarvik: " + empty + ": holds no files: nothing was searched"}, 0},
        {"scan " + in_quotes(empty) + " --save " + in_quotes(tarvik.path("e.db")),
         {"tarvik: " + empty + ": holds no files: the list saved is empty"}, 0},
    };
    for (const auto &c : cases) {
        const Ran ran = tarvik.run(c.arguments);
        EXPECT_EQ(ran.err, c.err) << c.arguments;
        EXPECT_EQ(ran.code, c.code) << c.arguments;
    }
}

// More files than a table holds: the compare lists every one; a saved list
// of them is a list file of the comparer's own format (a table file cannot
// hold them, and is refused when asked for), and loads on either side.
// (Natively only: making the files takes Wine half a minute.)
TEST(Program, MoreFilesThanATableHoldsAreComparedAndSavedInFull) {
    if (platform::path_separator() != '/') GTEST_SKIP() << "too slow to make under Wine";
    TempTree tree;
    constexpr int kFiles = 65536 + 100;
    for (int n = 0; n < kFiles; ++n) tree.file("m/d" + std::to_string(n % 100) + "/f" + std::to_string(n), "");
    tree.dir("empty");
    Program tarvik;
    const std::string master = (tree.root() / "m").string(), empty = (tree.root() / "empty").string();
    const std::string list = tarvik.path("big.lst"), table = tarvik.path("big.db");
    const Ran ran = tarvik.run("compare --relative " + in_quotes(master) + " " + in_quotes(empty));
    EXPECT_EQ(ran.out.size(), static_cast<size_t>(kFiles));
    EXPECT_EQ(ran.err, Lines{"tarvik: " + empty + ": holds no files: nothing of it was compared"});
    EXPECT_EQ(ran.code, 1);

    const Ran refused = tarvik.run("scan --relative " + in_quotes(master) + " --format=table --save " + in_quotes(table));
    EXPECT_EQ(refused.code, 2);
    ASSERT_FALSE(refused.err.empty());
    EXPECT_EQ(refused.err.back().rfind("tarvik: " + table + ": not written", 0), 0u) << refused.err.back();
    EXPECT_FALSE(fs::exists(table));

    const Ran saved = tarvik.run("scan --relative " + in_quotes(master) + " --save " + in_quotes(list));
    EXPECT_EQ(saved.code, 0);
    EXPECT_EQ(saved.err, Lines{});
    EXPECT_EQ(file_bytes(list).substr(0, 8), std::string("TARVIKL\x1A"));
    EXPECT_EQ(tarvik.run("compare --relative " + in_quotes(list) + " " + in_quotes(master)).code, 0);
    const Ran from_list = tarvik.run("compare --relative " + in_quotes(empty) + " " + in_quotes(list));
    EXPECT_EQ(from_list.out.size(), static_cast<size_t>(kFiles));
    EXPECT_EQ(from_list.code, 1);
}

// Directories the user may not read: a whole side, and one directory inside
// a side.  Root reads every directory, so where the tests run as root the
// program runs as the user nobody (setpriv, from util-linux), who can read
// the rest of the scratch tree (it is made readable by all).
TEST(Program, UnreadableDirectoriesAreTrouble) {
    if (platform::path_separator() != '/') GTEST_SKIP() << "Windows has no permission bits to take away";
    Trees trees;
    const std::string sub = (fs::path(trees.master) / "Sub").string();
    fs::permissions(trees.slave, fs::perms::none);
    fs::permissions(sub, fs::perms::none);
    std::string as_user;
    if (platform::DirListing(trees.slave).is_open()) {
        if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as root without setpriv";
        as_user = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    Program tarvik;
    const Ran side = tarvik.run_as(as_user, "compare --relative " + trees.sides());
    const Ran inside = tarvik.run_as(as_user, "compare --relative " + in_quotes(trees.master) + " " + in_quotes(trees.master));
    fs::permissions(trees.slave, fs::perms::owner_all);
    fs::permissions(sub, fs::perms::owner_all);

    EXPECT_EQ(side.code, 2);
    ASSERT_EQ(side.err.size(), 1u) << "the slave, found before the master is scanned";
    EXPECT_EQ(side.err[0].rfind("tarvik: " + trees.slave + ": ", 0), 0u) << side.err[0];
    EXPECT_EQ(side.out, Lines{});

    EXPECT_EQ(inside.code, 2) << "a tree against itself, but not all of it was read";
    EXPECT_EQ(inside.out, Lines{});
    ASSERT_EQ(inside.err.size(), 4u) << "named and counted once for each side";
    const std::string said = "tarvik: " + trees.master + ": 1 directory was not read: 1 could not be listed";
    EXPECT_EQ(inside.err[0], "tarvik: " + sub + ": directory not read: permission denied");
    EXPECT_EQ(inside.err[1].substr(0, said.size()), said);
}

// What one side could not read is named with its cause, and the other
// side's copies of it are neither removed nor new: a directory always, a
// file with --verbose (its count always); a FIFO is counted as not a regular
// file and named with --verbose; an unreadable file's CRC gives no C.
TEST(Program, WhatCouldNotBeReadIsNamedAndItsCopiesAreNotReportedRemovedOrNew) {
    if (platform::path_separator() != '/') GTEST_SKIP() << "Windows has no permission bits to take away";
    TempTree tree;
    for (const char *side : {"m", "s"}) {
        write_at(tree, std::string(side) + "/Deep/a.txt", "deep", kWritten);
        write_at(tree, std::string(side) + "/Deep/Below/b.txt", "below", kWritten);
        write_at(tree, std::string(side) + "/secret.txt", "same bytes", kWritten);
        write_at(tree, std::string(side) + "/plain.txt", "plain", kWritten);
    }
    write_at(tree, "m/Deeper/c.txt", "a directory whose name starts as the unread one", kWritten);
    const std::string master = (tree.root() / "m").string(), slave = (tree.root() / "s").string();
    const std::string deep = (tree.root() / "s" / "Deep").string(), secret = (tree.root() / "m" / "secret.txt").string();
    const std::string fifo = (tree.root() / "m" / "pipe").string();
    ASSERT_EQ(platform::run_command("mkfifo " + in_quotes(fifo)), 0);
    fs::permissions(deep, fs::perms::none);
    fs::permissions(secret, fs::perms::none);
    std::string as_user;
    if (platform::DirListing(deep).is_open()) {
        if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as root without setpriv";
        as_user = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    Program tarvik;
    const Ran plain = tarvik.run_as(as_user, "compare " + in_quotes(master) + " " + in_quotes(slave));
    const Ran reverse = tarvik.run_as(as_user, "compare " + in_quotes(slave) + " " + in_quotes(master));
    const Ran verbose = tarvik.run_as(as_user, "compare -c --verbose " + in_quotes(master) + " " + in_quotes(slave));
    fs::permissions(deep, fs::perms::owner_all);
    fs::permissions(secret, fs::perms::owner_all);

    EXPECT_EQ(plain.out, Lines{"---R--  Deeper/c.txt"}) << "Deep's files are not removed";
    EXPECT_EQ(plain.code, 2);
    EXPECT_NE(std::find(plain.err.begin(), plain.err.end(), "tarvik: " + deep + ": directory not read: permission denied"),
              plain.err.end())
        << ::testing::PrintToString(plain.err);
    EXPECT_NE(std::find(plain.err.begin(), plain.err.end(), "tarvik: " + master + ": 1 entry is not a regular file "
                                                            "(a FIFO, socket or device): not compared"),
              plain.err.end())
        << ::testing::PrintToString(plain.err);
    EXPECT_EQ(reverse.out, Lines{"---N--  Deeper/c.txt"}) << "Deep's files are not new";
    EXPECT_EQ(reverse.code, 2);

    EXPECT_EQ(verbose.out, Lines{"---R--  Deeper/c.txt"}) << "no C for the file whose CRC was not read";
    EXPECT_EQ(verbose.code, 2);
    for (const std::string &said : {"tarvik: " + secret + ": not read for its CRC: permission denied",
                                    "tarvik: " + fifo + ": not a regular file: a FIFO"})
        EXPECT_NE(std::find(verbose.err.begin(), verbose.err.end(), said), verbose.err.end())
            << said << "\n" << ::testing::PrintToString(verbose.err);
}

// Links are not followed, by design: a link to a directory and a link whose
// target is gone are counted as links on standard error (named with
// --verbose, left out with --quiet), and the exit code stays that of the
// compare.
TEST(Program, LinksAreCountedAsNotFollowedAndAreNoTrouble) {
    Trees trees;
    std::error_code failed;
    fs::create_directory_symlink(fs::path(trees.slave), fs::path(trees.master) / "elsewhere", failed);
    if (!failed) fs::create_symlink(fs::path(trees.master) / "gone.txt.old", fs::path(trees.master) / "dangling", failed);
    if (failed) GTEST_SKIP() << "no symbolic links here: " << failed.message();
    const std::string counted = "tarvik: " + trees.master + ": 2 links not followed: 1 to directories, 1 dangling";
    Program tarvik;
    const std::string itself = " " + in_quotes(trees.master) + " " + in_quotes(trees.master);
    const Ran same = tarvik.table("compare" + itself);
    EXPECT_EQ(same.out, Lines{});
    EXPECT_EQ(same.err, (Lines{counted, counted})) << "once for each side";
    EXPECT_EQ(same.code, 0);

    const Ran verbose = tarvik.table("compare --verbose --relative " + in_quotes(trees.master) + " " + in_quotes(trees.slave));
    EXPECT_EQ(verbose.code, 1);
    const Lines named = {"tarvik: " + (fs::path(trees.master) / "dangling").string() + ": link not followed: its target is gone",
                         "tarvik: " + (fs::path(trees.master) / "elsewhere").string() + ": link not followed: a link to a directory"};
    Lines said = verbose.err;
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said.back(), counted);
    said.pop_back();
    std::sort(said.begin(), said.end());
    EXPECT_EQ(said, named);

    const Ran quiet = tarvik.table("compare --quiet" + itself);
    EXPECT_EQ(quiet.err, Lines{});
    EXPECT_EQ(quiet.code, 0);
    for (const char *command : {"duplicates ", "usage --before 2000-01-01 --modified "}) {
        const Ran ran = tarvik.table(command + in_quotes(trees.master));
        EXPECT_EQ(ran.err, Lines{counted}) << command;
        EXPECT_EQ(ran.code, 0) << command;
    }
}

// Two links that name each other are a loop, not a link whose target is
// gone: counted and named in their own words.
TEST(Program, ALoopOfTwoLinksIsCountedAsALoop) {
    Trees trees;
    std::error_code failed;
    fs::create_symlink("second", fs::path(trees.master) / "first", failed);
    if (!failed) fs::create_symlink("first", fs::path(trees.master) / "second", failed);
    if (failed) GTEST_SKIP() << "no symbolic links here: " << failed.message();
    Program tarvik;
    const Ran ran = tarvik.run("compare --verbose " + in_quotes(trees.master) + " " + in_quotes(trees.master));
    EXPECT_EQ(ran.code, 0);
    const std::string counted = "tarvik: " + trees.master + ": 2 links not followed: 2 in loops";
    Lines said = ran.err;
    std::sort(said.begin(), said.end());
    const std::string named = ": link not followed: a loop of links";
    const std::string first = "tarvik: " + (fs::path(trees.master) / "first").string() + named;
    const std::string second = "tarvik: " + (fs::path(trees.master) / "second").string() + named;
    EXPECT_EQ(said, (Lines{first, first, second, second, counted, counted})) << "each side's";
}

// A filter base as the Include/Exclude dialog saves it: FOLVANE.MBF in
// `directory`, holding the three texts.  Answers its path.
std::string save_filter_base(const fs::path &directory, const compare::FilterTexts &texts) {
    const std::string path = (directory / compare::kFilterBaseFile).string();
    int32_t cursor = 0;
    EXPECT_EQ(compare::open_filter_base(cursor, path), -1) << "no base file yet";
    EXPECT_EQ(compare::store_filter_texts(cursor, texts).total(), 0u);
    EXPECT_EQ(compare::save_filter_base(cursor, path), TB_OK);
    CloseCursor(cursor);
    return path;
}

// Files the filters below keep, and files they leave out, on both sides:
//   keep.txt        on both, an hour later on the slave   kept
//   Docs/read.txt   master only                           kept
//   notes.bak       master only                           excluded (*.BAK), though included
//   photo.jpg       master only                           not included
//   Build/read.txt  master only                           in an excluded directory
//   new.jpg         slave only                            not included
//   Build/new.txt   slave only                            in an excluded directory
struct FilteredTrees {
    TempTree tree;
    std::string master, slave, filters;
    FilteredTrees() : master((tree.root() / "m").string()), slave((tree.root() / "s").string()) {
        write_at(tree, "m/keep.txt", "keep", kWritten);
        write_at(tree, "s/keep.txt", "keep", kRewritten);
        write_at(tree, "m/Docs/read.txt", "read", kWritten);
        write_at(tree, "m/notes.bak", "notes", kWritten);
        write_at(tree, "m/photo.jpg", "photo", kWritten);
        write_at(tree, "m/Build/read.txt", "built", kWritten);
        write_at(tree, "s/new.jpg", "new", kWritten);
        write_at(tree, "s/Build/new.txt", "new", kWritten);
        tree.dir("base");
        filters = save_filter_base(tree.root() / "base", {"\\BUILD\\", "*.BAK", "*.TXT\r\n*.BAK"});
    }
    std::string sides() const { return in_quotes(master) + " " + in_quotes(slave); }
    std::string with_filters() const { return " --filters " + in_quotes(filters) + " "; }
};

TEST(Program, FiltersLeaveExcludedFilesOutOfEveryScannedSide) {
    FilteredTrees trees;
    Program tarvik;
    const Ran unfiltered = tarvik.table("compare --relative " + trees.sides());
    EXPECT_EQ(unfiltered.out, (Lines{"KEEP.TXT\t-T----\t\\", "NOTES.BAK\t---R--\t\\", "PHOTO.JPG\t---R--\t\\",
                                     "READ.TXT\t---R--\t\\BUILD\\", "READ.TXT\t---R--\t\\DOCS\\",
                                     "NEW.JPG\t---N--\t\\", "NEW.TXT\t---N--\t\\BUILD\\"}));
    const Ran filtered = tarvik.table("compare --relative" + trees.with_filters() + trees.sides());
    EXPECT_EQ(filtered.out, (Lines{"KEEP.TXT\t-T----\t\\", "READ.TXT\t---R--\t\\DOCS\\"}));
    EXPECT_EQ(filtered.err, Lines{});
    EXPECT_EQ(filtered.code, 1);

    // A base copied under another name filters the same.
    const std::string copy = tarvik.path("mine.mbf");
    fs::copy_file(trees.filters, copy);
    EXPECT_EQ(tarvik.table("compare --relative --filters " + in_quotes(copy) + " " + trees.sides()).out, filtered.out);

    // A saved list is taken as it was saved; the scanned slave is filtered.
    const std::string list = tarvik.path("master.db");
    ASSERT_EQ(tarvik.run("scan --relative " + in_quotes(trees.master) + " --save " + in_quotes(list)).code, 0);
    const Ran from_list = tarvik.table("compare --relative" + trees.with_filters() + in_quotes(list) + " " + in_quotes(trees.slave));
    EXPECT_EQ(from_list.out, (Lines{"KEEP.TXT\t-T----\t\\", "NOTES.BAK\t---R--\t\\", "PHOTO.JPG\t---R--\t\\",
                                    "READ.TXT\t---R--\t\\BUILD\\", "READ.TXT\t---R--\t\\DOCS\\"}));
}

// An excluded directory is looked for below the scanned directory only: a
// tree that lies inside a directory of that name keeps its files, and the
// same name below it is left out, with relative and with full paths.
TEST(Program, DirectoryFiltersLookBelowTheScannedDirectoryOnly) {
    TempTree tree;
    write_at(tree, "tmp/m/keep.txt", "keep", kWritten);
    write_at(tree, "tmp/s/keep.txt", "keep", kRewritten);
    write_at(tree, "tmp/m/Tmp/scratch.txt", "scratch", kWritten);
    write_at(tree, "tmp/m/Sub/gone.txt", "gone", kWritten);
    tree.dir("tmp/empty");
    tree.dir("base");
    const std::string filters = save_filter_base(tree.root() / "base", {"TMP", "", "*.*"});
    const auto in_tmp = [&](const char *name) { return in_quotes((tree.root() / "tmp" / name).string()); };
    const struct {
        std::string arguments;
        Lines expected;  // code and file name in upper case, sorted
        size_t said;     // lines on standard error: the empty side's
    } cases[] = {
        {"--relative " + in_tmp("m") + " " + in_tmp("s"), {"---R-- GONE.TXT", "-T---- KEEP.TXT"}, 0},
        {"--full-path " + in_tmp("m") + " " + in_tmp("empty"), {"---R-- GONE.TXT", "---R-- KEEP.TXT"}, 1},
    };
    Program tarvik;
    for (const auto &c : cases) {
        const Ran ran = tarvik.run("compare --filters " + in_quotes(filters) + " " + c.arguments);
        EXPECT_EQ(ran.err.size(), c.said) << c.arguments << ": " << (ran.err.empty() ? "" : ran.err[0]);
        Lines found = ran.out;
        // tarvik.exe names files without case.
        for (std::string &line : found) {
            line = line.substr(0, 6) + " " + fs::path(line.substr(8)).filename().string();
            std::transform(line.begin(), line.end(), line.begin(), [](unsigned char b) { return std::toupper(b); });
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.expected) << c.arguments;
        EXPECT_EQ(ran.code, 1) << c.arguments;
    }
}

TEST(Program, ScanDuplicatesAndUsageApplyTheFiltersToo) {
    FilteredTrees trees;
    Program tarvik;
    const std::string list = tarvik.path("filtered.db");
    ASSERT_EQ(tarvik.run("scan --relative" + trees.with_filters() + in_quotes(trees.master) + " --save " + in_quotes(list)).code, 0);
    const compare::LoadedList loaded = compare::load_list(10, list, "MASTER");
    EXPECT_EQ(loaded.records, 2) << "keep.txt and Docs/read.txt";
    CloseTable(10, "MASTER");

    const std::string master = " " + in_quotes(trees.master);
    const struct {
        std::string arguments;
        Lines expected;
    } cases[] = {
        {"duplicates --relative" + master, {"READ.TXT\t----D-\t\\BUILD\\", "READ.TXT\t----D-\t\\DOCS\\"}},
        {"duplicates --relative" + trees.with_filters() + master, {}},
        {"usage --relative --before 2021-01-01 --modified" + trees.with_filters() + master,
         {"KEEP.TXT\tBefore\t\\", "READ.TXT\tBefore\t\\DOCS\\"}},
    };
    for (const auto &c : cases) {
        const Ran ran = tarvik.table(c.arguments);
        EXPECT_EQ(ran.out, c.expected) << c.arguments;
        EXPECT_EQ(ran.err, Lines{}) << c.arguments;
        EXPECT_EQ(ran.code, c.expected.empty() ? 0 : 1) << c.arguments;
    }
}

// A base file of one table that is none of the filter tables.
std::string save_other_base(const fs::path &directory) {
    const std::string path = (directory / "OTHER.MBF").string();
    const int32_t cursor = TbGetCursor(compare::kFilterCursorKey);
    const compare::TableField field{"szNote", "CSTRING64"};
    EXPECT_EQ(compare::define_memory_table(cursor, "OTHER", &field, 1, 4), 0);
    std::vector<char> buffer(path.begin(), path.end());
    buffer.resize(path.size() + 5, '\0');
    EXPECT_EQ(SaveMBase(cursor, buffer.data()), TB_OK);
    CloseCursor(cursor);
    return path;
}

// A filter file that is no filter base: exit 2, one error line naming it
// and the cause, and nothing scanned (no result, no list written).
TEST(Program, AFilterFileThatIsNoFilterBaseIsRefusedBeforeAnyScan) {
    FilteredTrees trees;
    Program tarvik;
    const std::string text = tarvik.path("filters.txt"), list = tarvik.path("master.db");
    const std::string damaged = tarvik.path("damaged.mbf"), huge = tarvik.path("huge.mbf");
    { std::ofstream(text, std::ios::binary) << "*.BAK\r\n*.TMP\r\n"; }
    { std::ofstream(damaged, std::ios::binary) << std::string("\x64\x00\x03MFP", 6) << std::string(40, '\xff'); }
    { std::ofstream(huge, std::ios::binary) << std::string("\x64\x00\x03MFP", 6) << std::string(0x100000, '\0'); }
    ASSERT_EQ(tarvik.run("scan " + in_quotes(trees.master) + " --save " + in_quotes(list)).code, 0);
    // The filter base with its last member's entry on the member before it:
    // the include list would be read from the exclude list's table.
    const std::string misdirected = tarvik.path("misdirected.mbf");
    {
        std::string bytes = file_bytes(trees.filters);
        const size_t entries = static_cast<unsigned char>(bytes[23]), offset_at = 29 + 529 + 111;
        ASSERT_EQ(entries, 4u);
        bytes.replace(offset_at + 115 * 3, 4, bytes.substr(offset_at + 115 * 2, 4));
        std::ofstream(misdirected, std::ios::binary) << bytes;
    }
    const struct {
        std::string file, cause;
    } cases[] = {
        {misdirected, "a damaged base file"},
        {(trees.tree.root() / "missing.mbf").string(), "no such file or directory"},
        {text, "not a filter base file"},
        {list, "not a filter base file"},
        {trees.tree.root_text(), "a directory"},
        {damaged, "a damaged base file"},
        {huge, "too large"},
        {save_other_base(trees.tree.root() / "base"), "a base file without filter tables"},
    };
    for (const auto &c : cases) {
        for (const std::string &command : {"compare " + trees.sides(), "duplicates " + in_quotes(trees.master)}) {
            const Ran ran = tarvik.table(command + " --filters " + in_quotes(c.file));
            EXPECT_EQ(ran.code, 2) << command << " " << c.file;
            EXPECT_EQ(ran.out, Lines{}) << command << " " << c.file;
            ASSERT_EQ(ran.err.size(), 1u) << command << " " << c.file;
            EXPECT_EQ(ran.err[0].rfind("tarvik: " + c.file + ": " + c.cause, 0), 0u) << ran.err[0];
        }
    }
    fs::remove(list);
    const Ran scan = tarvik.run("scan " + in_quotes(trees.master) + " --filters " + in_quotes(text) + " --save " + in_quotes(list));
    EXPECT_EQ(scan.code, 2);
    EXPECT_EQ(scan.err.size(), 1u);
    EXPECT_FALSE(fs::exists(list)) << "nothing scanned, nothing written";
}

// A link that leads back to itself, as a side and as a file to save.
TEST(Program, ALinkLoopIsNamedAsOne) {
    Trees trees;
    Program tarvik;
    const std::string loop = tarvik.path("loop.db");
    std::error_code failed;
    fs::create_symlink("loop.db", loop, failed);
    if (failed) GTEST_SKIP() << "no symbolic links here";
    const std::string cause = "too many levels of symbolic links";
    const Ran compare = tarvik.run("compare " + in_quotes(loop) + " " + in_quotes(trees.slave));
    EXPECT_EQ(compare.code, 2);
    EXPECT_EQ(compare.err, Lines{"tarvik: " + loop + ": " + cause});
    const Ran scan = tarvik.run("scan " + in_quotes(trees.master) + " --save " + in_quotes(loop));
    EXPECT_EQ(scan.code, 2);
    EXPECT_EQ(scan.err, Lines{"tarvik: " + loop + ": could not be written: " + cause});
    EXPECT_TRUE(fs::is_symlink(loop));
}

// Another user's temporary beside the list to save (a save of theirs cut
// short, in a directory open to all): it stays, is named, and the save goes on.
TEST(Program, AnotherUsersTemporaryIsNamedAndStopsNoSave) {
    const std::string as_nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    if (platform::path_separator() != '/' ||
        platform::run_command("test \"$(id -u)\" = 0 && command -v setpriv > /dev/null") != 0)
        GTEST_SKIP() << "only root can make another user's file and run as another user here";
    Trees trees;
    Program tarvik;
    TempTree shared;
    fs::permissions(shared.root(), fs::perms::all | fs::perms::sticky_bit);
    const std::string list = (shared.root() / "list.db").string(), theirs = list + ".~2f-0";
    shared.file("list.db.~2f-0", "theirs");
    fs::permissions(theirs, fs::perms::owner_read | fs::perms::owner_write);
    const Ran ran = tarvik.run_as(as_nobody, "scan --quiet " + in_quotes(trees.master) + " --save " + in_quotes(list));
    EXPECT_EQ(ran.code, 0);
    EXPECT_EQ(ran.err, Lines{"tarvik: " + theirs +
                             ": left in place: a temporary of an earlier save that this user cannot remove"});
    EXPECT_TRUE(fs::is_regular_file(list));
    EXPECT_EQ(file_bytes(theirs), "theirs");
}

TEST(Program, HelpNamesEveryCommandAndVersionItsNumber) {
    Program tarvik;
    const Ran help = tarvik.run("--help");
    EXPECT_EQ(help.code, 0);
    std::string text;
    for (const std::string &line : help.out) text += line + "\n";
    for (const char *word : {"compare", "scan", "duplicates", "usage", "--crc", "--relative", "--one-level", "--filters",
                             "--name-only", "--only", "--report", "--save", "--after", "--at", "--before",
                             "--modified", "--created", "--accessed", "--quiet", "--version"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
    EXPECT_EQ(text.find("never followed"), std::string::npos) << "a link to a file is followed";
    EXPECT_NE(text.find("file is followed and its file compared"), std::string::npos);
    const Ran version = tarvik.run("--version");
    EXPECT_EQ(version.out, Lines{std::string("tarvik ") + TARVIK_VERSION});
    EXPECT_EQ(version.code, 0);
}

}  // namespace

// Names that hold what a terminal acts on, a line break, a tab, a quote, a
// backslash or bytes that are not UTF-8 (Linux allows them all; Windows
// none): the line and table formats and the messages show each quoted as
// git quotes paths, so that no name writes a byte a terminal acts on nor a
// second line; -0 keeps each name exact.
struct OddTrees {
    TempTree tree;
    std::string master, slave;
    OddTrees() : master((tree.root() / "m").string()), slave((tree.root() / "s").string()) {
        for (const char *name : {"a\033]0;x\a", "x\n---R--  etc/passwd", "b\rc\b", "t\tq\"", "\xff\xfe.bin",
                                 "caf\xc3\xa9.txt", "d\033[2J/f.txt", "plain.txt"})
            write_at(tree, std::string("m/") + name, "x", kWritten);
        tree.dir("s");
    }
    std::string sides() const { return in_quotes(master) + " " + in_quotes(slave); }
};

// Output split at its ends (NUL or LF), sorted.
Lines records_of(const std::string &raw, char end) {
    Lines records;
    std::string record;
    for (char c : raw) {
        if (c != end) {
            record += c;
            continue;
        }
        records.push_back(record);
        record.clear();
    }
    EXPECT_EQ(record, "") << "the last record has its end";
    std::sort(records.begin(), records.end());
    return records;
}

TEST(Program, AnOddNameIsQuotedAsGitQuotesPathsAndMakesNoSecondLine) {
    if (platform::path_separator() != '/') GTEST_SKIP() << "Windows allows no such name";
    OddTrees trees;
    Program tarvik;
    Lines lines = {"---R--  \"a\\033]0;x\\a\"",
                   "---R--  \"x\\n---R--  etc/passwd\"",
                   "---R--  \"b\\rc\\b\"",
                   "---R--  \"t\\tq\\\"\"",
                   "---R--  \"\\377\\376.bin\"",
                   "---R--  caf\xc3\xa9.txt",
                   "---R--  \"d\\033[2J/f.txt\"",
                   "---R--  plain.txt"};
    std::sort(lines.begin(), lines.end());
    const Ran ran = tarvik.run("compare " + trees.sides());
    EXPECT_EQ(records_of(ran.raw_out, '\n'), lines);
    EXPECT_EQ(ran.code, 1);

    Lines table = {"\"a\\033]0;x\\a\"\t---R--\t\\",
                   "passwd\t---R--\t\"\\\\x\\n---R--  etc\\\\\"",
                   "\"b\\rc\\b\"\t---R--\t\\",
                   "\"t\\tq\\\"\"\t---R--\t\\",
                   "\"\\377\\376.bin\"\t---R--\t\\",
                   "caf\xc3\xa9.txt\t---R--\t\\",
                   "f.txt\t---R--\t\"\\\\d\\033[2J\\\\\"",
                   "plain.txt\t---R--\t\\"};
    std::sort(table.begin(), table.end());
    EXPECT_EQ(records_of(tarvik.run("compare --format=table " + trees.sides()).raw_out, '\n'), table);

    // -0: the exact names; in the table format each field ends with NUL.
    Lines exact = {"---R--  a\033]0;x\a",  "---R--  x\n---R--  etc/passwd", "---R--  b\rc\b",
                   "---R--  t\tq\"",       "---R--  \xff\xfe.bin",          "---R--  caf\xc3\xa9.txt",
                   "---R--  d\033[2J/f.txt", "---R--  plain.txt"};
    std::sort(exact.begin(), exact.end());
    EXPECT_EQ(records_of(tarvik.run("compare -0 " + trees.sides()).raw_out, '\0'), exact);
    const Ran fields = tarvik.run("compare -0 --format=table " + trees.sides());
    Lines exact_fields = {"a\033]0;x\a", "passwd", "b\rc\b", "t\tq\"", "\xff\xfe.bin", "caf\xc3\xa9.txt",
                          "f.txt", "plain.txt", "\\d\033[2J\\", "\\x\n---R--  etc\\"};
    for (int n = 0; n < 8; ++n) exact_fields.push_back("---R--");
    for (int n = 0; n < 6; ++n) exact_fields.push_back("\\");
    std::sort(exact_fields.begin(), exact_fields.end());
    EXPECT_EQ(records_of(fields.raw_out, '\0'), exact_fields) << "name, code and directory, each ending with NUL";
}

TEST(Program, MessagesQuoteTheNamesTheyName) {
    if (platform::path_separator() != '/') GTEST_SKIP() << "Windows allows no such name";
    OddTrees trees;
    std::error_code failed;
    fs::create_symlink(fs::path(trees.master) / "nowhere", fs::path(trees.master) / "l\033[2J", failed);
    if (failed) GTEST_SKIP() << "no symbolic links here: " << failed.message();
    Program tarvik;
    const std::string missing = (trees.tree.root() / "no\033]0;x\a").string();
    const std::string root = trees.tree.root().string();
    const struct {
        std::string arguments;
        std::string first_line;
    } cases[] = {
        {"compare " + in_quotes(missing) + " " + in_quotes(trees.slave),
         "tarvik: \"" + root + "/no\\033]0;x\\a\": no such file or directory"},
        {"compare --verbose --quiet " + trees.sides(),
         "tarvik: \"" + trees.master + "/l\\033[2J\": link not followed: its target is gone"},
        {"compare --only \"R\033[2J\" " + trees.sides(),
         "tarvik: --only takes letters of T, S, C, R, N and D, not \"R\\033[2J\""},
        {"compare --format \"x\ny\" " + trees.sides(), "tarvik: --format takes line, table, json or html, not \"x\\ny\""},
        {"compare --time-window \"\033c\" " + trees.sides(),
         "tarvik: --time-window takes a whole number of seconds, not \"\\033c\""},
    };
    for (const auto &c : cases) {
        const Ran ran = tarvik.run(c.arguments);
        ASSERT_FALSE(ran.err.empty()) << c.arguments;
        EXPECT_EQ(ran.err[0], c.first_line) << c.arguments;
        for (const std::string &line : ran.err)
            EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char b) { return static_cast<unsigned char>(b) < 0x20; }), 0)
                << line;
    }
}
