// How every save of the engine ends: the file written through a temporary
// takes its target's place only when every byte was written.
#include "src/engine/engine.h"

namespace qrt {

namespace {
}

int32_t save_answer(int32_t platform_result) {
    return platform_result == -platform::kDiskFullError ? TB_ERR_DISK_FULL : platform_result;
}

int32_t finish_save(platform::ReplacingFile &out, int32_t written) {
    if (written == TB_ERR_DISK_FULL) out.write_failed();
    else if (written != TB_OK) {
        out.discard();
        return written;
    }
    return save_answer(out.commit());
}

}  // namespace qrt
