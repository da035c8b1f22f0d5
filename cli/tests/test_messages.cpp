// The words the error lines give a system's cause: each cause by its own
// name, on both systems (the platform layer answers in one numbering).
#include "cli/messages.h"

#include "qrt32.h"

#include <gtest/gtest.h>

namespace {

TEST(Messages, EachCauseIsNamedInWords) {
    const struct {
        int32_t code;
        const char *reading;  // error_cause
        const char *writing;  // write_failure, after "could not be written: "
    } cases[] = {
        {2, "no such file or directory", "no such directory"},
        {5, "permission denied", "access denied"},
        {19, "read-only file system", "read-only file system"},
        {32, "in use by another program", "in use by another program"},
        {112, "disk full", "disk full"},
        {1921, "too many levels of symbolic links", "too many levels of symbolic links"},
        {31, "cannot be read (system error 31)", "system error 31"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(cli::error_cause(-c.code), c.reading) << c.code;
        EXPECT_EQ(cli::write_failure(-c.code), std::string("could not be written: ") + c.writing) << c.code;
    }
    EXPECT_EQ(cli::write_failure(TB_ERR_DISK_FULL), "could not be written: disk full");
}

}  // namespace
