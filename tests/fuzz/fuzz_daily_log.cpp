// SPDX-License-Identifier: MIT
// libFuzzer entry point: every input goes through checkDailyLog, and a failed property aborts.

#include "FuzzChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString failure =
        checkDailyLog(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "checkDailyLog: %s\n", failure.toLocal8Bit().constData());
        std::abort();
    }
    return 0;
}
