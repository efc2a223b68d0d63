#include "platform/SingleInstance.h"

#include <cstdio>

int SingleInstance::claimOrExitCode()
{
    switch (tryAcquire()) {
    case Outcome::Acquired:
        return 0;
    case Outcome::HeldByAnotherCopy:
        return kExitAnotherCopyRuns;
    case Outcome::Unusable:
        break;
    }
    std::fprintf(stderr, "Quillmere cannot start: %s\n", problem().toLocal8Bit().constData());
    return kExitClaimUnusable;
}
