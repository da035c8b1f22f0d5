// Comparing the master file table against the slave file table: one result
// record per master file that differs from its partner (time, size, CRC) or
// has none (removed), and one per slave file that no master file took (new).
#ifndef COMPARE_COMPARE_H
#define COMPARE_COMPARE_H

#include "compare/file_list.h"
#include "compare/file_tables.h"
#include "compare/not_read.h"
#include "compare/table_names.h"
#include "compare/time_tolerance.h"

#include <cstdint>
#include <functional>
#include <string>

namespace compare {

// The difference code (kNoDifference, file_tables.h): six characters, a
// letter at the position of each finding, "-" elsewhere.
constexpr int kTimePosition = 1, kSizePosition = 2, kPresencePosition = 3, kDuplicatePosition = 4,
              kCrcPosition = 5;

// The bits of the result field wDifference, one per letter.  Nothing reads
// them; szDiff carries the findings.
enum DifferenceBit : uint16_t {
    kTimeBit = 1,
    kSizeBit = 2,
    kRemovedBit = 4,
    kNewBit = 8,
    kDuplicateBit = 16,
    kCrcBit = 32,
};

// Whether a file's CRC was read.  A record holds 0 for a CRC never computed
// (a scan without CRCs, a file that could not be read for it), which a
// file of nothing but zero bytes also gives; an empty file's CRC is 0 and
// known.  A CRC that one side does not hold is unknown, never different.
bool crc_known(int32_t crc, uint64_t size);

// What a compare could not compare by content: of the pairs that hold
// bytes (not both empty), those whose CRC one side or both do not hold, and
// per side the pairs whose CRC that side does not hold.
struct CrcGaps {
    uint32_t pairs = 0;    // paired files, not both empty
    uint32_t unknown = 0;  // of them, without a CRC on one side or both
    uint32_t master = 0, slave = 0;
};
// One line saying how many pairs were not compared by content and why;
// empty when every pair was.  For the command line's standard error and
// the dialogs' timing box, when CRCs were asked for.
std::string crc_gap_text(const CrcGaps &gaps);

// A result record with the difference code "------" and nothing else set.
ResultRecord blank_result();
// Sets one finding: its letter at its position and its bit.
void mark_result(ResultRecord &result, int position, char letter, DifferenceBit bit);
// Copies name and directory of a file record into a result record.
void name_result(ResultRecord &result, const FileRecord &file);
// The same for the file at a position of a list.
void name_result(ResultRecord &result, const FileList &list, uint32_t position);

// What each side's scan could not read (scan.h): a slave file there is not
// reported new, a master file there not removed, when it has no partner.
struct NotReadSides {
    const NotRead *master = nullptr, *slave = nullptr;
};

// Fills `output` from two file tables sorted on name and directory.  Pairs
// each master record with a slave record whose first `key_fields` fields are
// equal (1: name, 2: name and directory): among several such records, first
// one exactly like it (time, size, CRC), then the others in table order, and
// when all are taken the first of them.  Marks every slave record it pairs or
// reports (wCheck 1), after clearing the marks of the last compare.  Answers
// the number of master records compared; 0 when a table is missing or is not
// a file table.  `not_listed`, when given, receives the number of findings
// the output table could not take (it holds at most 65,535 records);
// `paired` the number of master records that found a partner.
// Modification times are equal within `tolerance` (exact by default), for
// the pairing as for the finding T.
uint16_t CompareTables(TableInfo *master, TableInfo *slave, TableInfo *output, int32_t key_fields,
                       uint32_t *not_listed = nullptr, uint32_t *paired = nullptr,
                       const TimeTolerance &tolerance = TimeTolerance(), CrcGaps *gaps = nullptr,
                       const NotReadSides &not_read = NotReadSides());

// Receives each finding of a compare, in order: the result record (the
// files it concerns set, result_files) and the 1-based positions of
// the master and slave records in their spans, 0 for none.
using FindingSink = std::function<void(const ResultRecord &result, uint32_t master, uint32_t slave)>;

// The compare of CompareTables over any two spans of file records (a
// table's, or a file list's of any length), the findings handed to `sink`
// as they are made instead of going into a table.  The slave records' marks
// are set as CompareTables sets them.  Answers the number of master records.
uint32_t compare_spans(const FileSpan &master, const FileSpan &slave, int32_t key_fields, const FindingSink &sink,
                       const TimeTolerance &tolerance = TimeTolerance(), CrcGaps *gaps = nullptr,
                       const NotReadSides &not_read = NotReadSides());

// The same compare over two file lists, positions in the lists' order.  The
// marks are the lists' own (the master list's are left alone).
uint32_t compare_lists(FileList &master, FileList &slave, int32_t key_fields, const FindingSink &sink,
                       const TimeTolerance &tolerance = TimeTolerance(), CrcGaps *gaps = nullptr,
                       const NotReadSides &not_read = NotReadSides());

// Receives every pair the compare makes, alike or not: the 1-based
// positions of the master and the slave record, before the pair's finding
// (when it has one) goes to the finding sink.  For a caller that must know
// what each master file was paired with, not only what differs.
using PairSink = std::function<void(uint32_t master, uint32_t slave)>;
uint32_t compare_lists(FileList &master, FileList &slave, int32_t key_fields, const FindingSink &sink,
                       const TimeTolerance &tolerance, CrcGaps *gaps, const NotReadSides &not_read,
                       const PairSink &on_pair);

// What the compare worker runs: drops and defines the output table, then
// compares when both sides hold files.  A side is its table, or the file
// list given for it (a side beyond the table limit).  When there was
// nothing to compare the output table is dropped again: no result table
// means no compare, where an empty one would read as "no difference".
struct CompareRequest {
    int32_t cursor = kListCursor;
    int32_t key_fields = 2;
    std::string output = kOutputTable;
    std::string master = kMasterTable;
    std::string slave = kSlaveTable;
    uint16_t growth = 100;  // of the output table
    TimeTolerance tolerance;  // when two modification times are equal
    FileList *master_list = nullptr;  // in place of the master table
    FileList *slave_list = nullptr;   // in place of the slave table
    NotReadSides not_read;            // what each side's scan could not read
};
// The number of master files compared; 0 when there was nothing to compare.
uint32_t run_compare(const CompareRequest &request, uint32_t *not_listed = nullptr, uint32_t *paired = nullptr,
                     CrcGaps *gaps = nullptr);

// The warning shown after the timing box when findings were dropped; empty
// when none was.
std::string not_listed_text(uint32_t not_listed);

}  // namespace compare

#endif
