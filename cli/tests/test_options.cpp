// Reading the command line: what each command takes, and what is refused.
#include "cli/messages.h"
#include "cli/options.h"

#include <gtest/gtest.h>

namespace {

// What a message names is quoted where it holds what a terminal acts on;
// so is a cause that came to hold such bytes (a record's name, say).
TEST(Messages, NeitherSubjectNorCauseWritesARawControlByte) {
    // Subject and cause are judged apart: each is quoted only if it holds a control byte itself.
    // The escape byte in the second case quotes the path and leaves the cause bare, and the
    // carriage return in the third does the reverse.
    EXPECT_EQ(cli::error_text("m/a.db", "not a list file"), "tarvik: m/a.db: not a list file");
    EXPECT_EQ(cli::error_text("m/a\033[2J.db", "not a list file"), "tarvik: \"m/a\\033[2J.db\": not a list file");
    EXPECT_EQ(cli::error_text("m/a.db", "record 2: name A\rB"), "tarvik: m/a.db: \"record 2: name A\\rB\"");
    // Neither bytes above 0x7F nor a double quote bring on quoting by themselves, so a UTF-8 name
    // and a cause that already has quotes in it pass through unchanged.
    EXPECT_EQ(cli::error_text("m/a.db", "caf\xc3\xa9 \"x\""), "tarvik: m/a.db: caf\xc3\xa9 \"x\"");
}

using cli::Command;
using cli::parse_command_line;

// The loop asks that a line is refused, not why, so a new row should hold a single fault; with
// two, it would still pass after one of them came to be accepted.
TEST(Options, RefusesEveryMalformedCommandLine) {
    // A row is the words after the program's name, so the empty one is a call without arguments.
    // 4294967296 is 2 to the power of 32, one more than 32 unsigned bits can hold.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"merge", "a", "b"},
        {"compare", "a"},
        {"compare", "a", "b", "c"},
        {"compare", "--frobnicate", "a", "b"},
        {"compare", "--save", "x.db", "a", "b"},   // an option of another command
        {"compare", "--only", "TX", "a", "b"},     // no such letter
        {"compare", "--only", ",", "a", "b"},      // no letter at all
        {"compare", "a", "b", "--report"},         // no value
        {"compare", "--crc=yes", "a", "b"},        // a flag takes none
        {"compare", "--filters=", "a", "b"},       // an empty file name
        {"scan", "dir"},                           // no --save
        {"scan", "--save", "x.db"},                // no directory
        {"duplicates", "--name-only", "a"},
        {"usage", "--modified", "a"},              // no date
        {"usage", "--before", "2024-01-01", "a"},  // no time stamp
        {"usage", "--before", "2024-01-01", "--after", "2024-01-02", "--modified", "a"},
        {"usage", "--before", "2024-02-30", "--modified", "a"},
        {"usage", "--before", "2024-1-5", "--modified", "a"},
        {"usage", "--before", "2024-01-05 25:00", "--modified", "a"},
        {"usage", "--at", "2024-01-05", "--modified", "--created", "a"},
        {"compare", "--time-window", "-1", "a", "b"},
        {"compare", "--time-window", "2s", "a", "b"},
        {"compare", "--time-window", "4294967296", "a", "b"},
        {"duplicates", "--ignore-dst", "a"},
        {"compare", "-x", "a", "b"},                 // no such short option
        {"compare", "a", "b", "-o"},                 // no value
        {"compare", "-c1z", "a", "b"},
        {"scan", "-o", "r.txt", "dir", "--save", "x.db"},  // --report is not an option of scan
        {"compare", "--format=html", "a", "b"},             // the page is a file, not a stream
        {"duplicates", "--format=html", "-o", "p.html", "a"},  // a page of a compare only
        {"usage", "--format=html", "-o", "p.html", "--before", "2024-01-01", "--modified", "a"},
    };
    for (const auto &args : bad) {
        const cli::ParsedLine parsed = parse_command_line(args);
        std::string line;
        // Joined only to label a failure; the parser gets the words apart, so a date and time with
        // a space between them stay one argument.
        for (const std::string &a : args) line += a + " ";
        EXPECT_FALSE(parsed.ok) << line;
        EXPECT_FALSE(parsed.error.empty()) << line;
        // The error becomes one line on standard error. The "Try 'tarvik --help'." line that the
        // program prints below it is not part of this text.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line: " << parsed.error;
    }
}

TEST(Options, TakesOptionsAnywhereAndBothValueForms) {
    // The word "--" ends the options, so "--x" after it counts as an operand instead of an unknown
    // option, and compare takes exactly two operands.
    const cli::ParsedLine parsed =
        parse_command_line({"compare", "m", "--crc", "--only=r,N", "s", "--report", "r.txt", "--", "--x"});
    ASSERT_FALSE(parsed.ok) << "three operands: m, s and --x";
    // "--only" has its value joined by "=", "--report" and "--filters" take the next word.
    // "--relative" is a flag, so the "m" behind it stays an operand.
    const cli::ParsedLine good =
        parse_command_line({"compare", "--relative", "m", "--only=r,N", "s", "--report", "r.txt", "--filters", "F.MBF"});
    // ASSERT leaves the test here on a refusal, since the options of a refused line say nothing
    // about the checks below.
    ASSERT_TRUE(good.ok) << good.error;
    const cli::Options &o = good.options;
    EXPECT_EQ(o.command, Command::Compare);
    EXPECT_TRUE(o.relative);
    EXPECT_FALSE(o.crc);
    EXPECT_TRUE(parse_command_line({"compare", "m", "s"}).options.relative) << "relative by default";
    // Relative is already the default, so this is the case that shows the field following the
    // command line.
    EXPECT_FALSE(parse_command_line({"compare", "--full-path", "m", "s"}).options.relative);
    // The parentheses are needed: the preprocessor does not see braces as grouping and would split
    // the macro's arguments at the comma between "m" and "s".
    EXPECT_EQ(o.operands, (std::vector<std::string>{"m", "s"}));
    EXPECT_EQ(o.report, "r.txt");
    EXPECT_EQ(o.filters, "F.MBF");
    // Letters given to "--only" replace the default of showing all kinds and are read without
    // regard to case: "r,N" leaves removed and added on and turns the other four off.
    EXPECT_TRUE(o.shown.removed && o.shown.added);
    EXPECT_FALSE(o.shown.time || o.shown.size || o.shown.crc || o.shown.duplicate);
}

TEST(Options, HtmlFormatWritesThePageIntoTheReportFile) {
    // Here "-o" comes before "--format"; the program tests also put the report option after the
    // operands. Whether html has its file can therefore be decided only once the whole line is
    // read.
    const cli::ParsedLine parsed = parse_command_line({"compare", "-o", "page.html", "--format=html", "m", "s"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.format, cli::Format::Html);
    EXPECT_EQ(parsed.options.report, "page.html");
    EXPECT_NE(parse_command_line({"compare", "--format=html", "m", "s"}).error.find("-o"), std::string::npos)
        << "the refusal names the option that is missing";
}

// The short forms, alone or several in one word, and -o's value joined or
// apart; -r is the default (recursion), for the habit of diff -r.
TEST(Options, ShortFormsOfTheCommonOptions) {
    // All three spellings must give the same options. A letter that takes a value ends its word:
    // in "-cq1o" nothing follows the o, so the next word is the value, while in "-or.txt" the rest
    // of the word is. The temporary vector lives as long as the loop, so the reference stays
    // valid.
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"compare", "-c", "-q", "-1", "-o", "r.txt", "m", "s"},
             {"compare", "-cq1o", "r.txt", "m", "s"},
             {"compare", "m", "-q1c", "-or.txt", "s"},
         }) {
        const cli::ParsedLine parsed = parse_command_line(args);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        const cli::Options &o = parsed.options;
        EXPECT_TRUE(o.crc && o.quiet && o.one_level);
        EXPECT_EQ(o.report, "r.txt");
        EXPECT_EQ(o.operands, (std::vector<std::string>{"m", "s"}));
    }
    const cli::ParsedLine recursive = parse_command_line({"compare", "-r", "m", "s"});
    ASSERT_TRUE(recursive.ok) << recursive.error;
    // The field is the opposite of recursion, so "-r" is accepted and leaves it false, as it is
    // without the option.
    EXPECT_FALSE(recursive.options.one_level);
    const cli::ParsedLine dash = parse_command_line({"compare", "-", "s"});
    EXPECT_EQ(dash.options.operands, (std::vector<std::string>{"-", "s"})) << "'-' alone is an operand";
}

TEST(Options, ShowsEveryKindOfResultUnlessTold) {
    const cli::ParsedLine parsed = parse_command_line({"compare", "m", "s"});
    ASSERT_TRUE(parsed.ok);
    const compare::ResultFilter &f = parsed.options.shown;
    EXPECT_TRUE(f.time && f.size && f.removed && f.added && f.duplicate && f.crc)
        << "a difference in time alone is a difference on the command line";
}

TEST(Options, ReadsUsageDatesWithAndWithoutTime) {
    // The date and time are one argument with a space inside, as a shell passes them when quoted.
    // 29 February exists in 2024, a leap year.
    const cli::ParsedLine parsed =
        parse_command_line({"usage", "--after", "2024-02-29 07:05", "--accessed", "list.db"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    // Unlike struct tm, the year is held in full and months count from 1, so February is 2.
    const compare::EnteredDate &d = parsed.options.usage_date;
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
    EXPECT_EQ(d.hour, 7);
    EXPECT_EQ(d.minute, 5);
    EXPECT_EQ(parsed.options.usage_mode, compare::kAfterDate);
    EXPECT_EQ(parsed.options.usage_kind, compare::StampKind::Accessed);

    compare::EnteredDate date;
    // A "T" may stand between date and time as well as a space.
    EXPECT_EQ(cli::parse_date("2023-12-31T23:59", &date), cli::DateReading::Date);
    EXPECT_EQ(cli::parse_date("2023-02-29", &date), cli::DateReading::NotADate) << "not a leap year";
    // The text must be used up to its end: the date and time here are valid, and the one trailing
    // space is enough to refuse them.
    EXPECT_EQ(cli::parse_date("2023-12-31 23:59 ", &date), cli::DateReading::NotADate);
}

// A list's time stamps are unsigned 32-bit seconds: a date they cannot reach
// on either end is refused by its range, not as something other than a
// date; a date inside it is taken.
TEST(Options, UsageDatesOutsideWhatAListHoldsAreRefusedByTheirRange) {
    // The largest stamp, 4294967295, is 06:28:15 UTC on 2106-02-07, so 2106-02-08 is the first day
    // wholly past the end; 1969-12-31 is the last day before second 0.
    for (const char *date : {"1969-12-31", "1900-01-01", "2106-02-08", "2200-01-01", "9999-12-31 23:59"}) {
        const cli::ParsedLine parsed = parse_command_line({"usage", "--after", date, "--modified", "list.db"});
        EXPECT_FALSE(parsed.ok) << date;
        EXPECT_NE(parsed.error.find("from 1970-01-01 to 2106-02-07"), std::string::npos) << parsed.error;
        // The two refusals must stay distinct: a real date out of range is never called "not a
        // date", or the user would look for a typing error.
        EXPECT_EQ(parsed.error.find("not a date"), std::string::npos) << parsed.error;
    }
    // 2038-01-20 is the day after signed 32-bit seconds run out; it would be lost if the limit
    // were taken from a signed stamp.
    for (const char *date : {"1970-01-02", "2038-01-20", "2106-02-06 12:00"})
        EXPECT_TRUE(parse_command_line({"usage", "--before", date, "--modified", "list.db"}).ok) << date;
    // 30 February lies inside the range of years, so only the calendar can refuse it.
    const cli::ParsedLine not_a_date = parse_command_line({"usage", "--at", "2023-02-30", "--created", "list.db"});
    EXPECT_NE(not_a_date.error.find("is not a date"), std::string::npos) << not_a_date.error;
}

TEST(Options, HelpAndVersionNeedNothingElse) {
    EXPECT_EQ(parse_command_line({"--help"}).options.command, Command::Help);
    // Help wins over the checks of the command before it: compare without its two operands would
    // otherwise be refused.
    EXPECT_EQ(parse_command_line({"compare", "--help"}).options.command, Command::Help);
    EXPECT_EQ(parse_command_line({"--version"}).options.command, Command::Version);
}

}  // namespace

namespace {

// What sync and apply take, and what a copy refuses with its reason.
TEST(Options, SyncAndApplyTakeTheCopysOptionsAndRefuseTheCompareOnesACopyCannotUse) {
    // The text is searched for inside the error, so a row fixes the part that gives the reason and
    // leaves the rest of the wording free.
    struct Refused {
        std::vector<std::string> args;
        const char *said;  // in the error
    };
    // Unlike the table of malformed lines, these rows check the reason. An option is named as it
    // was typed, "-o" or "--report", though both mean the same. A percentage over 100 is refused,
    // as are a sign without digits, a word and a negative count.
    const std::vector<Refused> refused = {
        {{"sync", "m"}, "sync takes two operands"},
        {{"sync", "m", "s", "x"}, "sync takes two operands"},
        {{"apply"}, "apply takes one operand, the plan file"},
        {{"apply", "a.plan", "b.plan"}, "apply takes one operand"},
        {{"sync", "--name-only", "m", "s"}, "not an option of sync: a copy needs each file's place"},
        {{"sync", "--full-path", "m", "s"}, "not an option of sync: a copy works on paths relative"},
        {{"sync", "-o", "r.txt", "m", "s"}, "-o is not an option of sync: sync writes its plan with --plan"},
        {{"sync", "--report=r.txt", "m", "s"}, "--report is not an option of sync"},
        {{"sync", "--only", "R", "m", "s"}, "not an option of sync: a plan lists every action"},
        {{"sync", "--verify=size", "m", "s"}, "--verify takes crc"},
        {{"sync", "--max-delete=101%", "m", "s"}, "--max-delete takes a count or a percentage"},
        {{"sync", "--max-delete=ten", "m", "s"}, "--max-delete takes"},
        {{"sync", "--max-delete=%", "m", "s"}, "--max-delete takes"},
        {{"sync", "--max-delete=-1", "m", "s"}, "--max-delete takes"},
        {{"sync", "--plan=", "m", "s"}, "--plan needs a file name"},
        {{"sync", "--apply=yes", "m", "s"}, "--apply takes no value"},
        {{"apply", "--mirror", "a.plan"}, "--mirror is not an option of apply"},
        {{"compare", "--mirror", "m", "s"}, "--mirror is not an option of compare"},
    };
    for (const Refused &r : refused) {
        const cli::ParsedLine parsed = parse_command_line(r.args);
        EXPECT_FALSE(parsed.ok) << r.said;
        EXPECT_NE(parsed.error.find(r.said), std::string::npos) << parsed.error;
    }

    // One line with nearly every option sync takes, between and around its operands, so that none
    // swallows a neighbour. In "-cq0" the 0 is the short option for NUL line ends, not a number.
    const cli::ParsedLine sync = parse_command_line(
        {"sync", "-cq0", "m", "--plan", "p.plan", "--apply", "--mirror", "--overwrite-newer", "--no-backup",
         "--max-delete=10%", "--force", "--verify=crc", "--time-window=2", "--ignore-dst", "--ignore-case",
         "--format=json", "--verbose", "--filters", "F.MBF", "s"});
    ASSERT_TRUE(sync.ok) << sync.error;
    const cli::Options &o = sync.options;
    EXPECT_EQ(o.command, Command::Sync);
    EXPECT_EQ(o.operands, (std::vector<std::string>{"m", "s"}));
    EXPECT_TRUE(o.crc && o.quiet && o.null_ends && o.apply_now && o.mirror && o.overwrite_newer && o.no_backup &&
                o.force && o.verify_crc && o.tolerance.ignore_dst && o.ignore_case && o.verbose);
    EXPECT_EQ(o.plan_file, "p.plan");
    EXPECT_EQ(o.filters, "F.MBF");
    EXPECT_EQ(o.tolerance.window, 2u);
    EXPECT_EQ(o.format, cli::Format::Json);
    // The limit is a number and its unit, and the number means nothing without the flag: "10%"
    // gives 10 with percent set, "250" below gives 250 with it clear. The bound of 100 holds for
    // percentages only.
    EXPECT_TRUE(o.max_delete.percent);
    EXPECT_EQ(o.max_delete.value, 10u);

    const cli::ParsedLine count = parse_command_line({"sync", "--max-delete", "250", "m", "s"});
    ASSERT_TRUE(count.ok) << count.error;
    EXPECT_FALSE(count.options.max_delete.percent);
    EXPECT_EQ(count.options.max_delete.value, 250u);
    const cli::ParsedLine plain = parse_command_line({"sync", "m", "s"});
    ASSERT_TRUE(plain.ok);
    EXPECT_TRUE(plain.options.max_delete.percent && plain.options.max_delete.value == 50u) << "50% unless told";
    // These four are joined so that a single one switched on by default fails the check; each must
    // be asked for on the command line.
    EXPECT_FALSE(plain.options.apply_now || plain.options.mirror || plain.options.no_backup || plain.options.force)
        << "a plan to read, nothing done, nothing deleted, unless told";

    // Apply shares the output options with sync but takes the plan file as its only operand;
    // "--mirror", which shapes a plan, is refused for it above.
    const cli::ParsedLine apply = parse_command_line({"apply", "-q", "--format=table", "a.plan"});
    ASSERT_TRUE(apply.ok) << apply.error;
    EXPECT_EQ(apply.options.command, Command::Apply);
    EXPECT_EQ(apply.options.operands, std::vector<std::string>{"a.plan"});
}

}  // namespace
