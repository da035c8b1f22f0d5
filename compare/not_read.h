// What a scan could not read, in the form its list keeps directories (and
// names): the directories it could not list or enter, and the files it had
// to leave out.  The other side's files there are not compared: reporting
// them removed or new would claim a difference nobody saw.
#ifndef COMPARE_NOT_READ_H
#define COMPARE_NOT_READ_H

#include <set>
#include <string>
#include <string_view>

namespace compare {

class NotRead {
public:
    // A directory in list form, with its closing backslash ("\SUB\"):
    // everything below it is covered.
    void add_directory(std::string directory) { directories_.insert(std::move(directory)); }
    // One file: its directory in list form and its name.
    void add_file(const std::string &directory, const std::string &name) { files_.insert(directory + name); }
    bool empty() const { return directories_.empty() && files_.empty(); }
    // Whether the file of this directory and name lies in what was not read.
    bool covers(std::string_view directory, std::string_view name) const;

private:
    std::set<std::string, std::less<>> directories_, files_;
};

}  // namespace compare

#endif
