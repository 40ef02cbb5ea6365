// Where libFuzzer, which has the main(), calls a target.

#include "harness/target.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    corvane::try_input({reinterpret_cast<const char*>(bytes), size});
    return 0;
}
