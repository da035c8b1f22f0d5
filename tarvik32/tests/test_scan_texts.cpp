// The boxes at the end of a scan: the counts, and the losses with what the
// user can do about them.
#include "logic/scan_texts.h"

#include <gtest/gtest.h>

using tarvik::scan_counts_text;
using tarvik::scan_losses_text;

TEST(ScanTexts, TheCountsBoxNamesFilesNotListedOnlyWhenThereAreAny) {
    compare::ScanResult result;
    // Nothing is lost yet, so the text is one line with no line break after it.
    result.records = 65535;
    EXPECT_EQ(scan_counts_text(1, result), "1 Directory and 65535 Files were scanned");
    // Of 70000 files, 65535 have a record and 4465 do not; the second line gives only those left
    // out.
    result.not_added = 4465;
    EXPECT_EQ(scan_counts_text(1, result), "1 Directory and 65535 Files were scanned\r\n4465 files were not listed");
    // A fresh result drops the 4465 from above, so the one name that is too long is the whole
    // count and takes the singular "file was".
    result = compare::ScanResult();
    result.too_long = 1;
    EXPECT_EQ(scan_counts_text(2, result), "2 Directory and 0 Files were scanned\r\n1 file was not listed");
    EXPECT_EQ(scan_counts_text(2, result, true),
              "2 Directory and 0 Files were scanned\r\n1 file was not listed\r\n"
              "The include list of the scan options is empty: no file was taken.");
}

TEST(ScanTexts, TheCountsBoxSaysWhenAnExcludedDirectoryHoldsAListedOne) {
    compare::ScanResult result;
    result.tops_filtered_out = 1;
    // The filtered line still counts among the 2 directories, and it adds no "not listed" line, as
    // its files were never counted as losses.
    EXPECT_EQ(scan_counts_text(2, result),
              "2 Directory and 0 Files were scanned\r\n"
              "1 directory line lies inside an excluded directory of the scan options: none of its files was taken.");
    result.tops_filtered_out = 2;
    EXPECT_EQ(scan_counts_text(2, result),
              "2 Directory and 0 Files were scanned\r\n"
              "2 directory lines lie inside an excluded directory of the scan options: none of their files was taken.");
}

TEST(ScanTexts, AFullListSaysWhatTheUserCanDo) {
    compare::ScanResult result;
    EXPECT_EQ(scan_losses_text(result, {}), "");
    result.too_long = 2;
    EXPECT_EQ(scan_losses_text(result, {}), "2 files were not listed: 2 name or path too long");
    // too_long is still 2 from above, so the total becomes 2 + 3 = 5, with the reasons in a fixed
    // order.
    result.not_added = 3;
    const std::string said = scan_losses_text(result, {});
    // rfind from position 0 can match only at the very start; the closing line break shows that
    // the advice follows on a line of its own.
    EXPECT_EQ(said.rfind("5 files were not listed: 2 name or path too long, 3 the list is full\r\n", 0), 0u) << said;
    EXPECT_NE(said.find("65535"), std::string::npos) << said;
    EXPECT_NE(said.find("tarvik.exe"), std::string::npos) << said;
    // A scan into a file list has no such limit: what it could not keep it
    // had no memory for, and the advice about the limit would be wrong.
    result.into_list = true;
    // records is still 0 here, so the 70000 in the counts box can come only from listed.
    result.listed = 70000;
    EXPECT_EQ(scan_losses_text(result, {}), "5 files were not listed: 2 name or path too long, 3 out of memory");
    EXPECT_EQ(scan_counts_text(1, result), "1 Directory and 70000 Files were scanned\r\n5 files were not listed");
}

TEST(ScanTexts, DirectoriesNotScannedComeFirst) {
    compare::ScanResult result;
    result.tops_not_scanned = 1;
    // With no file lost, the text ends after the directory's reason, without a count of files.
    EXPECT_EQ(scan_losses_text(result, {{"C:\\NOPE", walk::TopProblem::Missing}}),
              "C:\\NOPE was not scanned: it does not exist");
}
