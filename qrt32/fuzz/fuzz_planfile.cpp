// Fuzz target: any bytes as the copy's plan file.  Whatever it is, the
// reader answers without a fault, and a plan it takes holds only paths that
// stay inside their roots.
#include "syncing/syncing.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string &scratch_path() {
    static const std::string path = "/tmp/plan-fuzz-" + std::to_string(getpid()) + ".tvp";
    return path;
}

bool inside(const std::string &path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    size_t start = 0;
    while (true) {
        const size_t end = path.find_first_of("/\\", start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FILE *out = std::fopen(scratch_path().c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    syncing::Plan plan;
    const syncing::PlanReadResult read = syncing::read_plan_file(scratch_path(), &plan);
    if (read.status != syncing::PlanRead::Loaded) {
        if (!plan.actions.empty() || !plan.slave_root.empty()) std::abort();
        return 0;
    }
    for (const syncing::Action &action : plan.actions) {
        if (!inside(action.path)) std::abort();
        if (action.kind == syncing::ActionKind::Case && !inside(action.from)) std::abort();
    }
    // What was read writes back to the same bytes.
    if (syncing::write_plan_file(plan, scratch_path()) != 0) std::abort();
    syncing::Plan again;
    if (syncing::read_plan_file(scratch_path(), &again).status != syncing::PlanRead::Loaded) std::abort();
    if (syncing::plan_identity(again) != syncing::plan_identity(plan)) std::abort();
    return 0;
}
