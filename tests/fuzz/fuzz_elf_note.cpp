// SPDX-License-Identifier: MIT
// libFuzzer entry point: every input goes through checkElfNote, and a failed property aborts.

#include "FuzzChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString failure =
        checkElfNote(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "checkElfNote: %s\n", failure.toLocal8Bit().constData());
        std::abort();
    }
    return 0;
}
