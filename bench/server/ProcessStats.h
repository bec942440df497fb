#pragma once

#include <cstdint>

namespace tavlon::bench {

// Peak resident memory of this process so far, in KiB.
std::int64_t OwnPeakMemoryKiB();

// Peak resident memory of the office this process started (as tests/support finds it), in
// KiB; 0 when there is none. Read it before the office ends.
std::int64_t OfficePeakMemoryKiB();

}  // namespace tavlon::bench
