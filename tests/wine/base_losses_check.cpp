// Through qrt32.dll as a program links it: opening an extracted base never
// deletes its container, a base batch keeps each base's rows in its own
// file, members whose names give one text file each get their own, and a
// base's text export comes back whole.
// Answers 0 when all hold; says what failed on the standard error.
#include "qrt32.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One client number for every library call here, so the tables a scenario defines, opens and reads
// all belong to the same client.
constexpr int32_t kClient = 40;
// Raised by check alone and read once, at the end of main, for the exit code.
int failures = 0;

// A failed check is counted and the scenario goes on, so one run can report several failures. Code
// after a check must therefore cope with what that check found missing, such as a null table.
void check(bool ok, const char *what) {
    if (ok) return;
    std::fprintf(stderr, "base_losses_check: %s\n", what);
    ++failures;
}

// Binary mode keeps each CR LF as it is on disk, which the expected texts spell out. A file that
// cannot be opened gives an empty string.
std::string bytes_of(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes a length byte and then the characters, with no terminator: "CUST" becomes 4, 'C', 'U',
// 'S', 'T'. The caller provides the room, and the length must fit one byte.
void put_counted(uint8_t *at, const std::string &text) {
    at[0] = static_cast<uint8_t>(text.size());
    std::memcpy(at + 1, text.data(), text.size());
}

// A base `name` in a container of that name: one member per name, each a
// WORD and a CSTRING20 with `records` records "NAME i".
void write_base(const fs::path &dir, const std::string &name, const std::vector<std::string> &members,
                int records) {
    const std::string head = (dir / (name + ".TB")).string(), structure = (dir / (name + "S.TB")).string();
    DefineTTs(kClient, head.c_str(), structure.c_str());
    for (const std::string &member : members) {
        // The zeroed record leaves every byte not set below at 0. The member's name starts at 0
        // and its file name at 21, so a name has at most 20 characters after its length byte.
        uint8_t record[120] = {0};
        put_counted(record, member);
        put_counted(record + 21, member + ".DB");
        record[104] = 2;  // NbField
        record[110] = 5;  // MaxRecs
        AddRecord(kClient, name.c_str(), record, sizeof record, TB_ADD_LAST);
        TbName fields[3] = {"Number", "Label"}, types[3] = {"WORD", "CSTRING20"};
        DefineTable(kClient, member.c_str(), nullptr, TB_STATIC_MEM, 2, fields, types, 1, 2, 1);
        OpenTable(kClient, member.c_str(), TB_OPEN_NEW);
        for (int i = 1; i <= records; ++i) {
            // Two bytes of WORD, low byte first, then 20 of text. Only the low byte is set, so the
            // number holds up to 255 records; record 2 of CUST is 2, 0, "CUST 2".
            uint8_t row[22] = {static_cast<uint8_t>(i)};
            std::snprintf(reinterpret_cast<char *>(row + 2), 20, "%s %d", member.c_str(), i);
            AddRecord(kClient, member.c_str(), row, sizeof row, TB_ADD_LAST);
        }
    }
    std::string container = (dir / (name + ".MBF")).string();
    // Leaves eight writable zero bytes behind the path, which still ends at its first zero for
    // anything that reads it as a C string.
    container.append(8, '\0');
    check(SaveMBase(kClient, &container[0]) == 0, "a base could not be written");
    AllClientDone();
}

void extracted_base_keeps_its_container(const fs::path &dir) {
    write_base(dir, "FOLVANE", {"A"}, 2);
    std::string path = (dir / "FOLVANE.MBF").string();
    path.append(8, '\0');
    check(OpenMBase(kClient, path.c_str(), TB_OPEN_UPDATE) == 0, "the base does not open");
    check(SaveMBase(kClient, &path[0]) == 0, "the base does not save again");
    check(CloseMBase(kClient, &path[0]) == 0, "the base does not close");
    // Taken after the second save, so that only what DoMBase does can make a difference.
    const std::string before = bytes_of(dir / "FOLVANE.MBF");
    check(DoMBase(kClient, &path[0], TB_OPEN_UPDATE, 1) == 0, "DoMBase code 1 fails");
    check(bytes_of(dir / "FOLVANE.MBF") == before, "DoMBase code 1 changed or deleted the container");
    check(GetNbRecs(kClient, "A") == 2, "DoMBase code 1 did not load the member");
    AllClientDone();
}

// Both bases have a member CUST, with one and two rows, and the batch adds one row to each. Kept
// apart they end with 2 and 3 rows, and the second row of BB is still "CUST 2".
void batch_keeps_each_base_apart(const fs::path &dir) {
    write_base(dir, "BA", {"CUST"}, 1);
    write_base(dir, "BB", {"CUST"}, 2);
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the import reads them.
    std::ofstream(dir / "a.txt", std::ios::binary) << "7;for BA\r\n";
    std::ofstream(dir / "b.txt", std::ios::binary) << "8;for BB\r\n";
    std::ofstream(dir / "batch.txt", std::ios::binary)
        << "BASE;" << (dir / "BA.MBF").string() << "\r\n" << (dir / "a.txt").string() << ";CUST\r\n"
        << "BASE;" << (dir / "BB.MBF").string() << "\r\n" << (dir / "b.txt").string() << ";CUST\r\n";
    check(BatchBaseImport(kClient, (dir / "batch.txt").string().c_str()) == 0, "the base batch fails");
    AllClientDone();
    OpenMBase(kClient, (dir / "BA.MBF").string().c_str(), TB_OPEN_UPDATE);
    check(GetNbRecs(kClient, "CUST") == 2, "BA's CUST lost or gained rows");
    AllClientDone();
    OpenMBase(kClient, (dir / "BB.MBF").string().c_str(), TB_OPEN_UPDATE);
    TableInfo *cust = GetTableInfo(kClient, "CUST");
    const char *second = cust ? static_cast<const char *>(TbGetFieldAddress(cust, 2, 2)) : nullptr;
    check(GetNbRecs(kClient, "CUST") == 3 && second && std::strcmp(second, "CUST 2") == 0,
          "BB's CUST holds another base's rows");
    AllClientDone();
}

// Both names begin with the eight letters CUSTOMER, so cutting them to eight would give one file
// name twice.
void colliding_members_get_their_own_files(const fs::path &dir) {
    write_base(dir, "SHOP", {"CUSTOMERS", "CUSTOMERORDERS"}, 2);
    // The export is given no directory; its files are looked for in dir, so dir has to be the
    // current one.
    fs::current_path(dir);
    OpenMBase(kClient, (dir / "SHOP.MBF").string().c_str(), TB_OPEN_UPDATE);
    check(ExportBase2ASCII(kClient, "SHOP", ';') == 0, "the export fails");
    check(bytes_of(dir / "CUSTOMER.TXT") == "1;CUSTOMERS 1\r\n2;CUSTOMERS 2\r\n", "CUSTOMERS's text overwritten");
    check(bytes_of(dir / "CUSTOM~1.TXT") == "1;CUSTOMERORDERS 1\r\n2;CUSTOMERORDERS 2\r\n",
          "CUSTOMERORDERS has no text file of its own");
    AllClientDone();
}

// A member's text that mode 1 would change (a colon, a star, a tilde, the
// separator) comes back from the base's export whole, and the clean import
// leaves no error file.
void exported_text_comes_back_whole(const fs::path &dir) {
    write_base(dir, "SHOP", {"ITEMS"}, 1);
    fs::current_path(dir);
    OpenMBase(kClient, (dir / "SHOP.MBF").string().c_str(), TB_OPEN_UPDATE);
    TableInfo *items = GetTableInfo(kClient, "ITEMS");
    const char text[] = "C:\\A*B;~1";
    char *label = items ? static_cast<char *>(TbGetFieldAddress(items, 1, 2)) : nullptr;
    // The size counts the terminator: 10 bytes, within the field's 20.
    if (label) std::memcpy(label, text, sizeof text);
    check(ExportBase2ASCII(kClient, "SHOP", ';') == 0, "the export of an odd text fails");
    // With the only record gone, a row found after the import can only have come from the text
    // file.
    if (items) TbDeleteRecord(items, 1);
    check(ImportASCII2Base(kClient, "SHOP", ';') == 0, "the import of an odd text fails");
    // The address is asked for again, since the record the old one pointed into was deleted.
    label = items && TbGetNbRecs(items) == 1 ? static_cast<char *>(TbGetFieldAddress(items, 1, 2)) : nullptr;
    check(label && std::strcmp(label, text) == 0, "an exported text came back changed");
    check(!fs::exists(dir / "ITEMS.ERR"), "a clean import left an error file");
    AllClientDone();
}

}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / "tarvik-base-losses";
    std::error_code ignored;
    // Clears what an interrupted run left; the error code keeps a missing directory from throwing.
    fs::remove_all(root, ignored);
    // A directory for each scenario: the last two both write a base called SHOP.
    for (const char *dir : {"extracted", "batch", "text", "exact"}) fs::create_directories(root / dir);
    extracted_base_keeps_its_container(root / "extracted");
    batch_keeps_each_base_apart(root / "batch");
    colliding_members_get_their_own_files(root / "text");
    exported_text_comes_back_whole(root / "exact");
    // Windows does not remove a directory that is a process's current one, so the program steps
    // out of it first.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root, ignored);
    return failures == 0 ? 0 : 1;
}
